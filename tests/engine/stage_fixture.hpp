#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "engine/base/diagnostics.hpp"
#include "engine/base/game_clock.hpp"
#include "engine/director/director.hpp"
#include "engine/scene/scene.hpp"

namespace eng::testing {

constexpr double kFrame = 1.0 / 30;

// A fresh director with a 960 by 640 view and one running scene, stepped in game frames of
// 1/30 s.
class StageTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::instance().reset();
        // A design screen of 960 by 640, given as a game gives its own.
        Director::instance().setView(std::make_unique<FrameView>("stage", Size(960, 640)));
        Diagnostics::clear();
        scene = Scene::create();
        Director::instance().runWithScene(scene);
        frame();
    }
    void TearDown() override { Director::instance().reset(); }

    void frame() { Director::instance().mainLoop(kFrame); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // Frames since the scene started.
    int frameNumber() const { return int(GameClock::now() / kFrame + 0.5) - 1; }

    std::shared_ptr<Scene> scene;
};

}  // namespace eng::testing
