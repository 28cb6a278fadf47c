#pragma once

#include <string>

namespace game {

// The few settings that belong to whoever runs the game rather than to the game: the promotion
// feed server, the privacy-policy page and whether links out wait behind the parental gate. The
// host fills them from its command line and environment before the game starts.
struct GameSettings {
    static constexpr const char* kDefaultFeedUrl = "http://127.0.0.1:8765/";
    static constexpr const char* kDefaultPrivacyUrl = "https://www.example.com/privacy-mobile.html";
    // Where "rate us" sends the player: the app's page in the store.
    static constexpr const char* kDefaultStoreLink =
        "market://details?id=com.brambleton.hazelgrove";
    // The phone app's activity class whose static methods the ad bridge calls over JNI.
    static constexpr const char* kDefaultHostActivityClass =
        "com/brambleton/hazelgrove/AppActivity";

    std::string feedUrl = kDefaultFeedUrl;
    std::string privacyUrl = kDefaultPrivacyUrl;
    std::string storeLink = kDefaultStoreLink;
    std::string hostActivityClass = kDefaultHostActivityClass;
    // Store pages and web pages open only once a grown-up has answered the gate
    // (frame/parental_gate.hpp); off, they open at the tap, as they always have.
    bool parentalGate = false;

    static GameSettings& instance();
};

}  // namespace game
