#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/csb/timeline.hpp"
#include "frame/scene_frame.hpp"
#include "frame/stored_key.hpp"

namespace eng {
class ParticleSystem;
class Sprite;
}  // namespace eng

namespace game {

class exitMenu;

// The hub of the game: two idle characters, the animated title, a butterfly, Play, More fun and
// Privacy, the rate-us popup and, until it has been acknowledged once, the cookie notice. Popups
// tell the menu they have closed through stored keys that it polls every 2 s.
class MainMenu : public SceneFrame {
public:
    static std::shared_ptr<eng::Scene> createScene();
    static std::shared_ptr<MainMenu> create();
    bool init() override { return initFrame(Form::WithTouch); }
    std::string className() const override { return "MainMenu"; }

    void onEnter() override;

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;

    // Resume the menu once the privacy popup ("privacyload") or the more-apps layer
    // ("MoreAppClick") has stored that it is closed; until then ask again every 2 s.
    void privacyload();
    void morefunload();

    // What the menu's tests read of its state and parts, which the game itself never asks; the
    // tests define it (tests/support/main_menu_probe.hpp).
    struct Probe;
    exitMenu* exitDialog() const { return exitDialog_; }

protected:
    bool buildContent() override;
    // The menu, its notice and its popup are guarded by its busy flag alone: the gate it shuts
    // while the privacy page is up holds only its sound button.
    bool heedsTouchGate() const override { return false; }
    TouchRefusal ownRefusal() const override;

private:
    void resumeWhenStored(const StoredKey<bool>& closed);
    void loadMenuScene();
    void loadRatePopup();
    void startEntrySequence() override;
    // The privacy button's and the cookie notice's ways to the privacy page, past the gate.
    void pressPrivacy();
    void readCookieNotice();
    void openPrivacyPopup();
    void acknowledgeCookies();
    void pressPlay();
    void pressTitle();
    void openRatePopup();
    void closeRatePopup(bool rated);
    // The notice and the popup cover what lies under them and hear their own touches.
    bool touchCookieNotice(eng::Vec2 p);
    bool touchRatePopup(eng::Vec2 p);
    void trailTo(eng::Vec2 p);

    bool menuBusy_ = false;
    bool titleReady_ = false;
    bool playEnabled_ = true;
    bool moreFunEnabled_ = false;
    bool privacyEnabled_ = false;
    bool cookieOkEnabled_ = false;
    bool cookieBannerEnabled_ = false;
    bool rateYesEnabled_ = false;
    bool rateNoEnabled_ = false;

    eng::Node* menuRoot_ = nullptr;
    eng::TimelinePtr menuTimeline_;
    eng::Node* playButton_ = nullptr;
    eng::TimelinePtr playTimeline_;
    eng::ParticleSystem* playParticles_ = nullptr;
    eng::Node* moreFunButton_ = nullptr;
    eng::TimelinePtr moreFunTimeline_;
    eng::Node* privacyButton_ = nullptr;
    std::array<eng::Node*, 2> characters_{};
    std::array<eng::TimelinePtr, 2> charGesture_;
    std::array<eng::TimelinePtr, 2> charBreathing_;
    eng::Node* butterfly_ = nullptr;
    eng::Node* title_ = nullptr;
    eng::TimelinePtr titleTimeline_;
    eng::Node* rateButton_ = nullptr;
    eng::Node* ratePopup_ = nullptr;
    eng::TimelinePtr rateTimeline_;
    eng::Node* rateYes_ = nullptr;
    eng::Node* rateNo_ = nullptr;
    eng::Node* cookieBanner_ = nullptr;
    eng::Node* cookieOk_ = nullptr;
    // Kept alive here between set-up and entry, when it joins the layer.
    std::shared_ptr<eng::ParticleSystem> touchTrail_;
    exitMenu* exitDialog_ = nullptr;
};

}  // namespace game
