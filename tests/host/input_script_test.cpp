/*
 * Feeds short scripts to host::parseScript as text and checks the commands, or the error message,
 * that come back. The text goes through parse(), which wraps it in a stream, so the tests need no
 * script file and no running game. The accepting tests check for an empty error and the expected
 * number of commands before they index into the list. The rejecting test walks a table of bad
 * scripts and expects the exact message and an empty list for each.
 */
#include "host/input_script.hpp"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using Kind = host::ScriptCommand::Kind;

host::ParsedScript parse(const std::string& text) {
    std::istringstream in(text);
    return host::parseScript(in);
}

TEST(InputScript, ReadsEveryCommand) {
    auto s = parse(
        "# a comment line\n"
        "wait 1.5\n"
        "down 10 20   # trailing comment\n"
        "move @btn1\n"
        "up @a/b\n"
        "cancel 5 6\n"
        "\n"
        "tap 480 320\n"
        "drag 1 2 @target\n"
        "drag 1 2 3 4 5\n"
        "rub @brush 100 100 7\n"
        "key back\n"
        "key backspace\n"
        "snap shot.png\n"
        "report now.json\n");
    ASSERT_EQ(s.error, "");
    // A fatal check, since the indexing below would run past the end of a shorter list.
    ASSERT_EQ(s.commands.size(), 13u);
    EXPECT_EQ(s.commands[0].kind, Kind::Wait);
    EXPECT_DOUBLE_EQ(s.commands[0].seconds, 1.5);
    EXPECT_EQ(s.commands[0].line, 2);
    EXPECT_EQ(s.commands[1].kind, Kind::Down);
    EXPECT_EQ(s.commands[1].p.at.x, 10);
    EXPECT_EQ(s.commands[1].p.at.y, 20);
    // The @ is dropped and the rest becomes the node name; a slash, as in a/b below, stays part of
    // it.
    EXPECT_EQ(s.commands[2].p.node, "btn1");
    EXPECT_EQ(s.commands[3].p.node, "a/b");
    EXPECT_EQ(s.commands[4].kind, Kind::Cancel);
    EXPECT_EQ(s.commands[4].p.at.x, 5);
    EXPECT_EQ(s.commands[4].p.at.y, 6);
    EXPECT_EQ(s.commands[5].kind, Kind::Tap);
    EXPECT_EQ(s.commands[6].kind, Kind::Drag);
    EXPECT_EQ(s.commands[6].q.node, "target");
    // A drag without a count gets 10 moves. In "drag 1 2 3 4 5" the two points take four numbers
    // and the fifth is the count.
    EXPECT_EQ(s.commands[6].count, 10);
    EXPECT_EQ(s.commands[7].count, 5);
    EXPECT_EQ(s.commands[8].kind, Kind::Rub);
    EXPECT_EQ(s.commands[8].p.node, "brush");
    EXPECT_EQ(s.commands[8].count, 7);
    EXPECT_EQ(s.commands[9].keyCode, 6);
    EXPECT_EQ(s.commands[10].keyCode, 7);
    EXPECT_EQ(s.commands[11].file, "shot.png");
    EXPECT_EQ(s.commands[12].kind, Kind::Report);
    EXPECT_EQ(s.commands[12].line, 15);
}

TEST(InputScript, TheLimitsThemselvesAreAccepted) {
    // Both ends of each range are inclusive; the table of bad scripts below has 3601 seconds
    // refused.
    auto s = parse("tap -100000 100000\nwait 3600\nsettle 3600\n");
    ASSERT_EQ(s.error, "");
    ASSERT_EQ(s.commands.size(), 3u);
    EXPECT_EQ(s.commands[0].p.at.x, -100000);
    EXPECT_EQ(s.commands[0].p.at.y, 100000);
    EXPECT_DOUBLE_EQ(s.commands[1].seconds, 3600);
    EXPECT_DOUBLE_EQ(s.commands[2].seconds, 3600);
}

// The seed of what the game draws at random, as a recording writes it: any 32-bit number.
TEST(InputScript, ReadsASeed) {
    // Zero is an ordinary seed, and 4294967295 (2^32 - 1) would not fit a signed 32-bit integer.
    auto s = parse("seed 0\nseed 4294967295\nseed 12345\n");
    ASSERT_EQ(s.error, "");
    ASSERT_EQ(s.commands.size(), 3u);
    EXPECT_EQ(s.commands[0].kind, Kind::Seed);
    EXPECT_EQ(s.commands[0].seed, 0u);
    EXPECT_EQ(s.commands[1].seed, 4294967295u);
    EXPECT_EQ(s.commands[2].seed, 12345u);
}

TEST(InputScript, FirstBadLineIsNamedAndNothingRuns) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Unlike drag, rub has no default count, so "rub 1 2 3 4" fails. 1e39 is too big for a float
    // but still gets the range message, while inf and nan are not taken as numbers at all.
    for (const Case& c : {
             Case{"wait\n", "line 1: wait needs a number of seconds"},
             Case{"wait 1\nwait -2\n", "line 2: wait needs a number of seconds"},
             Case{"tap 10\n", "line 1: expected a point (X Y or @NAME)"},
             Case{"tap @\n", "line 1: \"@\" needs a node name"},
             Case{"tap 1 2 3\n", "line 1: unexpected words after tap"},
             Case{"rub 1 2 3 4\n", "line 1: expected a whole number of moves (1 or more)"},
             Case{"drag 1 2 3 4 0\n", "line 1: expected a whole number of moves (1 or more)"},
             Case{"drag 1 2 3 4 5 6\n", "line 1: unexpected words after drag"},
             Case{"key home\n", "line 1: key needs \"back\" or \"backspace\""},
             Case{"snap\n", "line 1: snap needs a file name"},
             Case{"jump 1 2\n", "line 1: unknown command \"jump\""},
             // Numbers a float cannot hold, or no number at all, and waits without end.
             Case{"tap 1e39 1e39\n", "line 1: a point's coordinates run from -100000 to 100000"},
             Case{"wait 1\ndrag 0 0 -200000 5\n",
                  "line 2: a point's coordinates run from -100000 to 100000"},
             Case{"rub 1 2 nan 4 3\n", "line 1: expected a point (X Y or @NAME)"},
             Case{"down inf 0\n", "line 1: expected a point (X Y or @NAME)"},
             Case{"wait 1e30\n", "line 1: wait is longer than 3600 seconds"},
             Case{"wait infinity\n", "line 1: wait needs a number of seconds"},
             Case{"settle 3601\n", "line 1: settle is longer than 3600 seconds"},
             Case{"seed\n", "line 1: seed needs a whole number from 0 to 4294967295"},
             Case{"seed -1\n", "line 1: seed needs a whole number from 0 to 4294967295"},
             Case{"seed 1.5\n", "line 1: seed needs a whole number from 0 to 4294967295"},
             Case{"seed 4294967296\n", "line 1: seed needs a whole number from 0 to 4294967295"},
             Case{"seed 1 2\n", "line 1: unexpected words after seed"},
         }) {
        auto s = parse(c.text);
        EXPECT_EQ(s.error, c.error) << c.text;
        // Good lines ahead of the bad one are dropped too: "wait 1" followed by "wait -2" leaves
        // no command.
        EXPECT_TRUE(s.commands.empty()) << c.text;
    }
}

}  // namespace
