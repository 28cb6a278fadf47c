#pragma once

#include <string>

#include "frame/scene_router.hpp"
#include "levels/play_level.hpp"
#include "support/game_fixture.hpp"

namespace testing_support {

// Any play level run as the first scene, without the menus before it, as the router builds it.
// Level is the class the tests look at; defaultLevel the number entered when none is given.
template <class Level, int defaultLevel>
class LevelTest : public GameTest {
protected:
    Level* enterLevel(int n = defaultLevel) {
        start(game::buildScene(game::Destination::playLevel(n)));
        level_ = layer<Level>();
        EXPECT_TRUE(level_) << "level " << n;
        return level_;
    }
    // Entered, the loading overlay gone and the big banner closed: the level takes touches.
    Level* enterPlaying(int n = defaultLevel) {
        enterLevel(n);
        closeBigBanner();
        settleIntoPlay();
        return level_;
    }
    // What a level waits for after the banner before its first task listens.
    virtual void settleIntoPlay() {}

    bool gate() const { return store().getBool("touchState", true); }
    int effects(const std::string& path) const { return audioCalls("playEffect", path); }
    // A touch handed straight to the level's listener, to read what the level answers: the
    // frame's refusal, else its handler's.
    bool touchBeganAt(eng::Vec2 p) {
        eng::Touch touch(99, {p.x, 640 - p.y});
        return level_->touchListener()->onTouchBegan(&touch, nullptr);
    }

    Level* level_ = nullptr;
};

}  // namespace testing_support
