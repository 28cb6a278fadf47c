#pragma once

#include <functional>
#include <string>
#include <vector>

#include "frame/scene_frame.hpp"
#include "frame/sound_paths.hpp"
#include "levels/play_level_rows.hpp"
#include "levels/task_prompt.hpp"
#include "promotion/scene_promotion.hpp"

namespace eng {
class ParticleSystem;
class Sprite;
}  // namespace eng

namespace game {

// What every play level is, driven by its row: the promotion on entry, the corner buttons and
// what they do (home, next, more games, camera), the sparkle that follows the finger, the end of
// the level with its overlay, and the cheer. A level adds only its own tasks.
class PlayLevel : public SceneFrame {
public:
    explicit PlayLevel(const PlayLevelRow& row) : row_(row) {}
    // The care and cleaning levels are made in a physics scene, the dress-up levels in a plain
    // one; both hear touches.
    bool init(eng::PhysicsWorld* world) { return initFrame(Form::WithPhysics, world); }
    bool init() override { return initFrame(Form::WithTouch); }

    void onEnter() override;
    bool promotionBlocking() const override { return promotion_.blocked(); }
    bool entryCovering() const override { return promotion_.covering(); }
    exitMenu* exitDialog() const { return promotion_.exitDialog(); }

    // The sparkle, the corner buttons, then the level's tasks; the frame has refused the touch
    // already while the gate is shut or the promotion blocks.
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) final;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) final;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) final;

    void goHome();
    void goNext();
    // The level is done: the overlay comes up and only its buttons remain.
    void levelComplete();
    // The camera's completion: the controls come back, whatever the result.
    virtual void onScreenShot(bool succeeded, const std::string& path);

    const PlayLevelRow& row() const { return row_; }
    // Whether nothing covers the level now: neither what the entry put over it (the loading
    // overlay, the big banner), nor the more-games screen, a dialog or the level-complete panel.
    bool uncovered() const { return !entryCovering() && !isCovered(); }
    // Runs fn once the level is uncovered: now when it is and nothing asked before still waits,
    // else on the first frame it is, in the order asked. Leaving the level drops it.
    void whenUncovered(std::function<void()> fn);
    // A line of the level's own (its start), said once it is uncovered, in its turn.
    void say(sounds::SpokenLine line);
    // The prompt of the task open now.
    TaskPrompt& prompt() { return prompt_; }
    eng::Node* homeButton() const { return homeButton_; }
    eng::Node* nextButton() const { return nextButton_; }
    eng::Node* moreGamesButton() const { return moreGamesButton_; }
    eng::Node* cameraButton() const { return cameraButton_; }
    eng::ParticleSystem* touchParticle() const { return touchParticle_; }
    eng::ParticleSystem* burstParticle() const { return burstParticle_; }

protected:
    // The level's own part of a touch; began's answer is whether the level claims it.
    virtual bool touchTasks(eng::Vec2 point) = 0;
    virtual void moveTasks(eng::Vec2 point) = 0;
    virtual void releaseTasks() = 0;
    // The controls a picture is taken without; home, camera and next unless a level says more.
    virtual std::vector<eng::Node*> captureControls() const;
    virtual void startCapture();

    // The corner buttons as the row lays them.
    void addCornerButtons();
    void burst();
    // A random cheer of the nine; the level leaves the generator unseeded.
    void cheer();

    eng::Node* homeButton_ = nullptr;
    eng::Node* nextButton_ = nullptr;
    eng::Node* moreGamesButton_ = nullptr;
    eng::Node* cameraButton_ = nullptr;
    eng::ParticleSystem* touchParticle_ = nullptr;
    eng::ParticleSystem* burstParticle_ = nullptr;

private:
    void runUncovered();

    const PlayLevelRow& row_;
    ScenePromotion promotion_{*this};
    std::vector<std::function<void()>> whenUncovered_;
    TaskPrompt prompt_{*this};
};

}  // namespace game
