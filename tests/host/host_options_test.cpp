/*
 * Checks how host::parseOptions turns an argument list and an environment into options and an
 * error text. The environment comes in through the lookup callback, which reads one map shared by
 * the tests, so variables can be set without touching the process's own. An empty error means the
 * arguments were accepted. Tests whose result depends on variables replace the whole map before
 * they parse.
 */
#include "host/host_options.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>

namespace {

// Keeps its contents from one test to the next: assigning a whole map drops what was there, while
// writing by key adds to it.
std::map<std::string, std::string> fakeEnv;
// A name missing from the map gives nullopt, while one mapped to an empty text gives that text.
// Searching with find leaves the map as it was, where operator[] would insert the name asked for.
std::optional<std::string> lookup(const char* name) {
    auto it = fakeEnv.find(name);
    if (it == fakeEnv.end()) return std::nullopt;
    return it->second;
}

TEST(HostOptions, OptionWinsOverEnvironmentWhichWinsOverDefault) {
    fakeEnv = {{"HOME", "/home/kid"}};
    auto plain = host::parseOptions({"--headless"}, lookup);
    EXPECT_EQ(plain.error, "");
    EXPECT_TRUE(plain.options.headless);
    // Built from HOME, the one variable set so far.
    EXPECT_EQ(plain.options.dataDir, "/home/kid/.local/share/little-helpers-game");
    EXPECT_EQ(plain.options.contentDir, "");

    // Added by key, so HOME is still set and GAME_DATA_DIR has to win over the directory derived
    // from it.
    fakeEnv["GAME_DATA_DIR"] = "/env/data";
    fakeEnv["GAME_CONTENT_DIR"] = "/env/content";
    auto fromEnv = host::parseOptions({}, lookup);
    EXPECT_EQ(fromEnv.options.dataDir, "/env/data");
    EXPECT_EQ(fromEnv.options.contentDir, "/env/content");

    // Both variables are still set, so these values can only come out if the options are looked at
    // first.
    auto fromArgs =
        host::parseOptions({"--data-dir", "/arg/data", "--content-dir", "/arg/c"}, lookup);
    EXPECT_EQ(fromArgs.options.dataDir, "/arg/data");
    EXPECT_EQ(fromArgs.options.contentDir, "/arg/c");
}

TEST(HostOptions, ReadsEveryOption) {
    fakeEnv = {};
    auto p = host::parseOptions(
        {"--headless", "--script", "-", "--seconds", "3.5", "--report", "r.json", "--verbose"},
        lookup);
    ASSERT_EQ(p.error, "");
    // A lone dash is taken as the value of --script, not as an option of its own.
    EXPECT_EQ(p.options.script, "-");
    // An assertion, because reading an empty optional on the next line would be undefined.
    ASSERT_TRUE(p.options.seconds);
    EXPECT_DOUBLE_EQ(*p.options.seconds, 3.5);
    EXPECT_EQ(p.options.report, "r.json");
    EXPECT_TRUE(p.options.verbose);
    // With neither HOME nor GAME_DATA_DIR in the map, the default is relative to the working
    // directory.
    EXPECT_EQ(p.options.dataDir, "./data");
}

// The seed is the run's, monkey or not; without it each kind of run takes its own default.
TEST(HostOptions, TheWindowSizeIsReadAsWidthByHeight) {
    // The sides are checked for refused texts too: they must stay 0, so the 2560 read from "2560x"
    // may not be left behind with the error.
    struct Case {
        const char* given;
        int width, height;
        bool ok;
    };
    for (const Case& c : {Case{"2560x1440", 2560, 1440, true}, Case{"960x640", 960, 640, true},
                          Case{"0x640", 0, 0, false}, Case{"2560x", 0, 0, false},
                          Case{"2560x1440px", 0, 0, false}, Case{"big", 0, 0, false}}) {
        auto parsed = host::parseOptions({"--window-size", c.given}, lookup);
        EXPECT_EQ(parsed.error.empty(), c.ok) << c.given;
        EXPECT_EQ(parsed.options.windowWidth, c.width) << c.given;
        EXPECT_EQ(parsed.options.windowHeight, c.height) << c.given;
    }
}

TEST(HostOptions, TheSeedIsTheRunsAndUnsetWithoutTheOption) {
    fakeEnv = {};
    auto given = host::parseOptions({"--headless", "--seed", "9"}, lookup);
    ASSERT_EQ(given.error, "");
    EXPECT_EQ(given.options.seed, std::optional<uint32_t>(9));
    auto none = host::parseOptions({"--headless"}, lookup);
    ASSERT_EQ(none.error, "");
    // Unset is nullopt rather than some number, so it can't be mistaken for a seed that was given.
    EXPECT_EQ(none.options.seed, std::nullopt);
}

// The parental gate follows the rule of every setting: the option, else the variable set to 1,
// else off.
TEST(HostOptions, TheParentalGateIsOnByOptionOrVariableAndOffByDefault) {
    struct Case {
        std::vector<std::string> args;
        std::map<std::string, std::string> env;
        bool on;
    };
    // Among the values tried, just "1" switches the gate on: "yes" counts as off and is no error.
    // The option beats a variable set to 0.
    const Case cases[] = {
        {{}, {}, false},
        {{"--parental-gate"}, {}, true},
        {{}, {{"GAME_PARENTAL_GATE", "1"}}, true},
        {{}, {{"GAME_PARENTAL_GATE", "0"}}, false},
        {{}, {{"GAME_PARENTAL_GATE", "yes"}}, false},
        {{"--parental-gate"}, {{"GAME_PARENTAL_GATE", "0"}}, true},
        // The opener is a setting of its own.
        {{"--open-urls"}, {}, false},
    };
    for (const Case& c : cases) {
        // Replaces the whole map, so a variable from the case before can't decide this one.
        fakeEnv = c.env;
        auto p = host::parseOptions(c.args, lookup);
        ASSERT_EQ(p.error, "");
        // The checks for empty keep args[0] and begin() from being read where a case has no
        // arguments or no variables.
        EXPECT_EQ(p.options.parentalGate, c.on) << (c.args.empty() ? "" : c.args[0]) << " "
                                                << (c.env.empty() ? "" : c.env.begin()->second);
    }
    EXPECT_NE(host::usage().find("--parental-gate"), std::string::npos);
}

TEST(HostOptions, RejectsWhatItCannotRead) {
    fakeEnv = {};
    // The first list spells out its type, which the bare braces after it then take. None of the
    // lists is empty, as args.front() below requires.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--seconds"},
                                                 {"--seconds", "soon"},
                                                 {"--seconds", "-1"},
                                                 // A run that would never end.
                                                 {"--seconds", "inf"},
                                                 {"--report"},
                                                 {"--record"},
                                                 // Recording is of a person at the window.
                                                 {"--record", "r.txt", "--headless"},
                                                 {"--record", "r.txt", "--autoplay"},
                                                 {"--record", "r.txt", "--monkey", "5"},
                                                 {"--fly"}}) {
        EXPECT_NE(host::parseOptions(args, lookup).error, "") << args.front();
    }
}

// The page must be https, except the sample page the feed server serves on this machine.
TEST(HostOptions, ThePrivacyPageIsHttpsOrOnLoopback) {
    fakeEnv = {};
    struct Case {
        const char* url;
        bool accepted;
    };
    // The host must match as a whole: 127.0.0.1.example.com merely begins like the loopback
    // address and is refused. Loopback excuses http but not ftp.
    for (const Case& c : {Case{"https://www.example.com/privacy-mobile.html", true},
                          Case{"http://127.0.0.1:8765/privacy-mobile.html", true},
                          Case{"http://localhost:8765/privacy-mobile.html", true},
                          Case{"http://www.example.com/privacy-mobile.html", false},
                          Case{"http://127.0.0.1.example.com/privacy-mobile.html", false},
                          Case{"ftp://127.0.0.1/privacy-mobile.html", false}}) {
        EXPECT_EQ(host::parseOptions({"--privacy-url", c.url}, lookup).error.empty(), c.accepted)
            << c.url;
    }
}

TEST(HostOptions, RecordTakesTheFileToWriteTheWindowSessionTo) {
    fakeEnv = {};
    const auto parsed = host::parseOptions({"--record", "session.txt"}, lookup);
    EXPECT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.options.record, "session.txt");
    EXPECT_FALSE(parsed.options.headless);
    // Headless, the built-in player's inputs are the ones written down.
    const auto player =
        host::parseOptions({"--headless", "--autoplay", "--record", "p.txt"}, lookup);
    // The same --record and --autoplay pair is refused without --headless, so that option is what
    // makes it acceptable here.
    EXPECT_EQ(player.error, "");
    EXPECT_EQ(player.options.record, "p.txt");
}

}  // namespace
