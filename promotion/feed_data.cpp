#include "promotion/feed_data.hpp"

namespace promotion {

std::vector<std::string> getData(const std::string& text, const std::string& tag) {
    std::vector<std::string> values;
    const std::string opening = "<" + tag;
    const std::string closing = "</" + tag;
    size_t p = 0;
    for (;;) {
        size_t open = text.find(opening, p);
        if (open == std::string::npos) break;
        size_t end = text.find('>', open);
        if (end == std::string::npos) break;
        size_t start = end + 1;
        size_t close = text.find(closing, start);
        if (close == std::string::npos) break;
        values.push_back(text.substr(start, close - start));
        p = close;
    }
    return values;
}

namespace {

constexpr const char* kGame = "game";

// Where the tag named exactly name (not one that merely begins with it) is next found from p.
size_t findTag(const std::string& text, const std::string& prefix, size_t p) {
    for (size_t at = text.find(prefix, p); at != std::string::npos;
         at = text.find(prefix, at + 1)) {
        const size_t next = at + prefix.size();
        if (next == text.size()) return std::string::npos;
        const char c = text[next];
        if (c == '>' || c == '/' || c == ' ' || c == '\t' || c == '\n' || c == '\r') return at;
    }
    return std::string::npos;
}

// The text inside each <game> element; an element left unclosed at the end is not a game.
std::vector<std::string> gameElements(const std::string& text) {
    std::vector<std::string> games;
    const std::string opening = std::string("<") + kGame, closing = std::string("</") + kGame;
    size_t p = 0;
    for (;;) {
        const size_t open = findTag(text, opening, p);
        if (open == std::string::npos) break;
        const size_t end = text.find('>', open);
        if (end == std::string::npos) break;
        if (text[end - 1] == '/') {  // <game/>: a game with nothing in it
            games.emplace_back();
            p = end + 1;
            continue;
        }
        const size_t close = findTag(text, closing, end + 1);
        if (close == std::string::npos) break;
        games.push_back(text.substr(end + 1, close - end - 1));
        p = close;
    }
    return games;
}

using Values = std::map<std::string, std::vector<std::string>>;

Values valuesOf(const std::string& text, const std::vector<std::string>& tags) {
    Values values;
    for (const std::string& tag : tags) values[tag] = getData(text, tag);
    return values;
}

std::vector<FeedGame> gamesIn(const std::vector<std::string>& elements,
                              const std::vector<std::string>& tags) {
    std::vector<FeedGame> games;
    for (const std::string& element : elements) {
        FeedGame& game = games.emplace_back();
        for (const std::string& tag : tags) {
            std::vector<std::string> values = getData(element, tag);
            if (!values.empty()) game[tag] = std::move(values.front());
        }
    }
    return games;
}

// Without any <game> element: game i takes the i-th value of each tag.
std::vector<FeedGame> gamesByOrder(const Values& values) {
    std::vector<FeedGame> games;
    for (const auto& [tag, list] : values) {
        if (list.size() > games.size()) games.resize(list.size());
        for (size_t i = 0; i < list.size(); ++i) games[i][tag] = list[i];
    }
    return games;
}

}  // namespace

std::vector<FeedGame> getGames(const std::string& text, const std::vector<std::string>& tags) {
    const std::vector<std::string> elements = gameElements(text);
    if (!elements.empty()) return gamesIn(elements, tags);
    return gamesByOrder(valuesOf(text, tags));
}

const std::vector<std::string>& Feed::of(const std::string& tag) const {
    static const std::vector<std::string> kNone;
    auto it = values.find(tag);
    return it == values.end() ? kNone : it->second;
}

Feed readFeed(const std::string& text, const std::vector<std::string>& tags) {
    Feed feed;
    feed.values = valuesOf(text, tags);
    const std::vector<std::string> elements = gameElements(text);
    feed.games = elements.empty() ? gamesByOrder(feed.values) : gamesIn(elements, tags);
    return feed;
}

}  // namespace promotion
