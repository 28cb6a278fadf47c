#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/csb/timeline.hpp"
#include "engine/input/event_listener.hpp"
#include "engine/scene/layer.hpp"
#include "frame/music.hpp"
#include "promotion/promotion_screen.hpp"

namespace game {

// The full-screen banner for the first game of the big-banner feed, laid over each scene on
// entry. The scene below stays blocked until its close button has been pressed; the picture
// opens the promoted game's store link. It reads only what the feed client stored.
class BigBannerPromotion : public PromotionScreen {
public:
    // The two numbers are not used; the caller adds the layer where it belongs.
    static std::shared_ptr<BigBannerPromotion> scene(int a, int b);
    bool init() override;
    std::string className() const override { return "BigBannerPromotion"; }

    void initGame();
    bool onTouchBegan(const std::vector<eng::Touch*>& touches, eng::Event* event) override;
    void onTouchMoved(const std::vector<eng::Touch*>& touches, eng::Event* event) override;
    void onTouchEnded(const std::vector<eng::Touch*>& touches, eng::Event* event) override;

    // What the banner's tests read of its state and parts, which the game itself never asks; the
    // tests define it (tests/support/big_banner_probe.hpp).
    struct Probe;

private:
    void recordTouch(const std::vector<eng::Touch*>& touches);

    Music music_;
    eng::Node* bannerRoot_ = nullptr;
    eng::TimelinePtr bannerTimeline_;
    eng::Node* closeButton_ = nullptr;
    eng::Node* bannerPicture_ = nullptr;
    bool feedReady_ = false;
    // The promoted game's picture is the one on show: only then does a touch on it open the game.
    bool promotedShown_ = false;
    eng::Vec2 lastTouch_;
};

}  // namespace game
