#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "frame/game_settings.hpp"

namespace host {

// The command line of `game`. Settings that an environment variable can also give follow one
// rule: the option wins over the variable, which wins over the default.
struct HostOptions {
    // The seed of a headless run (the monkey's inputs, the parental gate's questions) when the
    // command line gives none.
    static constexpr uint32_t kDefaultSeed = 1;

    bool headless = false;
    std::string script;  // a file, "-" for standard input, empty for none
    std::optional<double> seconds;
    std::string dataDir;
    std::string contentDir;
    std::string report;
    std::string record;  // the window session written as an input script, empty for none
    std::string feedUrl = game::GameSettings::kDefaultFeedUrl;
    std::string privacyUrl = game::GameSettings::kDefaultPrivacyUrl;
    bool openUrls = false;      // hand store links and pages to the system's opener
    bool parentalGate = false;  // links out wait for a grown-up's answer to the gate
    bool verbose = false;
    bool help = false;
    // The built-in player: plays the levels asked for (empty: every level there is).
    bool autoplay = false;
    std::vector<int> autoplayLevels;
    // The monkey: this many seeded random inputs, headless, checked frame by frame.
    int monkeyEvents = 0;
    // The run's seed: the monkey's inputs and what the game draws at random come from it. Unset,
    // a headless run takes kDefaultSeed and the window one from the device.
    std::optional<uint32_t> seed;
    double monkeyFrom = 0;  // seconds of the built-in player's play-through before the monkey
    // The window's size in pixels when it opens (the design size unless given).
    int windowWidth = 0, windowHeight = 0;
};

struct ParsedOptions {
    HostOptions options;
    std::string error;  // empty when the command line was understood
};

// env maps a variable name to its value (the process environment in main, a table in tests).
using EnvLookup = std::optional<std::string> (*)(const char* name);
std::optional<std::string> processEnv(const char* name);

ParsedOptions parseOptions(const std::vector<std::string>& args, EnvLookup env = processEnv);
std::string usage();

// The per-user data directory: $XDG_DATA_HOME/<game>, else ~/.local/share/<game>, else ./data.
std::string defaultDataDir(EnvLookup env = processEnv);

}  // namespace host
