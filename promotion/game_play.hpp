#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/csb/timeline.hpp"
#include "engine/input/event_listener.hpp"
#include "engine/scene/layer.hpp"
#include "promotion/promotion_screen.hpp"

namespace game {

class Music;

// The more-games screen: up to eleven promoted games as picture tiles, paged by next and back,
// each opening its store link. Laid over the scene whose more-games button was pressed; it stays
// in the scene after closing, emptied by its closing animation.
class GamePlay : public PromotionScreen {
public:
    static constexpr int kTiles = 11;

    // The two numbers are not used; the caller adds the layer where it belongs.
    static std::shared_ptr<GamePlay> scene(int a, int b);
    // What a more-games button does on any screen: what was playing is silenced and the press
    // clicks, "MoreAppClick" is cleared, for the screen to look for it to come back, and the
    // screen is laid over the scene.
    static void openOver(eng::Node& scene, Music& music);
    bool init() override;
    std::string className() const override { return "GamePlay"; }

    void initGame();
    bool onTouchBegan(const std::vector<eng::Touch*>& touches, eng::Event* event) override;
    void onTouchMoved(const std::vector<eng::Touch*>& touches, eng::Event* event) override;
    void onTouchEnded(const std::vector<eng::Touch*>& touches, eng::Event* event) override;

    // What the screen's tests read of its state and parts, which the game itself never asks; the
    // tests define it (tests/support/more_games_probe.hpp).
    struct Probe;

private:
    void recordTouch(const std::vector<eng::Touch*>& touches);

    eng::Node* moreRoot_ = nullptr;
    eng::TimelinePtr moreTimeline_;
    eng::Node* closeButton_ = nullptr;
    eng::Node* nextPageButton_ = nullptr;
    eng::Node* backPageButton_ = nullptr;
    std::array<eng::Node*, kTiles> gameTiles_{};
    bool feedReady_ = false;
    // Tiles showing their promoted game's picture: only those open the game.
    std::array<bool, kTiles> promotedShown_{};
    eng::Vec2 lastTouch_;
};

}  // namespace game
