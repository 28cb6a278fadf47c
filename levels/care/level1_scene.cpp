// The care level's scene: what it loads, its entry, its scene buttons and how touches are handed

// on to the tools and foods.
#include "engine/actions/composite_actions.hpp"
#include "engine/actions/instant_actions.hpp"
#include "engine/base/log.hpp"
#include "engine/particles/particle_system.hpp"
#include "engine/scene/sprite.hpp"
#include "frame/content_files.hpp"
#include "frame/node_names.hpp"
#include "frame/scene_file.hpp"
#include "frame/screen_layout.hpp"
#include "frame/sound_paths.hpp"
#include "levels/care/game_play_scene_level1.hpp"
#include "levels/level_furniture.hpp"

namespace game {

using namespace care;

namespace {
// The particle nodes set-up stops, in its order, with the tool that carries each (or none).
struct FxNode {
    Fx fx;
    const char* name;
    const char* parent;  // a tool node, or null for the scene root
};
// Each row names its own slot, so the row order sets only the order of stopping. The array size
// does not force a full list: a dropped row would still compile and leave an entry with a null
// name and the first Fx value.
constexpr std::array<FxNode, kFxCount> kFxNodes{{
    {Fx::BubblesShampoo, nodes::level1::kShampooBubbles, nullptr},
    {Fx::PasteBubbles, nodes::level1::kPasteBubbles, nullptr},
    {Fx::HairFall, nodes::level1::kHairFall, nullptr},
    {Fx::ShineStar, nodes::level1::kShineStar, nullptr},
    {Fx::BubblesEar, nodes::level1::kEarBubbles, nullptr},
    {Fx::SprayParticle, nodes::level1::kSprayParticle, nodes::level1::kSpray},
    {Fx::ShowerParticle, nodes::level1::kShowerParticle, nodes::level1::kShower},
    {Fx::ShampooDrop, nodes::level1::kShampooDrop, nodes::level1::kShampoo},
    {Fx::DryerParticle, nodes::level1::kDryerParticle, nodes::level1::kDryer},
}};

// Where each look hangs below its friend.
struct LookNode {
    Look look;
    // 1-based, and the same friend as in the tasks that fade this look.
    int character;
    const char* path;
};
constexpr std::array<LookNode, kLookCount> kLookNodes{{
    {Look::Hair1, 2, nodes::level1::kHair1},
    {Look::Hair2, 2, nodes::level1::kHair2},
    {Look::Hair3, 3, nodes::level1::kHair3},
    {Look::Hair4, 3, nodes::level1::kHair4},
    {Look::Hair5, 3, nodes::level1::kHair5},
    {Look::Foam, 2, nodes::level1::kFoam},
    {Look::WaterDrops, 2, nodes::level1::kWaterDrops},
    {Look::LipsDust, 2, nodes::level1::kLipsDust},
    {Look::EarDust, 3, nodes::level1::kEarDust},
}};

// The scene file holds as many of each as the level has.
static_assert(nodes::level1::kToolButtons.count() == kButtonCount);
static_assert(nodes::level1::kCharacters.count() == kCharacterCount);
static_assert(nodes::level1::kFoods.count() == kFoodCount);
// Mouths are counted per food, not per friend, so the two eaters have six mouth nodes between
// them.
static_assert(nodes::level1::kMouths.count() == kFoodCount);

// Gives null both for a null node and for a node of another type, so callers need only one test.
eng::ParticleSystem* asParticles(eng::Node* node) {
    return dynamic_cast<eng::ParticleSystem*>(node);
}
}  // namespace

std::shared_ptr<eng::Scene> GamePlaySceneLevel1::createScene() {
    return createPhysicsScene<GamePlaySceneLevel1>();
}

// The order matters: the scene root comes first because the lookups start from it, and the dining
// room must be found before the friends, foods and curtains inside it.
bool GamePlaySceneLevel1::buildContent() {
    setName(nodes::play_level::kLayers.at(1));
    addStretchedCover();
    for (int k = 0; k < kFoodCount; ++k) {
        foodPauseFrames_[size_t(k)] = kFoods[size_t(k)].pauseFrame;
        foodPointerPositions_[size_t(k)] = kFoods[size_t(k)].pointer;
    }

    SceneFile scene = loadSceneFile(scene_files::kCare);
    addChild(scene.root, z::kSceneContent);
    // The local scene ends with this method, so this plain pointer relies on the layer keeping the
    // root as its child.
    sceneRoot_ = scene.root.get();
    sceneTimeline_ = scene.timeline;
    backgroundNode_ = fileNode(sceneRoot_, nodes::level1::kDiningRoom, scene_files::kCare);

    loadParticles();
    // Feeding plays its "foodAni" and "foodMove" animations on this timeline and pauses it while a
    // food is held.
    backgroundTimeline_ = runTimeline(backgroundNode_, scene_files::kCareDiningRoom);
    loadCharacters();
    loadPanelAndFoods();
    loadTools();
    addCornerButtons();

    handPointer_ = level_furniture::addHandPointer(this, music());
    return true;
}

void GamePlaySceneLevel1::loadParticles() {
    // The burst belongs to the layer, so it shows over both rooms.
    burstParticle_ = level_furniture::adoptBurst(this, sceneRoot_, scene_files::kCare);
    touchParticle_ = level_furniture::addTouchTrail(this);

    for (const FxNode& f : kFxNodes) {
        // A tool a particle rides on is the tools' own to miss (loadTools).
        eng::Node* parent =
            f.parent ? fileNode(sceneRoot_, f.parent, scene_files::kCare, NodeNeed::Optional)
                     : sceneRoot_;
        auto* system = asParticles(fileNode(parent, f.name, scene_files::kCare));
        // Stopped at load so that nothing sprays before its task; workTool restarts the systems it
        // needs.
        if (system) system->stopSystem();
        // A missing system is stored as null, which stopFx and restartFx skip.
        fx_[size_t(f.fx)] = system;
    }
}

void GamePlaySceneLevel1::loadCharacters() {
    for (int i = 1; i <= kCharacterCount; ++i) {
        // Friends 1 to 3 stand in the scene itself, 4 and 5 in the dining room.
        eng::Node* parent = i <= 3 ? sceneRoot_ : backgroundNode_;
        eng::Node* character =
            fileNode(parent, nodes::level1::kCharacters.at(i), scene_files::kCare);
        characters_[size_t(i - 1)] = character;
        // Each friend gets two timelines, so that working a tool can loop the action one while it
        // holds the breathing one at frame 0.
        animateFriend(character, scene_files::kCareCharacters.at(i),
                      actionTimelines_[size_t(i - 1)], breathingTimelines_[size_t(i - 1)]);
    }
    // Runs after the loop above because each look is searched for below its friend's node.
    for (const LookNode& l : kLookNodes) {
        eng::Node* character = characters_[size_t(l.character - 1)];
        looks_[size_t(l.look)] = fileNode(character, l.path, scene_files::kCare);
    }
    progressBar_ = fileNode(sceneRoot_, nodes::task_level::kProgressBar, scene_files::kCare);
    progressFill_ = fileNode(progressBar_, nodes::task_level::kProgressFill, scene_files::kCare);
    // Hidden until the first counted stroke of a task shows it; completeTask hides it again.
    if (progressBar_) progressBar_->setVisible(false);
    if (progressFill_) progressFill_->setScaleX(0);
}

void GamePlaySceneLevel1::loadPanelAndFoods() {
    buttonsPanel_ = level_furniture::loadToolPanel(
        sceneRoot_, scene_files::kCare, scene_files::kCareButtons, nodes::level1::kToolButtons,
        buttonsTimeline_, toolButtons_, toolButtonIcons_);
    for (int k = 1; k <= kFoodCount; ++k) {
        // Without the dining room the food and mouth slots keep their null pointers.
        if (!backgroundNode_) break;
        foods_[size_t(k - 1)] =
            fileNode(backgroundNode_, nodes::level1::kFoods.at(k), scene_files::kCare);
        // Mouths are looked up from 0 but foods from 1, so food 1 pairs with mouth 0 and food 6
        // with mouth 5.
        mouthTargets_[size_t(k - 1)] =
            fileNode(backgroundNode_, nodes::level1::kMouths.at(k - 1), scene_files::kCare);
    }
    curtainsNode_ = fileNode(backgroundNode_, nodes::level1::kCurtains, scene_files::kCare);
    curtainsTimeline_ = runTimeline(curtainsNode_, scene_files::kCareCurtains);
    if (curtainsNode_) curtainsTimeline_->play("curtainsAni", true);
}

void GamePlaySceneLevel1::loadTools() {
    headTarget_ = fileNode(sceneRoot_, nodes::level1::kHead, scene_files::kCare);
    earTarget_ = fileNode(sceneRoot_, nodes::level1::kEar, scene_files::kCare);
    secondHeadTarget_ = fileNode(sceneRoot_, nodes::level1::kSecondHead, scene_files::kCare);
    teethTarget_ = fileNode(sceneRoot_, nodes::level1::kTeeth, scene_files::kCare);
    for (int k = 1; k <= kTaskCount; ++k) {
        eng::Node* node = fileNode(sceneRoot_, kTasks[size_t(k - 1)].tool, scene_files::kCare);
        toolNodes_[size_t(k - 1)] = node;
        // Read at load, while the scene file's own stacking still stands.
        if (node) toolRestZ_[size_t(k - 1)] = node->getLocalZOrder();
    }
    // The other tools wait hidden in the scene file.
    if (eng::Node* towel = tool(3)) towel->setVisible(false);
}

// Without a default case the compiler can warn when a new Target is not handled. The result can be
// null if set-up did not find the node.
eng::Node* GamePlaySceneLevel1::target(Target which) const {
    switch (which) {
        case Target::Head:
            return headTarget_;
        case Target::Teeth:
            return teethTarget_;
        case Target::SecondHead:
            return secondHeadTarget_;
        case Target::Ear:
            return earTarget_;
    }
    return nullptr;
}

// Reads the count back from the fill's scale: after 125 counted strokes of 0.004 it is about 0.5.
// It gives 0 when there is no fill node.
float GamePlaySceneLevel1::progress() const {
    return progressFill_ ? progressFill_->getScaleX() : 0.0f;
}

// Starts two independent actions. The waving loop uses only friend 1, whom no task or food
// animates, so it never competes for a timeline. Its wait is split around the wave: the first
// comes at 3.333 s, the second at 9.999 s.
void GamePlaySceneLevel1::startEntrySequence() {
    // The little friend in the corner waves every 6.666 s for as long as the level runs.
    runAction(eng::RepeatForever::create(eng::Sequence::create({
        eng::delay(3.333),
        eng::call([this] { actionTimelines_[0]->play("ani2", false); }),
        eng::delay(3.333),
    })));
    // The 1.3 s wait lets the panel's entrance play before openTask(1) starts "btnAni1" on the
    // same timeline. No tool is enabled until then.
    runAction(eng::Sequence::create({
        eng::call([this] {
            say(sounds::kCareStart);
            buttonsTimeline_->play("btnsCome", false);
        }),
        eng::delay(1.3),
        eng::call([this] { openTask(1); }),
    }));
}

// Offers the point to each tool and then to the foods, and returns true whether or not anything
// was picked.
bool GamePlaySceneLevel1::touchTasks(eng::Vec2 point) {
    for (int k = 1; k <= kTaskCount; ++k) pickTool(k, point);
    pickFood(point);
    return true;
}

// No check for what is in hand is needed here: dragFood and workTool return at once unless their
// item is both enabled and picked.
void GamePlaySceneLevel1::moveTasks(eng::Vec2 point) {
    dragFood(point);
    for (int k = 1; k <= kTaskCount; ++k) workTool(k, point);
}

// A food that has reached its mouth is no longer picked, so lifting the finger then does not send
// it home.
void GamePlaySceneLevel1::releaseTasks() {
    releaseFood();
    for (int k = 1; k <= kTaskCount; ++k) releaseTool(k);
}

void GamePlaySceneLevel1::stopFx(Fx which) {
    // None is one past the last slot, so this test must come before the array is read. Task rows
    // use None to fill unused places.
    if (which == Fx::None) return;
    if (auto* system = fx_[size_t(which)]) system->stopSystem();
}

// Starts a system afresh. For shampoo, workTool calls this for both the drops and the bubbles once
// the drops have gone quiet.
void GamePlaySceneLevel1::restartFx(Fx which) {
    if (which == Fx::None) return;
    if (auto* system = fx_[size_t(which)]) system->resetSystem();
}

}  // namespace game
