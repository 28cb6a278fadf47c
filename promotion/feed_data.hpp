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
// element groups its values by the element that encloses each <name>, whatever it is called,
// when every name has one of its own. A feed with no such elements at all goes by the order of
// its values: when it lists each tag's values together, game i takes the i-th value of each
// tag; when it writes its games one after another, a game begins with the tag its first game
// begins with, or where a tag it already has comes again.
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

// A picture address or store link as it is used (downloaded, opened): a feed written by hand
// puts white space around its values and escapes its ampersands, so the white space around it
// is trimmed and the five XML entities (&amp; &lt; &gt; &quot; &apos;) decoded. White space
// inside stays, and the address with it is refused where it is used. Only a feed's addresses
// are read so: names are kept and compared as the feed writes them.
std::string usableAddress(const std::string& value);

}  // namespace promotion
