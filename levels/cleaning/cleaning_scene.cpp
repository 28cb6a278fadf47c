// The cleaning level's scene: what it loads, its entry, its corner buttons, how touches are

// handed on to the tasks, and the end of the level.
#include <cstdlib>

#include "engine/actions/composite_actions.hpp"
#include "engine/actions/instant_actions.hpp"
#include "engine/base/log.hpp"
#include "engine/particles/particle_system.hpp"
#include "engine/scene/sprite.hpp"
#include "engine/scene/texture.hpp"
#include "frame/content_files.hpp"
#include "frame/node_names.hpp"
#include "frame/scene_file.hpp"
#include "frame/screen_layout.hpp"
#include "frame/sound_paths.hpp"
#include "levels/cleaning/game_play_scene_cleaning.hpp"
#include "levels/level_furniture.hpp"

namespace game {

using namespace cleaning;

namespace {

// The scene file holds as many of each as the level has.
static_assert(nodes::level2::kToolButtons.count() == kButtonCount);
// loadCharacters walks the names up to kCharacterCount, so a differing count stops the build
// instead of showing up at load.
static_assert(nodes::level2::kCharacters.count() == kCharacterCount);

// Gives null for a null node and for one that is not a particle system, so callers test the
// result.
eng::ParticleSystem* asParticles(eng::Node* node) {
    return dynamic_cast<eng::ParticleSystem*>(node);
}
}  // namespace

std::shared_ptr<eng::Scene> GamePlaySceneCleaning::createScene() {
    return createPhysicsScene<GamePlaySceneCleaning>();
}

// Builds the level in dependency order: group state from the tables, then the scene file, then the
// loaders that look up their nodes under sceneRoot_.
bool GamePlaySceneCleaning::buildContent() {
    setName(nodes::play_level::kLayers.at(2));
    // Has to come before the scene file is loaded, or the textures this level has just brought in
    // would be dropped from the cache too.
    eng::TextureCache::instance().removeAllTextures();
    addStretchedCover();
    for (int g = 0; g < kGroupCount; ++g) {
        // The table rows are constant; the count and pause frames are copied beside the changing
        // state, where takeItem, carryItem and afterPlace work. loadTaskNodes fills in the nodes
        // later.
        groups_[size_t(g)].count = kGroups[size_t(g)].items.count();
        groups_[size_t(g)].pauseFrames = kGroups[size_t(g)].pauseFrames;
    }

    SceneFile scene = loadSceneFile(scene_files::kCleaning);
    addChild(scene.root, z::kSceneContent);
    sceneRoot_ = scene.root.get();
    sceneTimeline_ = scene.timeline;
    loadParticles();
    loadCharacters();
    progressBar_ = fileNode(sceneRoot_, nodes::task_level::kProgressBar, scene_files::kCleaning);
    // Looked up under the bar, so the bar has to be found first.
    progressFill_ =
        fileNode(progressBar_, nodes::task_level::kProgressFill, scene_files::kCleaning);
    if (progressBar_) progressBar_->setVisible(false);
    // rub reads this scale as the progress, so it starts at zero; the bar itself shows from the
    // first rubbing step.
    if (progressFill_) progressFill_->setScaleX(0);
    loadPanel();
    loadTaskNodes();
    addCornerButtons();

    handPointer_ = level_furniture::addHandPointer(this, music());
    return true;
}

void GamePlaySceneCleaning::loadParticles() {
    // The burst belongs to the layer, so it shows over every close-up.
    burstParticle_ = level_furniture::adoptBurst(this, sceneRoot_, scene_files::kCleaning);
    touchParticle_ = level_furniture::addTouchTrail(this);

    for (int r = 0; r < kRubCount; ++r) {
        const RubRow& row = kRubs[size_t(r)];
        // A tool a particle rides on is the tools' own to miss (loadTaskNodes).
        eng::Node* parent =
            row.particleOnTool
                ? fileNode(sceneRoot_, row.tool, scene_files::kCleaning, NodeNeed::Optional)
                : sceneRoot_;
        auto* system = asParticles(fileNode(parent, row.particle, scene_files::kCleaning));
        // Nothing sprays on entry; rub starts the system at the tool's first contact.
        if (system) system->stopSystem();
        // May be null when the node is missing or of another type; rub, finishRub and
        // releaseRubTool each check before using it.
        rubParticles_[size_t(r)] = system;
    }
}

// Names count from 1 and the arrays from 0, so friend 1 lands in entry 0. startEntrySequence plays
// entries 0 and 1 of charTimelines_.
void GamePlaySceneCleaning::loadCharacters() {
    for (int i = 1; i <= kCharacterCount; ++i) {
        eng::Node* character =
            fileNode(sceneRoot_, nodes::level2::kCharacters.at(i), scene_files::kCleaning);
        charNodes_[size_t(i - 1)] = character;
        animateFriend(character, scene_files::kCleaningCharacters.at(i),
                      charTimelines_[size_t(i - 1)], breathTimelines_[size_t(i - 1)]);
    }
}

void GamePlaySceneCleaning::loadPanel() {
    buttonsPanel_ = level_furniture::loadToolPanel(
        sceneRoot_, scene_files::kCleaning, scene_files::kCleaningButtons,
        nodes::level2::kToolButtons, buttonsTimeline_, toolButtons_, toolButtonIcons_);
}

// Fills the node tables that the tasks use by index. Item names count from 1, so item k goes to
// entry k - 1, and entries past a group's count stay null.
void GamePlaySceneCleaning::loadTaskNodes() {
    for (int g = 0; g < kGroupCount; ++g) {
        const GroupRow& row = kGroups[size_t(g)];
        SortingGroup& group = groups_[size_t(g)];
        for (int k = 1; k <= row.items.count(); ++k) {
            eng::Node* item = fileNode(sceneRoot_, row.items.at(k), scene_files::kCleaning);
            group.items[size_t(k - 1)] = item;
            // The shelf's things lie about the room from the start.
            if (item && Group(g) == Group::Shelf) item->setVisible(true);
        }
        group.target = fileNode(sceneRoot_, row.target, scene_files::kCleaning);
    }
    for (int r = 0; r < kRubCount; ++r) {
        rubTools_[size_t(r)] = fileNode(sceneRoot_, kRubs[size_t(r)].tool, scene_files::kCleaning);
        rubTargets_[size_t(r)] =
            fileNode(sceneRoot_, kRubs[size_t(r)].target, scene_files::kCleaning);
    }
    for (int s = 0; s < kStuffCount; ++s)
        stuffTools_[size_t(s)] =
            fileNode(sceneRoot_, kStuff[size_t(s)].tool, scene_files::kCleaning);
    pillowTarget_ = fileNode(sceneRoot_, nodes::level2::kPillow, scene_files::kCleaning);
}

// The fraction of the current rubbing task, 0 to 1; it is 0 when there is no fill node and drops
// back to 0 when a tool finishes.
float GamePlaySceneCleaning::progress() const {
    return progressFill_ ? progressFill_->getScaleX() : 0.0f;
}

void GamePlaySceneCleaning::startEntrySequence() {
    // The two friends take turns to hop for as long as the level runs, the overlay included.
    runAction(eng::RepeatForever::create(eng::Sequence::create({
        eng::delay(2.0),
        eng::call([this] { charTimelines_[0]->play("ani1", false); }),
        eng::delay(3.333),
        eng::call([this] { charTimelines_[1]->play("ani1", false); }),
        eng::delay(1.333),
    })));
    // Runs once, beside the endless hopping. Opening the shelf sets off the whole chain, in which
    // each task's end opens the next: shelf, table, basket button, basket, floor, table dust,
    // spider, glue, toy, cotton, needle, vase.
    runAction(eng::Sequence::create({
        eng::call([this] { say(sounds::kCleaningStart); }),
        eng::call([this] { startGroup(Group::Shelf); }),
    }));
}

bool GamePlaySceneCleaning::touchTasks(eng::Vec2 point) {
    // Taking an item ends the checks; buttons, tools and the toy are each looked at in turn.
    if (takeItem(Group::Shelf, point)) return true;
    if (takeItem(Group::Table, point)) return true;
    // The touch that calls the basket in cannot also take an item from it, because the Basket
    // group opens a second later.
    pressBasketButton(point);
    if (takeItem(Group::Basket, point)) return true;
    if (takeItem(Group::Vase, point)) return true;
    // No early exit is needed here: each call checks its own enabled flag, and the tasks are
    // opened one after another.
    for (int r = 0; r < kRubCount; ++r) takeRubTool(Rub(r), point);
    tapToy(point);
    takeStuff(Stuff::Cotton, point);
    takeStuff(Stuff::Needle, point);
    return true;
}

// Each move goes to all groups and tools; those not holding anything return at once, so the order
// of the loops does not choose the task.
void GamePlaySceneCleaning::moveTasks(eng::Vec2 point) {
    for (int g = 0; g < kGroupCount; ++g) carryItem(Group(g), point);
    for (int r = 0; r < kRubCount; ++r) rub(Rub(r), point);
    for (int s = 0; s < kStuffCount; ++s) carryStuff(Stuff(s), point);
}

// Each call returns unless its item or tool is still held. Something placed or finished under the
// finger has already dropped its held flag, so lifting the finger leaves its animation alone.
void GamePlaySceneCleaning::releaseTasks() {
    releaseItem(Group::Basket);
    releaseItem(Group::Vase);
    releaseItem(Group::Shelf);
    releaseItem(Group::Table);
    for (int r = 0; r < kRubCount; ++r) releaseRubTool(Rub(r));
    for (int s = 0; s < kStuffCount; ++s) releaseStuff(Stuff(s));
}

void GamePlaySceneCleaning::showPointer(eng::Vec2 at) {
    handPointer_->setVisible(true);
    handPointer_->setPosition(at);
}

}  // namespace game
