#pragma once

#include <map>
#include <string>
#include <vector>

namespace promotion {

// The values of every element whose name begins with tag, in document order, exactly as they
// stand between the opening tag's '>' and the next closing tag. The feeds are tiny and written
// by hand on the feed server, so a prefix scan is all the markup ever needed; nothing is
// trimmed or unescaped.
std::vector<std::string> getData(const std::string& text, const std::string& tag);

// One promoted game: for each tag asked for, the first value (as getData reads it) within the
// game; a tag the game does not have is absent.
using FeedGame = std::map<std::string, std::string>;

// The games of a feed in document order. A value belongs to the <game> element it stands in, so
// a game without a link has no link rather than the next game's. A feed without any <game>
// element has nothing but the order of its values to go by: game i takes the i-th value of each
// tag.
std::vector<FeedGame> getGames(const std::string& text, const std::vector<std::string>& tags);

// A feed read once for the tags asked for: each tag's values in document order, as getData reads
// them, and the games, as getGames reads them.
struct Feed {
    std::map<std::string, std::vector<std::string>> values;
    std::vector<FeedGame> games;

    // A tag that was not asked for has no values.
    const std::vector<std::string>& of(const std::string& tag) const;
};
Feed readFeed(const std::string& text, const std::vector<std::string>& tags);

}  // namespace promotion
