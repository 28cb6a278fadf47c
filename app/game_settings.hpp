#pragma once

#include <string>

namespace game {

// The few addresses the game needs that belong to whoever runs it rather than to the game: the
// promotion feed server and the privacy-policy page. The host fills them from its command line
// and environment before the game starts.
struct GameSettings {
    static constexpr const char* kDefaultFeedUrl = "http://127.0.0.1:8765/";
    static constexpr const char* kDefaultPrivacyUrl = "https://www.example.com/privacy-mobile.html";
    // The phone app's activity class whose static methods the ad bridge calls over JNI.
    static constexpr const char* kDefaultHostActivityClass =
        "com/brambleton/hazelgrove/AppActivity";

    std::string feedUrl = kDefaultFeedUrl;
    std::string privacyUrl = kDefaultPrivacyUrl;
    std::string hostActivityClass = kDefaultHostActivityClass;

    static GameSettings& instance();
};

}  // namespace game
