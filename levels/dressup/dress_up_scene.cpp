// The dress-up levels' scene: what they load, their entry, the friends' idle loops, the corner

// buttons, the tick button that ends the level and the camera.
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
#include "frame/stored_keys.hpp"
#include "levels/dressup/dress_up_level.hpp"
#include "levels/level_furniture.hpp"

namespace game {

using namespace dressup;

namespace {
// Builds the dress-up stage from the level's table and runs it from entry to end. Loading resets
// the state, then sets up particles, scene file, friends and grid in that order; the entry
// sequence speaks, brings in the grid and starts the idle loops and the first prompt. Touches are
// tried on the tick, the category bar, the arrows and the pictures in turn, and moves and releases
// go straight to the dragging code. The tick closes the level after a short celebration.
constexpr const char* kTag = "dressup";
}  // namespace

bool DressUpLevel::buildContent() {
    setName(nodes::play_level::kLayers.at(config_.level));
    write(keys::kHandOnScene, 2);
    addStretchedCover();

    currentCategory_ = currentPage_ = pickedItem_ = pickedCategory_ = 0;
    itemPicked_ = itemGrabbed_ = false;
    // True means still to be worn. The array's initial value is false, so without this fill the
    // first drop would count every category as worn and show the tick.
    undressedCategories_.fill(true);
    doneEnabled_ = false;

    loadParticles();
    SceneFile scene = loadSceneFile(config_.sceneFile, TimelineStart::AsBuilt);
    addChild(scene.root, z::kSceneContent);
    sceneRoot_ = scene.root.get();
    sceneRoot_->setPosition(0, 0);
    sceneTimeline_ = scene.timeline;

    shineParticle_ = dynamic_cast<eng::ParticleSystem*>(
        fileNode(sceneRoot_, nodes::dress_up::kShine, config_.sceneFile));
    if (shineParticle_) shineParticle_->stopSystem();
    loadCharacters();
    tickButton_ = fileNode(sceneRoot_, nodes::dress_up::kTick, config_.sceneFile);
    if (tickButton_) tickButton_->setVisible(false);
    // Comes after loadCharacters, because the worn parts are looked up under the friend being
    // dressed.
    loadGrid();
    addCornerButtons();
    return true;
}

void DressUpLevel::loadParticles() {
    touchParticle_ = level_furniture::addTouchTrail(this);

    auto burst = eng::ParticleSystem::create(particles::kDressUpBurst);
    burst->setName(nodes::dress_up::kBurst);
    burst->setPosition(kScreenCentre);
    addChild(burst, z::kBurst);
    // Kept silent at load; a finished item and the tick each restart it with resetSystem.
    burst->stopSystem();
    burst->setScale(1.0f);
    burstParticle_ = burst.get();
}

void DressUpLevel::loadCharacters() {
    // The gesture timeline rests on its first frame until the idle loops start.
    auto attach = [](eng::Node* character, const char* file, eng::TimelinePtr& gestures,
                     eng::TimelinePtr& breathing) {
        animateFriend(character, file, gestures, breathing);
        if (character) gestures->gotoFrameAndPause(0);
    };
    charNode1_ = fileNode(sceneRoot_, nodes::dress_up::kCharacter1, config_.sceneFile);
    attach(charNode1_, config_.character1File, charTimeline1_, breathTimeline1_);
    // The curtains are optional: a table without a curtains file leaves both their node and
    // timeline unset.
    if (config_.curtainsFile) {
        curtainsNode_ = fileNode(sceneRoot_, nodes::dress_up::kCurtains, config_.sceneFile);
        curtainsTimeline_ = runTimeline(curtainsNode_, config_.curtainsFile);
        if (curtainsNode_) curtainsTimeline_->play("curtainsAni", true);
    }
    charNode2_ = fileNode(sceneRoot_, nodes::dress_up::kCharacter2, config_.sceneFile);
    attach(charNode2_, config_.character2File, charTimeline2_, breathTimeline2_);
}

// The speech comes first, then the grid, idle loops and prompt together. "blink" plays on the same
// timeline as "gridIn", so it waits 1.3 s before taking over.
void DressUpLevel::startEntrySequence() {
    runAction(eng::Sequence::create({
        eng::call([this] { say(config_.entrySpeech); }),
        eng::call([this] {
            sceneTimeline_->play("gridIn", false);
            girlAni();
            promptNext();
        }),
        eng::delay(1.3),
        eng::call([this] { sceneTimeline_->play("blink", false); }),
    }));
    for (eng::Node* hand : hintHands_) music().shakeNode(hand, 7, 0, 0.25f);
}

// Starts two endless loops on the level, so it is meant to be called once; a second call would add
// another pair. The first friend's round lasts 2 + 3.333 = 5.333 s. The second's lasts 8.666 s
// with the wave, bounce and rest, or 6.333 s otherwise, so the friends do not move in step.
void DressUpLevel::girlAni() {
    runAction(eng::RepeatForever::create(eng::Sequence::create({
        eng::delay(2),
        eng::call([this] { charTimeline1_->play("ani1", false); }),
        eng::delay(3.333),
    })));
    std::vector<eng::FiniteActionPtr> second{
        eng::call([this] { charTimeline2_->play("ani2", false); }),
        eng::delay(3.333),
    };
    if (config_.idle == IdleLoop::WaveBounceThenRest) {
        second.push_back(eng::call([this] { charTimeline2_->play("ani1", false); }));
        second.push_back(eng::delay(3.333));
        second.push_back(eng::delay(2));
    } else {
        second.push_back(eng::delay(3));
    }
    runAction(eng::RepeatForever::create(eng::Sequence::create(std::move(second))));
}

// A category or arrow press returns false and ends the touch there. Anything else returns true,
// whether or not a picture was taken.
bool DressUpLevel::touchTasks(eng::Vec2 point) {
    if (tickButton_ && hits(tickButton_, point) && doneEnabled_) pressTick();
    if (pressCategory(point)) return false;
    // The arrows and pictures are children of the panel, so the point goes from the level through
    // world space into the panel's own space.
    const eng::Vec2 inGrid =
        gridPanel_ ? gridPanel_->convertToNodeSpace(convertToWorldSpace(point)) : point;
    if (pressArrows(inGrid)) return false;
    takeItem(point, inGrid);
    return true;
}

void DressUpLevel::moveTasks(eng::Vec2 point) {
    dragTo(point);
}

void DressUpLevel::releaseTasks() {
    letGo();
}

void DressUpLevel::pressTick() {
    eng::Log::write(eng::LogPriority::Debug, kTag, "done");
    prompt().close();
    music().playEffect(sounds::kPress);
    // Cleared at once, so a second tap during the 1.5 s before levelComplete cannot start the
    // ending again.
    doneEnabled_ = false;
    gridFunOut();
    // Stops whatever the scene timeline was playing, such as "blink".
    sceneTimeline_->gotoFrameAndPause(0);
    tickButton_->stopAllActions();
    tickButton_->setVisible(false);
    tickButton_->setScale(0);
    touchParticle_->stopSystem();
    runAction(eng::Sequence::create({
        eng::delay(0.5),
        eng::call([this] {
            music().playInTurn(sounds::kTaskDone, *this);
            burstParticle_->resetSystem();
        }),
        eng::delay(1),
        eng::call([this] { levelComplete(); }),
    }));
}

// The next button is not in this list, so startCapture hides it separately and onScreenShot shows
// it again.
std::vector<eng::Node*> DressUpLevel::captureControls() const {
    std::vector<eng::Node*> controls(categoryButtons_.begin(), categoryButtons_.end());
    controls.insert(controls.end(), {gridPanel_, categoryBar_, homeButton_, cameraButton_});
    return controls;
}

void DressUpLevel::startCapture() {
    PlayLevel::startCapture();
    // Unlike the other levels, these take touches again while the picture is being taken; only
    // the controls stay away from it.
    openTouchGate();
    nextButton_->setVisible(false);
}

void DressUpLevel::onScreenShot(bool, const std::string&) {
    openTouchGate();
    for (eng::Node* button : categoryButtons_)
        if (button) button->setVisible(true);
    // The panel stays hidden while its bar returns, so a category press is needed to see the
    // pictures again.
    if (gridPanel_) gridPanel_->setVisible(false);
    for (eng::Node* control : {categoryBar_, homeButton_, cameraButton_, nextButton_})
        if (control) control->setVisible(true);
    music().showSoundBtn();
}

}  // namespace game
