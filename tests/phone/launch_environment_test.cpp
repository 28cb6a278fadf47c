/*
 * Launch settings are put together from the two directories the activity gives, the values it
 * passed and a name lookup that takes the place of the environment. Each test hands launchSettings
 * a lookup over a small map, so no real variable has to be set. PassedSettings wraps such a lookup
 * with over(), and a passed value is then found before the wrapped one. A feed address or store
 * link that cannot be used leaves the built-in default in place.
 */
#include "phone/launch_environment.hpp"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// The map is captured by value, so the returned function stays usable after the argument is gone.
// A missing name gives nullopt, which is not the same as a name set to an empty string.
phone::EnvLookup lookup(std::map<std::string, std::string> vars) {
    return [vars](const char* name) -> std::optional<std::string> {
        auto it = vars.find(name);
        if (it == vars.end()) return std::nullopt;
        return it->second;
    };
}

TEST(LaunchEnvironment, TheActivitysDirectoriesAndTheDefaults) {
    const auto s = phone::launchSettings("/data/app/files", "/data/app/assets", lookup({}));
    EXPECT_EQ(s.dataDir, "/data/app/files");
    EXPECT_EQ(s.contentRoot, "/data/app/assets");
    EXPECT_EQ(s.feedUrl, "http://127.0.0.1:8765/");
    EXPECT_EQ(s.privacyUrl, "https://www.example.com/privacy-mobile.html");
    EXPECT_FALSE(s.parentalGate);
    EXPECT_EQ(s.hostActivityClass, "com/brambleton/hazelgrove/AppActivity");
    EXPECT_EQ(s.storeLink, "market://details?id=com.brambleton.hazelgrove");
}

TEST(LaunchEnvironment, WhatTheActivityPassesComesBeforeTheEnvironment) {
    phone::PassedSettings passed;
    EXPECT_TRUE(passed.set("GAME_FEED_URL", "https://passed.example/feed"));
    EXPECT_TRUE(passed.set("GAME_PARENTAL_GATE", "1"));
    EXPECT_TRUE(passed.set("GAME_STORE_LINK", "market://details?id=org.example.other"));
    EXPECT_TRUE(passed.set("GAME_PRIVACY_URL", "https://passed.example/privacy"));
    // The empty value is accepted, yet it drops the one set just before, so the privacy address
    // further down comes from the wrapped lookup.
    EXPECT_TRUE(passed.set("GAME_PRIVACY_URL", ""));  // forgotten again
    // Not a setting: the class is the one the library registered on at its load.
    EXPECT_FALSE(passed.set("GAME_HOST_ACTIVITY_CLASS", "org/x/Main"));
    EXPECT_FALSE(passed.set("HOME", "/root"));
    const auto s = phone::launchSettings(
        "d", "c",
        passed.over(lookup({{"GAME_FEED_URL", "https://env.example/feed"},
                            {"GAME_PRIVACY_URL", "https://env.example/privacy"},
                            {"GAME_HOST_ACTIVITY_CLASS", "org.env.Main"}})));
    EXPECT_EQ(s.feedUrl, "https://passed.example/feed");
    EXPECT_EQ(s.privacyUrl, "https://env.example/privacy");
    EXPECT_TRUE(s.parentalGate);
    EXPECT_EQ(s.storeLink, "market://details?id=org.example.other");
    EXPECT_EQ(s.hostActivityClass, "org.env.Main");
    // A link that is no link keeps the default.
    phone::PassedSettings bad;
    // The answer speaks for the name alone: this value is taken here and turned down only when
    // launchSettings reads it.
    EXPECT_TRUE(bad.set("GAME_STORE_LINK", "intent://x; rm -rf /"));
    EXPECT_EQ(phone::launchSettings("d", "c", bad.over(lookup({}))).storeLink,
              "market://details?id=com.brambleton.hazelgrove");
}

TEST(LaunchEnvironment, TheDesktopsVariablesSetTheRest) {
    const auto s = phone::launchSettings("d", "c",
                                         lookup({{"GAME_FEED_URL", "https://feed.example/"},
                                                 {"GAME_PRIVACY_URL", "https://p.example/"},
                                                 {"GAME_PARENTAL_GATE", "1"},
                                                 {"GAME_HOST_ACTIVITY_CLASS", "org.x.Main"}}));
    EXPECT_EQ(s.feedUrl, "https://feed.example/");
    EXPECT_EQ(s.privacyUrl, "https://p.example/");
    EXPECT_TRUE(s.parentalGate);
    EXPECT_EQ(s.hostActivityClass, "org.x.Main");
    // The class name can be asked for by itself, without directories, and comes back as written.
    EXPECT_EQ(phone::hostActivityClass(lookup({{"GAME_HOST_ACTIVITY_CLASS", "a/B"}})), "a/B");
    // A bad address leaves the default in place.
    EXPECT_EQ(
        phone::launchSettings("d", "c", lookup({{"GAME_FEED_URL", "file:///etc/passwd"}})).feedUrl,
        "http://127.0.0.1:8765/");
    // Only "1" turns the gate on, as on the desktop.
    EXPECT_FALSE(
        phone::launchSettings("d", "c", lookup({{"GAME_PARENTAL_GATE", "yes"}})).parentalGate);
}

}  // namespace
