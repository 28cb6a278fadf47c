#pragma once

#include <string>

#include "engine/base/geometry.hpp"
#include "frame/music.hpp"

namespace eng {
class Menu;
class Node;
class ProgressBar;
class Sprite;
}  // namespace eng

namespace game {

// The bridge to the host activity, which does the advertising itself. Every call goes through
// the platform, so the desktop host and the tests see them and the phone forwards them over JNI.
class Root {
public:
    // The process-wide instance, created on first use; only a reset of the whole process
    // (game::resetProcess) deletes it.
    static Root* RootObject;
    static Root* getInstance();
    static void resetInstance();

    // Asks the host for the device identifier once.
    Root();
    Root(const Root&) = delete;
    Root& operator=(const Root&) = delete;

    void loadAds(int kind);
    void showAds(int kind);
    void hideAds(int kind);

    // Stays at its placeholder when the host gives no answer (no host, or no such method).
    std::string deviceId = "1234567890";
};

// The short loading screen shown on a scene's entry while the host loads an interstitial, which
// is asked to show once the bar has filled. It extends the sound utility because the scenes hold
// one object for both.
class loadAd : public Music {
public:
    void loadInterAd(eng::Node* layer, eng::Menu* menu);
    void showImage();

    // Null once the overlay has gone.
    eng::Sprite* backdrop() const { return backdrop_; }
    eng::Sprite* strip() const { return strip_; }
    eng::ProgressBar* progressBar() const { return progressBar_; }

private:
    void finish();

    eng::Node* overlayLayer_ = nullptr;
    eng::Menu* overlayMenu_ = nullptr;
    eng::Sprite* backdrop_ = nullptr;
    eng::Sprite* strip_ = nullptr;
    eng::ProgressBar* progressBar_ = nullptr;
    eng::Vec2 barCenter_;
};

}  // namespace game
