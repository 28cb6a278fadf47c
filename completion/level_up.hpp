#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/csb/timeline.hpp"
#include "engine/input/event_listener.hpp"
#include "engine/input/menu.hpp"
#include "engine/scene/layer.hpp"
#include "frame/music.hpp"

namespace eng {
class ParticleSystem;
}

namespace game {

// The reward overlay a finished level puts over itself: home, replay and next. It never claims
// a touch, so the level beneath still hears every touch and has to ignore it once finished.
class LevelUp : public eng::Layer {
public:
    // level: 1 to 4, the level just finished. menu: an optional menu of the caller, disabled
    // and hidden while the overlay is up (the levels pass none).
    static std::shared_ptr<LevelUp> createLevelUp(eng::Menu* menu, eng::Node* layer, int level);
    bool init() override { return eng::Layer::init(); }
    bool init(eng::Menu* menu, eng::Node* layer, int level);
    std::string className() const override { return "LevelUp"; }

    void showLevel();
    // The last level's form: no next button, the alternative text.
    void returncapture();
    // Changes to the scene of level n (1 to 4); any other n does nothing.
    static void runSceneNumber(int n);

    bool onTouchBegan(eng::Touch* touch, eng::Event* event);

    // The level of every overlay created in this process, oldest first, for state reports.
    static const std::vector<int>& createdLevels();
    // Forgets them (a new run, tests).
    static void resetCreatedLevels();

    // From showLevel() until the buttons answer.
    static constexpr double kRewardSeconds = 1.48;

    // What the overlay's tests read of its state and parts, which the game itself never asks; the
    // tests define it (tests/support/level_up_probe.hpp).
    struct Probe;

private:
    // The button is hit where the touch lands in the button's parent's space; edges count.
    static bool hits(const eng::Node* button, eng::Vec2 world);
    void leaveForScene(int n);

    Music music_;
    eng::Node* ownerLayer_ = nullptr;
    int level_ = 0;
    std::shared_ptr<eng::EventListenerTouchOneByOne> touchListener_;
    eng::Node* panel_ = nullptr;
    eng::TimelinePtr panelTimeline_;
    eng::Node* homeButton_ = nullptr;
    eng::Node* replayButton_ = nullptr;
    eng::Node* nextButton_ = nullptr;
    eng::Node* popup_ = nullptr;
    eng::Node* popupText_ = nullptr;
    eng::ParticleSystem* heart0_ = nullptr;
    eng::ParticleSystem* heart1_ = nullptr;
    eng::ParticleSystem* star_ = nullptr;
    bool touchEnabled_ = false;
};

}  // namespace game
