#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/csb/timeline.hpp"
#include "levels/dressup/dress_up_tables.hpp"
#include "levels/play_level.hpp"

namespace eng {
class ParticleSystem;
class Sprite;
}  // namespace eng

namespace game {

// What both dress-up levels are: a stage with two friends, a paged picture grid of five item
// categories, and the dressing of one friend by dragging items onto her. The levels differ only
// in the table they are built from. Categories, pages and slots are 0-based, as the grid counts
// them; item numbers in file names are 1-based.
class DressUpLevel : public PlayLevel {
public:
    explicit DressUpLevel(const dressup::LevelConfig& config)
        : PlayLevel(playLevelRow(config.level)), config_(config) {}
    std::string className() const override { return config_.className; }

    // The two idle loops of the friends, started by the entry sequence.
    void girlAni();
    // Shows the page [currentCategory][currentPage] of the grid.
    void gridFun();
    // Closes the grid: every picture and the panel hidden.
    void gridFunOut();
    // The camera's completion: the controls and the category buttons come back, the grid stays
    // closed, whatever the result.
    void onScreenShot(bool succeeded, const std::string& path) override;

    // The parts the grid and the dressing look up as they go, which the tests read as well.
    // Friend i, 1 or 2, and the one being dressed.
    eng::Node* character(int i) const { return i == 1 ? charNode1_ : charNode2_; }
    eng::Node* dressedCharacter() const { return character(config_.dressedCharacter); }
    eng::Sprite* itemPicture(int category, int page, int slot) const {
        return itemPictures_[size_t(category)][size_t(page)][size_t(slot)];
    }
    eng::Node* hintHand(int category) const { return hintHands_[size_t(category)]; }
    eng::Vec2 hintHandPosition(int category) const { return hintHandPositions_[size_t(category)]; }
    eng::Sprite* wornPart(int category, int part) const {
        return wornParts_[size_t(category)][size_t(part)];
    }
    // What the level's tests read of the rest of its state and parts, which the game itself never
    // asks; the tests define it (tests/support/dress_up_probe.hpp).
    struct Probe;

    // The picture names of an item (n = 1..12) of a category.
    std::string smallPicture(int category, int n) const;
    std::string partPicture(int category, int part, int n) const;

protected:
    bool buildContent() override;
    bool touchTasks(eng::Vec2 point) override;
    void moveTasks(eng::Vec2 point) override;
    void releaseTasks() override;
    std::vector<eng::Node*> captureControls() const override;
    void startCapture() override;

private:
    // Scene set-up and its buttons (dress_up_scene.cpp)
    void loadParticles();
    void loadCharacters();
    void startEntrySequence() override;
    void pressTick();

    // Grid and dressing (dress_up_grid.cpp)
    void loadGrid();
    void showPage();
    // Each returns whether the touch hit it; the grid part of a touch stops at the first hit.
    bool pressCategory(eng::Vec2 point);
    bool pressArrows(eng::Vec2 inGrid);
    void takeItem(eng::Vec2 point, eng::Vec2 inGrid);
    void dragTo(eng::Vec2 point);
    void dress(int category, int n);
    void letGo();
    void zoomTo(float scale, eng::Vec2 at);
    void zoomOut();
    void speakAfterPick();
    // The prompt of the first category still to be worn, or of the tick once all are.
    void promptNext();

    const dressup::LevelConfig& config_;

    // Scene structure
    eng::Node* sceneRoot_ = nullptr;
    eng::TimelinePtr sceneTimeline_;
    eng::Node* charNode1_ = nullptr;
    eng::Node* charNode2_ = nullptr;
    eng::TimelinePtr charTimeline1_;
    eng::TimelinePtr charTimeline2_;
    eng::TimelinePtr breathTimeline1_;
    eng::TimelinePtr breathTimeline2_;
    eng::Node* curtainsNode_ = nullptr;
    eng::TimelinePtr curtainsTimeline_;
    eng::Node* tickButton_ = nullptr;
    eng::ParticleSystem* shineParticle_ = nullptr;

    // The grid
    eng::Node* gridPanel_ = nullptr;
    eng::Node* gridUpArrow_ = nullptr;
    eng::Node* gridDownArrow_ = nullptr;
    eng::Node* categoryBar_ = nullptr;
    std::array<eng::Node*, dressup::kCategoryCount> categoryButtons_{};
    std::array<std::array<std::array<eng::Sprite*, dressup::kSlotRoom>, dressup::kPageRoom>,
               dressup::kCategoryCount>
        itemPictures_{};
    std::array<eng::Node*, dressup::kCategoryCount> hintHands_{};
    std::array<eng::Vec2, dressup::kCategoryCount> hintHandPositions_{};
    eng::Sprite* dragItem_ = nullptr;
    eng::Node* dropZone_ = nullptr;
    std::array<std::array<eng::Sprite*, dressup::kMaxPartsPerCategory>, dressup::kCategoryCount>
        wornParts_{};

    // Grid and drag state
    int currentCategory_ = 0;
    int currentPage_ = 0;
    int pickedItem_ = 0;
    int pickedCategory_ = 0;
    int pagesPerCategory_ = dressup::kPagesPerCategory;
    int itemsPerPage_ = dressup::kItemsPerPage;
    int categoryCount_ = dressup::kCategoryCount;
    bool itemPicked_ = false;
    bool itemGrabbed_ = false;
    std::array<bool, dressup::kCategoryCount> undressedCategories_{};
    // The category the prompt asks for; kCategoryCount for the tick.
    int promptedCategory_ = 0;
    bool doneEnabled_ = false;
};

}  // namespace game
