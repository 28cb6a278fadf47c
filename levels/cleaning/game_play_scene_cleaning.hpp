#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/csb/timeline.hpp"
#include "levels/cleaning/cleaning_tables.hpp"
#include "levels/play_level.hpp"

namespace eng {
class ParticleSystem;
}  // namespace eng

namespace game {

// The room-cleaning level: twelve small tasks in a row (items sorted onto a shelf, a dresser,
// into a basket and a vase; dust, a spider and glue rubbed; a toy tapped; a pillow stuffed and
// sewn). Only one task listens at a time; each finished one opens the next through a short
// chain of timed steps. Item and button numbers are 1-based in every method, as the nodes are
// named.
class GamePlaySceneCleaning : public PlayLevel {
public:
    GamePlaySceneCleaning() : PlayLevel(playLevelRow(2)) {}
    static std::shared_ptr<eng::Scene> createScene();
    std::string className() const override { return "GamePlaySceneCleaning"; }

    // What the level is doing, for the tests and the host's reports.
    const cleaning::SortingGroup& group(cleaning::Group g) const { return groups_[size_t(g)]; }
    bool basketButtonEnabled() const { return basketButtonEnabled_; }
    bool rubEnabled(cleaning::Rub r) const { return rubEnabled_[size_t(r)]; }
    bool rubHeld(cleaning::Rub r) const { return rubHeld_[size_t(r)]; }
    bool rubSoundOn() const { return rubSoundOn_; }
    eng::Node* rubTool(cleaning::Rub r) const { return rubTools_[size_t(r)]; }
    eng::Node* rubTarget(cleaning::Rub r) const { return rubTargets_[size_t(r)]; }
    eng::ParticleSystem* rubParticle(cleaning::Rub r) const { return rubParticles_[size_t(r)]; }
    bool toyTapEnabled() const { return toyTapEnabled_; }
    bool stuffEnabled(cleaning::Stuff s) const { return stuffEnabled_[size_t(s)]; }
    bool stuffHeld(cleaning::Stuff s) const { return stuffHeld_[size_t(s)]; }
    eng::Node* stuffTool(cleaning::Stuff s) const { return stuffTools_[size_t(s)]; }
    eng::Node* pillowTarget() const { return pillowTarget_; }
    eng::Node* toyTarget() const { return rubTarget(cleaning::Rub::Glue); }
    float progress() const;
    eng::Node* sceneRoot() const { return sceneRoot_; }
    eng::Node* toolButton(int button) const { return toolButtons_[size_t(button - 1)]; }
    eng::Node* toolButtonIcon(int button) const { return toolButtonIcons_[size_t(button - 1)]; }
    eng::Timeline* sceneTimeline() const { return sceneTimeline_.get(); }
    eng::Timeline* buttonsTimeline() const { return buttonsTimeline_.get(); }
    eng::Timeline* charTimeline(int character) const {
        return charTimelines_[size_t(character - 1)].get();
    }
    eng::Timeline* breathTimeline(int character) const {
        return breathTimelines_[size_t(character - 1)].get();
    }
    eng::Node* progressBar() const { return progressBar_; }
    eng::Node* handPointer() const { return handPointer_; }

protected:
    bool buildContent() override;
    bool touchTasks(eng::Vec2 point) override;
    void moveTasks(eng::Vec2 point) override;
    void releaseTasks() override;

private:
    // Scene set-up, entry, routing and the end of the level (cleaning_scene.cpp)
    void loadParticles();
    void loadCharacters();
    void loadPanel();
    void loadTaskNodes();
    void startEntrySequence() override;

    // Sorting groups and the basket button (cleaning_sorting.cpp)
    void startGroup(cleaning::Group g);
    bool takeItem(cleaning::Group g, eng::Vec2 point);
    void carryItem(cleaning::Group g, eng::Vec2 point);
    void releaseItem(cleaning::Group g);
    void afterPlace(cleaning::Group g);
    void endGroup(cleaning::Group g);
    void pressBasketButton(eng::Vec2 point);

    // Rubbing tasks (cleaning_rubbing.cpp)
    void takeRubTool(cleaning::Rub r, eng::Vec2 point);
    void rub(cleaning::Rub r, eng::Vec2 point);
    void finishRub(cleaning::Rub r);
    void releaseRubTool(cleaning::Rub r);
    void playRubHighlight(cleaning::Rub r);
    // The tool's prompt: it is the one to take now.
    void promptRub(cleaning::Rub r);

    // The toy and the pillow (cleaning_pillow.cpp)
    void tapToy(eng::Vec2 point);
    void takeStuff(cleaning::Stuff s, eng::Vec2 point);
    void carryStuff(cleaning::Stuff s, eng::Vec2 point);
    void dropCotton();
    void dropNeedle();
    void releaseStuff(cleaning::Stuff s);
    void promptStuff(cleaning::Stuff s);

    void showPointer(eng::Vec2 at);

    // Scene structure
    eng::Node* sceneRoot_ = nullptr;
    eng::TimelinePtr sceneTimeline_;
    std::array<eng::Node*, cleaning::kCharacterCount> charNodes_{};
    std::array<eng::TimelinePtr, cleaning::kCharacterCount> charTimelines_;
    std::array<eng::TimelinePtr, cleaning::kCharacterCount> breathTimelines_;
    eng::Node* buttonsPanel_ = nullptr;
    eng::TimelinePtr buttonsTimeline_;
    std::array<eng::Node*, cleaning::kButtonCount> toolButtons_{};
    std::array<eng::Node*, cleaning::kButtonCount> toolButtonIcons_{};
    eng::Node* progressBar_ = nullptr;
    eng::Node* progressFill_ = nullptr;
    eng::Node* handPointer_ = nullptr;

    // Sorting
    std::array<cleaning::SortingGroup, cleaning::kGroupCount> groups_{};
    bool basketButtonEnabled_ = false;

    // Rubbing
    std::array<eng::Node*, cleaning::kRubCount> rubTools_{};
    std::array<eng::Node*, cleaning::kRubCount> rubTargets_{};
    std::array<eng::ParticleSystem*, cleaning::kRubCount> rubParticles_{};
    std::array<bool, cleaning::kRubCount> rubEnabled_{};
    std::array<bool, cleaning::kRubCount> rubHeld_{};
    bool rubSoundOn_ = false;

    // Toy and pillow
    bool toyTapEnabled_ = false;
    std::array<eng::Node*, cleaning::kStuffCount> stuffTools_{};
    eng::Node* pillowTarget_ = nullptr;
    std::array<bool, cleaning::kStuffCount> stuffEnabled_{};
    std::array<bool, cleaning::kStuffCount> stuffHeld_{};
};

}  // namespace game
