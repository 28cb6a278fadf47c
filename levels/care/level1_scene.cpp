// The care level's scene: what it loads, its entry, its scene buttons and how touches are handed

// on to the tools and foods.
#include "app/scene_file.hpp"
#include "app/screen_layout.hpp"
#include "engine/actions/composite_actions.hpp"
#include "engine/actions/instant_actions.hpp"
#include "engine/base/log.hpp"
#include "engine/particles/particle_system.hpp"
#include "engine/scene/sprite.hpp"
#include "levels/care/game_play_scene_level1.hpp"
#include "levels/level_furniture.hpp"

namespace game {

using namespace care;

namespace {
constexpr const char* kBonePath = "maonBone/centreBone/faceBone/";

// The particle nodes set-up stops, in its order, with the tool that carries each (or none).
struct FxNode {
    Fx fx;
    const char* name;
    const char* parent;  // a tool node, or null for the scene root
};
constexpr std::array<FxNode, kFxCount> kFxNodes{{
    {Fx::BubblesShampoo, "bubblesShampoo", nullptr},
    {Fx::PasteBubbles, "pasteBubbles", nullptr},
    {Fx::HairFall, "hairFall", nullptr},
    {Fx::ShineStar, "shineStar", nullptr},
    {Fx::BubblesEar, "bubblesEar", nullptr},
    {Fx::SprayParticle, "sprayParticle", "spray"},
    {Fx::ShowerParticle, "showerParticle", "shower"},
    {Fx::ShampooDrop, "shampooDrop", "shampoo"},
    {Fx::DryerParticle, "dryerParticle", "dryer"},
}};

// Where each look hangs below its friend's face bone.
struct LookNode {
    Look look;
    int character;
    const char* path;
};
constexpr std::array<LookNode, kLookCount> kLookNodes{{
    {Look::Hair1, 2, "hairBone/hair1"},
    {Look::Hair2, 2, "hairBone/hair2"},
    {Look::Hair3, 3, "hairBone/hair3"},
    {Look::Hair4, 3, "hairBone/hair4"},
    {Look::Hair5, 3, "hairBone/hair5"},
    {Look::Foam, 2, "hairBone/foam"},
    {Look::WaterDrops, 2, "hairBone/waterDrops"},
    {Look::LipsDust, 2, "lipsBone/dust"},
    {Look::EarDust, 3, "earBone2/dustEar"},
}};

eng::ParticleSystem* asParticles(eng::Node* node) {
    return dynamic_cast<eng::ParticleSystem*>(node);
}
}  // namespace

std::shared_ptr<eng::Scene> GamePlaySceneLevel1::createScene() {
    return createPhysicsScene<GamePlaySceneLevel1>();
}

bool GamePlaySceneLevel1::buildContent() {
    setName("level1Layer");
    addStretchedCover();
    for (int k = 0; k < kFoodCount; ++k) {
        foodPauseFrames_[size_t(k)] = kFoods[size_t(k)].pauseFrame;
        foodPointerPositions_[size_t(k)] = kFoods[size_t(k)].pointer;
    }

    SceneFile scene = loadSceneFile("level1.csb");
    addChild(scene.root, z::kSceneContent);
    sceneRoot_ = scene.root.get();
    sceneTimeline_ = scene.timeline;
    backgroundNode_ = sceneRoot_->getChildByName("bg2");

    loadParticles();
    backgroundTimeline_ = runTimeline(backgroundNode_, "level1_bg2.csb");
    loadCharacters();
    loadPanelAndFoods();
    loadTools();
    addCornerButtons();

    handPointer_ = level_furniture::addHandPointer(this, music());
    return true;
}

void GamePlaySceneLevel1::loadParticles() {
    // The burst belongs to the layer, so it shows over both rooms.
    burstParticle_ = level_furniture::adoptBurst(this, sceneRoot_);
    touchParticle_ = level_furniture::addTouchTrail(this);

    for (const FxNode& f : kFxNodes) {
        eng::Node* parent = f.parent ? sceneRoot_->getChildByName(f.parent) : sceneRoot_;
        auto* system = parent ? asParticles(parent->getChildByName(f.name)) : nullptr;
        if (system) system->stopSystem();
        fx_[size_t(f.fx)] = system;
    }
}

void GamePlaySceneLevel1::loadCharacters() {
    for (int i = 1; i <= kCharacterCount; ++i) {
        eng::Node* parent = i <= 3 ? sceneRoot_ : backgroundNode_;
        eng::Node* character =
            parent ? parent->getChildByName("char" + std::to_string(i)) : nullptr;
        characters_[size_t(i - 1)] = character;
        animateFriend(character, "level1_Char" + std::to_string(i) + ".csb",
                      actionTimelines_[size_t(i - 1)], breathingTimelines_[size_t(i - 1)]);
    }
    for (const LookNode& l : kLookNodes) {
        eng::Node* character = characters_[size_t(l.character - 1)];
        looks_[size_t(l.look)] =
            character ? character->getChildByPath(std::string(kBonePath) + l.path) : nullptr;
    }
    progressBar_ = sceneRoot_->getChildByName("bar");
    progressFill_ = progressBar_ ? progressBar_->getChildByName("bar1") : nullptr;
    if (progressBar_) progressBar_->setVisible(false);
    if (progressFill_) progressFill_->setScaleX(0);
}

void GamePlaySceneLevel1::loadPanelAndFoods() {
    buttonsPanel_ = level_furniture::loadToolPanel(sceneRoot_, "level1_Btns.csb", buttonsTimeline_,
                                                   toolButtons_, toolButtonIcons_);
    for (int k = 1; k <= kFoodCount; ++k) {
        if (!backgroundNode_) break;
        foods_[size_t(k - 1)] = backgroundNode_->getChildByName("food" + std::to_string(k));
        mouthTargets_[size_t(k - 1)] =
            backgroundNode_->getChildByName("mouthDummy" + std::to_string(k - 1));
    }
    curtainsNode_ = backgroundNode_ ? backgroundNode_->getChildByName("curtains") : nullptr;
    curtainsTimeline_ = runTimeline(curtainsNode_, "level1_curtains.csb");
    if (curtainsNode_) curtainsTimeline_->play("curtainsAni", true);
}

void GamePlaySceneLevel1::loadTools() {
    headTarget_ = sceneRoot_->getChildByName("dummyHead");
    earTarget_ = sceneRoot_->getChildByName("dummyEar");
    secondHeadTarget_ = sceneRoot_->getChildByName("dummyHead_0");
    teethTarget_ = sceneRoot_->getChildByName("dummyTeeth");
    for (int k = 1; k <= kTaskCount; ++k)
        toolNodes_[size_t(k - 1)] = sceneRoot_->getChildByName(kTasks[size_t(k - 1)].tool);
    // The other tools wait hidden in the scene file.
    if (eng::Node* towel = tool(3)) towel->setVisible(false);
}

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

float GamePlaySceneLevel1::progress() const {
    return progressFill_ ? progressFill_->getScaleX() : 0.0f;
}

void GamePlaySceneLevel1::startEntrySequence() {
    music().stopAllEffect();
    // The little friend in the corner waves every 6.666 s for as long as the level runs.
    runAction(eng::RepeatForever::create(eng::Sequence::create({
        eng::delay(3.333),
        eng::call([this] { actionTimelines_[0]->play("ani2", false); }),
        eng::delay(3.333),
    })));
    runAction(eng::Sequence::create({
        eng::call([this] {
            music().playEffect("sounds/level1/speaking/start.mp3");
            buttonsTimeline_->play("btnsCome", false);
        }),
        eng::delay(1.3),
        eng::call([this] {
            buttonsTimeline_->play("btnAni1", true);
            toolEnabled_[0] = true;
            music().playEffect("sounds/level1/speaking/shampoo.mp3");
        }),
    }));
}

bool GamePlaySceneLevel1::touchTasks(eng::Vec2 point) {
    for (int k = 1; k <= kTaskCount; ++k) pickTool(k, point);
    pickFood(point);
    return true;
}

void GamePlaySceneLevel1::moveTasks(eng::Vec2 point) {
    dragFood(point);
    for (int k = 1; k <= kTaskCount; ++k) workTool(k, point);
}

void GamePlaySceneLevel1::releaseTasks() {
    releaseFood();
    for (int k = 1; k <= kTaskCount; ++k) releaseTool(k);
}

void GamePlaySceneLevel1::stopFx(Fx which) {
    if (which == Fx::None) return;
    if (auto* system = fx_[size_t(which)]) system->stopSystem();
}

void GamePlaySceneLevel1::restartFx(Fx which) {
    if (which == Fx::None) return;
    if (auto* system = fx_[size_t(which)]) system->resetSystem();
}

}  // namespace game
