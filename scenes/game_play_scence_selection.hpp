#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/csb/timeline.hpp"
#include "frame/scene_frame.hpp"
#include "promotion/scene_promotion.hpp"

namespace eng {
class ParticleSystem;
}

namespace game {

class exitMenu;

// Level selection: four level buttons, four idle characters, a butterfly, home, more games and
// the sound button. Every level is open; a button starts its level at once. It installs the
// promotion on entry.
class GamePlayScenceSelection : public SceneFrame {
public:
    static std::shared_ptr<eng::Scene> createScene();
    static std::shared_ptr<GamePlayScenceSelection> create(eng::PhysicsWorld* world);
    bool init(eng::PhysicsWorld* world);
    std::string className() const override { return "GamePlayScenceSelection"; }

    void onEnter() override;
    bool promotionBlocking() const override { return promotion_.blocked(); }
    exitMenu* exitDialog() const { return promotion_.exitDialog(); }

    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;

    // The more-games and home buttons, the sound button and the touch trail.
    void LoadButton();

    // What the selection's tests read of its state and parts, which the game itself never asks;
    // the tests define it (tests/support/selection_probe.hpp).
    struct Probe;

protected:
    bool buildContent() override;
    // Until the entry sequence has brought the buttons in.
    TouchRefusal ownRefusal() const override;

private:
    // Only the world-taking init builds the selection; the plain one stays out of callers' reach.
    using eng::Layer::init;
    void startEntrySequence() override;
    void goHome();
    void startLevel(int level);

    ScenePromotion promotion_{*this};
    bool selectionBusy_ = false;
    eng::Node* root_ = nullptr;
    eng::TimelinePtr selectionTimeline_;
    eng::Node* buttons_ = nullptr;
    eng::TimelinePtr buttonsTimeline_;
    std::array<eng::Node*, 4> levelButtons_{};
    std::array<eng::Node*, 4> characters_{};
    std::array<eng::TimelinePtr, 4> charGesture_;
    std::array<eng::TimelinePtr, 4> charBreathing_;
    eng::Node* butterfly_ = nullptr;
    eng::Node* moreGamesButton_ = nullptr;
    eng::Node* homeButton_ = nullptr;
    eng::ParticleSystem* touchTrail_ = nullptr;
};

}  // namespace game
