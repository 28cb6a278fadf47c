/*
 * Reads promotion feeds as plain text, not as strict XML, and tests the steps apart: getData lists
 * the values of one tag, getGames groups values by game, and usableAddress tidies a single value.
 * readFeed gives the values and the games from one reading, and its games must agree with those of
 * getGames. Each table entry carries its own name, which becomes part of the name of its test.
 */
#include "promotion/feed_data.hpp"

#include <gtest/gtest.h>

namespace {

using Values = std::vector<std::string>;

// GoogleTest needs the name to be unique within its table and to hold only letters, digits and
// underscores.
struct Case {
    const char* name;
    std::string text;
    std::string tag;
    Values expected;
};

class FeedDataTest : public ::testing::TestWithParam<Case> {};

TEST_P(FeedDataTest, ExtractsValuesAsWritten) {
    EXPECT_EQ(promotion::getData(GetParam().text, GetParam().tag), GetParam().expected);
}

// The tag is matched by its beginning only, on both sides: asked for "name", a names element gives
// its value too, and a closing namespace tag ends one. The text after the opening tag is kept as
// it stands, up to the next closing tag. An element that is cut short ends the reading, and the
// values found before it are kept.
INSTANTIATE_TEST_SUITE_P(
    Cases, FeedDataTest,
    ::testing::Values(
        Case{"InDocumentOrder", "<name>A</name><x/><name>B</name>", "name", {"A", "B"}},
        Case{"NoElement", "<link>l</link>", "name", {}}, Case{"EmptyText", "", "name", {}},
        Case{"NoTrimmingOrUnescaping", "<name> A &amp; B\n</name>", "name", {" A &amp; B\n"}},
        Case{"AttributesSkipped", "<name lang=\"en\">A</name>", "name", {"A"}},
        Case{"PrefixMatchesLongerNames", "<names>A</names><name>B</name>", "name", {"A", "B"}},
        Case{"ClosingPrefixEndsTheValue", "<name>A</namespace>", "name", {"A"}},
        Case{"EmptyValue", "<image></image><image>u</image>", "image", {"", "u"}},
        Case{"UnclosedLastStops", "<name>A</name><name>B", "name", {"A"}},
        Case{"OpeningWithoutBracketStops", "<name>A</name><name", "name", {"A"}},
        Case{"AnyOrderAndPlace",
             "<g><link>1</link><name>n</name></g><link>2</link>",
             "link",
             {"1", "2"}},
        // The value runs to the next closing tag even across another opening one.
        Case{"NestedRunsToFirstClose", "<name>a<name>b</name></name>", "name", {"a<name>b"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

using Games = std::vector<promotion::FeedGame>;

struct GamesCase {
    const char* name;
    std::string text;
    Games expected;
};

// GoogleTest finds this by the type of its argument and prints the case's name in place of its raw
// bytes.
void PrintTo(const GamesCase& c, std::ostream* os) {
    *os << c.name;
}

class FeedGamesTest : public ::testing::TestWithParam<GamesCase> {};

TEST_P(FeedGamesTest, GroupsValuesByTheGameTheyStandIn) {
    EXPECT_EQ(promotion::getGames(GetParam().text, {"name", "link"}), GetParam().expected);
    // Read once together with its values, the feed has the same games.
    EXPECT_EQ(promotion::readFeed(GetParam().text, {"name", "link"}).games, GetParam().expected);
}

// Complete game elements decide when the feed has them: each is one game, even an empty one, and
// values outside do not count. Without them the element around a name is taken, if it holds one
// name only. Values can also be paired by position: names A and B with the single link a give A
// the link and leave B without one.
INSTANTIATE_TEST_SUITE_P(
    Cases, FeedGamesTest,
    ::testing::Values(
        GamesCase{"MissingLinkStaysMissing",
                  "<game><name>A</name></game><game><name>B</name><link>b</link></game>",
                  {{{"name", "A"}}, {{"name", "B"}, {"link", "b"}}}},
        GamesCase{"FirstValueOfEachTag",
                  "<game><name>A</name><link>1</link><link>2</link></game>",
                  {{{"name", "A"}, {"link", "1"}}}},
        GamesCase{"ValuesOutsideGamesIgnored",
                  "<link>top</link><games><game id=\"1\"><name>A</name></game></games>",
                  {{{"name", "A"}}}},
        GamesCase{"EmptyAndSelfClosingGames", "<game></game><game/><game>\n</game>", {{}, {}, {}}},
        GamesCase{"LongerElementNamesAreNoGames",
                  "<gameName>x</gameName><name>A</name><link>a</link>",
                  {{{"name", "A"}, {"link", "a"}}}},
        GamesCase{"UnclosedLastGameIsNone",
                  "<game><name>A</name></game><game><name>B</name>",
                  {{{"name", "A"}}}},
        GamesCase{"WithoutGamesByPosition",
                  "<name>A</name><name>B</name><link>a</link>",
                  {{{"name", "A"}, {"link", "a"}}, {{"name", "B"}}}},
        GamesCase{"NothingAtAll", "Service Unavailable", {}},
        // Without <game>, the element around each name holds its game, whatever it is called.
        GamesCase{"AnyElementAroundEachName",
                  "<ads><!-- <name>old</name> --><app><name>A</name></app>"
                  "<app id=\"2\"><link>b</link><name>B</name></app></ads>",
                  {{{"name", "A"}}, {{"name", "B"}, {"link", "b"}}}},
        GamesCase{"NamesSharingAnElementAreNoGames",
                  "<ads><name>A</name><name>B</name><link>a</link></ads>",
                  {{{"name", "A"}, {"link", "a"}}, {{"name", "B"}}}},
        // Written one game after another: a game ends where a tag it has comes again.
        GamesCase{
            "FlatGamesOneAfterAnother",
            "<link>a</link><name>A</name><name>B</name><link>c</link><name>C</name>",
            {{{"name", "A"}, {"link", "a"}}, {{"name", "B"}}, {{"name", "C"}, {"link", "c"}}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReadFeedTest, KeepsEveryValueOfTheTagsAskedForBesideTheGames) {
    const promotion::Feed feed = promotion::readFeed(
        "<game><name>A</name><link>1</link><link>2</link></game><name>B</name>", {"name", "link"});
    // B stands outside the game and the second link is not the first of its tag, so both are
    // missing from games, yet of() still gives them.
    EXPECT_EQ(feed.of("name"), (Values{"A", "B"}));
    EXPECT_EQ(feed.of("link"), (Values{"1", "2"}));
    EXPECT_TRUE(feed.of("image").empty());
    EXPECT_EQ(feed.games, (Games{{{"name", "A"}, {"link", "1"}}}));
}

}  // namespace

namespace {

struct AddressCase {
    const char* name;
    std::string value;
    std::string expected;
};

class UsableAddressTest : public ::testing::TestWithParam<AddressCase> {};

TEST_P(UsableAddressTest, TrimsAndDecodesTheFiveEntities) {
    EXPECT_EQ(promotion::usableAddress(GetParam().value), GetParam().expected);
}

// White space goes only at the two ends. Entities are decoded in one pass, so a decoded character
// is not read again: "&amp;amp;" becomes "&amp;" and stays so. Numeric references, other names and
// an entity without its semicolon are left as written, and a value of white space alone ends up
// empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, UsableAddressTest,
    ::testing::Values(
        AddressCase{"AsWritten", "http://h/a.png", "http://h/a.png"},
        AddressCase{"WhiteSpaceAround", "\n\t  http://h/a.png \r\n", "http://h/a.png"},
        AddressCase{"WhiteSpaceInsideStays", " http://h/a b.png ", "http://h/a b.png"},
        AddressCase{"FiveEntities", "a&amp;b&lt;c&gt;d&quot;e&apos;f", "a&b<c>d\"e'f"},
        AddressCase{"DecodedOnce", "&amp;amp;&amp;lt;", "&amp;&lt;"},
        AddressCase{"OtherReferencesStay", "&nbsp;&#38;&amp", "&nbsp;&#38;&amp"},
        AddressCase{"OnlyWhiteSpace", " \n ", ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
