/*
 * Runs the level from set-up through nine tool tasks to six feedings. Set-up has to fill the node
 * and timeline pointers before the entry sequence and the touch handlers use them. Touches go to
 * the tool methods and the food methods alike, and the enabled and picked flags decide which of
 * them act. A worked tool raises the bar, a full bar completes the task, and a timed sequence
 * opens the next one. The last task opens feeding, which moves on from food to food in the same
 * way.
 */
#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/csb/timeline.hpp"
#include "levels/care/care_tables.hpp"
#include "levels/play_level.hpp"

namespace eng {
class ParticleSystem;
class Sprite;
}  // namespace eng

namespace game {

// The care level: nine tools worked on two friends until the bar is full, then six foods fed to
// two others in the dining room. Task and food numbers are 1-based in every method, as the
// buttons and nodes are named.
class GamePlaySceneLevel1 : public PlayLevel {
public:
    GamePlaySceneLevel1() : PlayLevel(playLevelRow(1)) {}
    static std::shared_ptr<eng::Scene> createScene();
    std::string className() const override { return "GamePlaySceneLevel1"; }

    // What the level is doing, for the tests and the host's reports.
    bool toolEnabled(int task) const { return toolEnabled_[size_t(task - 1)]; }
    bool toolPicked(int task) const { return toolPicked_[size_t(task - 1)]; }
    bool foodEnabled(int food) const { return foodEnabled_[size_t(food - 1)]; }
    bool foodPicked(int food) const { return foodPicked_[size_t(food - 1)]; }
    int selectedFood() const { return selectedFood_; }
    bool taskSoundPlaying() const { return taskSoundPlaying_; }
    float progress() const;
    eng::Node* tool(int task) const { return toolNodes_[size_t(task - 1)]; }
    eng::Node* toolButton(int button) const { return toolButtons_[size_t(button - 1)]; }
    eng::Node* toolButtonIcon(int button) const { return toolButtonIcons_[size_t(button - 1)]; }
    eng::Node* target(care::Target which) const;
    eng::Node* food(int food) const { return foods_[size_t(food - 1)]; }
    eng::Node* mouth(int food) const { return mouthTargets_[size_t(food - 1)]; }
    // The slot is the enum's own value. Look::None equals the array's size, so callers must filter
    // it out first, as workTool and completeTask do.
    eng::Node* look(care::Look which) const { return looks_[size_t(which)]; }
    // Null when set-up found no particle system for the slot, so test the result. Fx::None lies
    // past the end here too.
    eng::ParticleSystem* fx(care::Fx which) const { return fx_[size_t(which)]; }
    eng::Timeline* actionTimeline(int character) const {
        return actionTimelines_[size_t(character - 1)].get();
    }
    eng::Timeline* breathingTimeline(int character) const {
        return breathingTimelines_[size_t(character - 1)].get();
    }
    eng::Timeline* sceneTimeline() const { return sceneTimeline_.get(); }
    eng::Timeline* backgroundTimeline() const { return backgroundTimeline_.get(); }
    eng::Timeline* buttonsTimeline() const { return buttonsTimeline_.get(); }
    eng::Timeline* curtainsTimeline() const { return curtainsTimeline_.get(); }
    eng::Node* progressBar() const { return progressBar_; }
    eng::Node* handPointer() const { return handPointer_; }

protected:
    bool buildContent() override;
    bool touchTasks(eng::Vec2 point) override;
    void moveTasks(eng::Vec2 point) override;
    void releaseTasks() override;

private:
    // Scene set-up (level1_scene.cpp)
    void loadParticles();
    void loadCharacters();
    void loadPanelAndFoods();
    void loadTools();
    void startEntrySequence() override;

    // Tools (level1_tools.cpp)
    void pickTool(int task, eng::Vec2 point);
    void releaseTool(int task);
    void putAway(int task);
    void sendUnderPanel(int task);
    void reHint(int task);
    void restCharacter(int character);

    // Tasks (level1_tasks.cpp)
    void workTool(int task, eng::Vec2 point);
    // Cutting skips the bar and completeTask: the first overlap with the hair ends the scissors'
    // work and starts their finish.
    void startCutting();
    void completeTask(int task);
    void runFinish(int task);
    void openTask(int task);

    // Feeding (level1_feeding.cpp)
    void openFeeding();
    // Stops at the first enabled food under the point and returns true; false means none was hit.
    bool pickFood(eng::Vec2 point);
    void dragFood(eng::Vec2 point);
    void releaseFood();
    void eat(int food);
    // Enables food k + 1 by writing slot k, since slots count from 0. After food 6 it completes
    // the level instead.
    void afterMeal(int food);
    // The food's prompt: it is the one offered now.
    void offerFood(int food);

    void stopFx(care::Fx which);
    void restartFx(care::Fx which);

    // Scene structure
    eng::Node* sceneRoot_ = nullptr;
    // The dining room, which also holds friends 4 and 5, the foods, the mouths and the curtains.
    eng::Node* backgroundNode_ = nullptr;
    eng::Node* buttonsPanel_ = nullptr;
    // Eight buttons serve nine tasks: tasks 8 and 9 both use button 8.
    std::array<eng::Node*, care::kButtonCount> toolButtons_{};
    std::array<eng::Node*, care::kButtonCount> toolButtonIcons_{};
    std::array<eng::Node*, care::kCharacterCount> characters_{};
    std::array<eng::TimelinePtr, care::kCharacterCount> actionTimelines_;
    std::array<eng::TimelinePtr, care::kCharacterCount> breathingTimelines_;
    eng::TimelinePtr sceneTimeline_;
    eng::TimelinePtr backgroundTimeline_;
    eng::TimelinePtr buttonsTimeline_;
    eng::Node* curtainsNode_ = nullptr;
    eng::TimelinePtr curtainsTimeline_;
    eng::Node* progressBar_ = nullptr;
    // Its X scale is the progress count itself, so setting it to 0 restarts the count for the next
    // task.
    eng::Node* progressFill_ = nullptr;
    eng::Node* handPointer_ = nullptr;

    // Tools, their targets, the looks they change and their particles
    std::array<eng::Node*, care::kTaskCount> toolNodes_{};
    std::array<int, care::kTaskCount> toolRestZ_{};  // as the scene file stacks them
    eng::Node* headTarget_ = nullptr;
    eng::Node* teethTarget_ = nullptr;
    eng::Node* secondHeadTarget_ = nullptr;
    eng::Node* earTarget_ = nullptr;
    std::array<eng::Node*, care::kLookCount> looks_{};
    std::array<eng::ParticleSystem*, care::kFxCount> fx_{};

    // Feeding
    std::array<eng::Node*, care::kFoodCount> foods_{};
    std::array<eng::Node*, care::kFoodCount> mouthTargets_{};
    // Recorded when feeding opens, not at load; releaseFood glides a food back to these.
    std::array<eng::Vec2, care::kFoodCount> foodHomePositions_{};
    // Counted from 0, unlike the food numbers: picking food 3 stores 2, and dragFood adds the 1
    // back. It keeps its value after a release, so the picked flag tells whether a food is in
    // hand.
    int selectedFood_ = 0;
    // At most one is set: a food's flag clears at its mouth, and the next is set only after the
    // meal.
    std::array<bool, care::kFoodCount> foodEnabled_{};
    std::array<bool, care::kFoodCount> foodPicked_{};
    std::array<int, care::kFoodCount> foodPauseFrames_{};
    std::array<eng::Vec2, care::kFoodCount> foodPointerPositions_{};

    // Tasks
    std::array<bool, care::kTaskCount> toolEnabled_{};
    // Cleared together with the enabled flag before a task's finishing sequence starts, so later
    // moves cannot work the tool again.
    std::array<bool, care::kTaskCount> toolPicked_{};
    bool taskSoundPlaying_ = false;
};

}  // namespace game
