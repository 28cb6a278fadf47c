#include "promotion/feed_data.hpp"

#include <algorithm>

namespace promotion {

namespace {

// A value with where its element opens, so that values of different tags can be put in
// document order.
struct Placed {
    size_t at = 0;
    std::string value;
};

std::vector<Placed> placedData(const std::string& text, const std::string& tag) {
    std::vector<Placed> values;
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
        values.push_back({open, text.substr(start, close - start)});
        p = close;
    }
    return values;
}

}  // namespace

std::vector<std::string> getData(const std::string& text, const std::string& tag) {
    std::vector<std::string> values;
    for (Placed& placed : placedData(text, tag)) values.push_back(std::move(placed.value));
    return values;
}

namespace {

constexpr const char* kGame = "game";
constexpr const char* kName = "name";

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Where the tag named exactly name (not one that merely begins with it) is next found from p.
size_t findTag(const std::string& text, const std::string& prefix, size_t p) {
    for (size_t at = text.find(prefix, p); at != std::string::npos;
         at = text.find(prefix, at + 1)) {
        const size_t next = at + prefix.size();
        if (next == text.size()) return std::string::npos;
        const char c = text[next];
        if (c == '>' || c == '/' || isSpace(c)) return at;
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

// The text inside the element that encloses each <name>, whatever that element is called
// (<app>, <item>, ...), in document order. Empty unless every <name> stands in an element of its
// own: names side by side in one element, or in none, say nothing of where each game ends.
std::vector<std::string> nameParents(const std::string& text) {
    struct Open {
        std::string tag;
        size_t contentStart;
        int names = 0;
    };
    std::vector<Open> stack;
    std::vector<std::string> parents;
    int names = 0;
    auto skipPast = [&text](size_t from, const char* end) {
        const size_t at = text.find(end, from);
        return at == std::string::npos ? text.size() : at + std::char_traits<char>::length(end);
    };
    for (size_t p = text.find('<'); p != std::string::npos; p = text.find('<', p)) {
        if (text.compare(p, 4, "<!--") == 0) {
            p = skipPast(p + 4, "-->");
            continue;
        }
        if (text.compare(p, 9, "<![CDATA[") == 0) {
            p = skipPast(p + 9, "]]>");
            continue;
        }
        if (text.compare(p, 2, "<?") == 0) {
            p = skipPast(p + 2, "?>");
            continue;
        }
        const size_t tagStart = p, end = text.find('>', p);
        if (end == std::string::npos) break;
        const bool closing = text.compare(p, 2, "</") == 0;
        size_t nameEnd = p + (closing ? 2 : 1);
        while (nameEnd < end && !isSpace(text[nameEnd]) && text[nameEnd] != '/') ++nameEnd;
        const std::string tag = text.substr(p + (closing ? 2 : 1), nameEnd - p - (closing ? 2 : 1));
        p = end + 1;
        if (tag.empty() || tag[0] == '!') continue;  // a declaration
        if (closing) {
            // Unmatched closing tags are let be; a match closes whatever was left open in it.
            auto match = std::find_if(stack.rbegin(), stack.rend(),
                                      [&tag](const Open& o) { return o.tag == tag; });
            if (match == stack.rend()) continue;
            const size_t keep = size_t(stack.rend() - match) - 1;
            if (match->names == 1)
                parents.push_back(text.substr(match->contentStart, tagStart - match->contentStart));
            stack.resize(keep);
            continue;
        }
        if (tag == kName) {
            ++names;
            if (stack.empty() || ++stack.back().names > 1) return {};
        }
        if (text[end - 1] != '/') stack.push_back({tag, end + 1});
    }
    // Every name must have found its own enclosing element closed.
    if (parents.size() != size_t(names)) return {};
    return parents;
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

// Without an element around each game: a feed that lists each tag's values together (every
// name, then every picture, ...) has nothing but their order to go by, and game i takes the
// i-th value of each tag. A feed that writes its games one after another has them in the order
// of its values: a game begins with the tag the feed's first value has, or where a tag the game
// already has comes again (the game before lacked the first tag).
std::vector<FeedGame> flatGames(const std::string& text, const std::vector<std::string>& tags) {
    struct Tagged {
        size_t at;
        const std::string* tag;
        std::string value;
    };
    std::vector<Tagged> all;
    for (const std::string& tag : tags)
        for (Placed& placed : placedData(text, tag))
            all.push_back({placed.at, &tag, std::move(placed.value)});
    std::stable_sort(all.begin(), all.end(),
                     [](const Tagged& a, const Tagged& b) { return a.at < b.at; });
    std::map<const std::string*, size_t> runs;  // how many runs of each tag's values
    for (size_t i = 0; i < all.size(); ++i)
        if (i == 0 || all[i - 1].tag != all[i].tag) ++runs[all[i].tag];
    const bool listed =
        std::all_of(runs.begin(), runs.end(), [](const auto& run) { return run.second == 1; });

    std::vector<FeedGame> games;
    if (listed) {
        std::map<const std::string*, size_t> next;
        for (Tagged& t : all) {
            const size_t i = next[t.tag]++;
            if (i >= games.size()) games.resize(i + 1);
            games[i][*t.tag] = std::move(t.value);
        }
        return games;
    }
    const std::string* leading = all.empty() ? nullptr : all.front().tag;
    for (Tagged& t : all) {
        if (games.empty() || t.tag == leading || games.back().count(*t.tag)) games.emplace_back();
        games.back()[*t.tag] = std::move(t.value);
    }
    return games;
}

std::vector<FeedGame> gamesOf(const std::string& text, const std::vector<std::string>& tags) {
    std::vector<std::string> elements = gameElements(text);
    if (elements.empty()) elements = nameParents(text);
    if (!elements.empty()) return gamesIn(elements, tags);
    return flatGames(text, tags);
}

}  // namespace

std::vector<FeedGame> getGames(const std::string& text, const std::vector<std::string>& tags) {
    return gamesOf(text, tags);
}

const std::vector<std::string>& Feed::of(const std::string& tag) const {
    static const std::vector<std::string> kNone;
    auto it = values.find(tag);
    return it == values.end() ? kNone : it->second;
}

Feed readFeed(const std::string& text, const std::vector<std::string>& tags) {
    Feed feed;
    feed.values = valuesOf(text, tags);
    feed.games = gamesOf(text, tags);
    return feed;
}

std::string usableAddress(const std::string& value) {
    size_t begin = 0, end = value.size();
    while (begin < end && isSpace(value[begin])) ++begin;
    while (end > begin && isSpace(value[end - 1])) --end;
    static const std::pair<const char*, char> kEntities[] = {
        {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
    std::string out;
    out.reserve(end - begin);
    for (size_t i = begin; i < end;) {
        bool decoded = false;
        if (value[i] == '&') {
            for (const auto& [entity, c] : kEntities) {
                const size_t n = std::char_traits<char>::length(entity);
                if (i + n <= end && value.compare(i, n, entity) == 0) {
                    out += c;
                    i += n;
                    decoded = true;
                    break;
                }
            }
        }
        if (!decoded) out += value[i++];
    }
    return out;
}

}  // namespace promotion
