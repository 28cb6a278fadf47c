// The dress-up levels' scene: what they load, their entry, the friends' idle loops, the corner

// buttons, the tick button that ends the level and the camera.
#include "completion/camera_capture.hpp"
#include "completion/level_up.hpp"
#include "engine/actions/composite_actions.hpp"
#include "engine/actions/instant_actions.hpp"
#include "engine/base/log.hpp"
#include "engine/csb/scene_reader.hpp"
#include "engine/input/event_dispatcher.hpp"
#include "engine/particles/particle_system.hpp"
#include "engine/scene/sprite.hpp"
#include "engine/scene/texture.hpp"
#include "engine/store/user_default.hpp"
#include "levels/dressup/dress_up_level.hpp"
#include "levels/dressup/game_play_scene_level4.hpp"
#include "levels/level_furniture.hpp"
#include "scenes/game_play_scence_selection.hpp"

namespace game {

using namespace dressup;

namespace {
constexpr const char* kTag = "dressup";
constexpr const char* kPressSound = "sounds/selection.mp3";
}  // namespace

bool DressUpLevel::init() {
    return initFrame(Form::WithTouch);
}

bool DressUpLevel::buildContent() {
    setName("level" + std::to_string(config_.level) + "Layer");
    eng::UserDefault::instance().setInt("handOnScene", 2);
    addStretchedCover();

    currentCategory_ = currentPage_ = pickedItem_ = pickedCategory_ = 0;
    itemPicked_ = itemGrabbed_ = false;
    undressedCategories_.fill(true);
    doneEnabled_ = false;

    loadParticles();
    auto root = eng::SceneReader::createNode(config_.sceneFile);
    addChild(root, 0);
    sceneRoot_ = root.get();
    sceneRoot_->setPosition(0, 0);
    sceneTimeline_ = eng::SceneReader::createTimeline(config_.sceneFile);
    sceneRoot_->runAction(sceneTimeline_);

    shineParticle_ = dynamic_cast<eng::ParticleSystem*>(sceneRoot_->getChildByName("shineStars"));
    if (shineParticle_) shineParticle_->stopSystem();
    loadCharacters();
    tickButton_ = sceneRoot_->getChildByName("tickBtn1");
    if (tickButton_) tickButton_->setVisible(false);
    loadGrid();
    addSceneButtons();
    return true;
}

void DressUpLevel::loadParticles() {
    touchParticle_ = level_furniture::addTouchTrail(this);

    auto burst = eng::ParticleSystem::create("particles/explosion.plist");
    burst->setName("explosion");
    burst->setPosition(480, 320);
    addChild(burst, 5);
    burst->stopSystem();
    burst->setScale(1.0f);
    burstParticle_ = burst.get();
}

void DressUpLevel::loadCharacters() {
    // One timeline for gestures, one for breathing, on each friend; the gesture one rests on its
    // first frame until the idle loops start.
    auto attach = [](eng::Node* character, const char* file, eng::TimelinePtr& gestures,
                     eng::TimelinePtr& breathing) {
        gestures = eng::SceneReader::createTimeline(file);
        breathing = eng::SceneReader::createTimeline(file);
        if (!character) return;
        character->runAction(gestures);
        gestures->gotoFrameAndPause(0);
        character->runAction(breathing);
        breathing->gotoFrameAndPause(0);
        breathing->play("breathing", true);
    };
    charNode1_ = sceneRoot_->getChildByName("char1");
    attach(charNode1_, config_.character1File, charTimeline1_, breathTimeline1_);
    if (config_.curtainsFile) {
        curtainsNode_ = sceneRoot_->getChildByName("curtains");
        curtainsTimeline_ = eng::SceneReader::createTimeline(config_.curtainsFile);
        if (curtainsNode_) {
            curtainsNode_->runAction(curtainsTimeline_);
            curtainsTimeline_->gotoFrameAndPause(0);
            curtainsTimeline_->play("curtainsAni", true);
        }
    }
    charNode2_ = sceneRoot_->getChildByName("char2");
    attach(charNode2_, config_.character2File, charTimeline2_, breathTimeline2_);
}

void DressUpLevel::addSceneButtons() {
    moreGamesButton_ = level_furniture::addButton(this, "moreGames.png", "moreGames", {928, 37}, 1);
    moreGamesButton_->setScale(0.85f);
    homeButton_ = level_furniture::addButton(this, "home.png", "home", {930, 100}, 1);
    music().addSoundButton(930, 160, this);
    nextButton_ = level_furniture::addButton(this, "next.png", "next", {930, 280}, 1);
    cameraButton_ = level_furniture::addButton(this, "camera.png", "camera", {930, 220}, 3);
    cameraButton_->setScale(1.0f);
}

void DressUpLevel::onEnter() {
    // These levels take their own entry before the exit dialog is built.
    promo_.enter([this] { SceneFrame::onEnter(); }, ScenePromotion::BaseEntry::BeforeExitDialog);
}

void DressUpLevel::onEnterTransitionDidFinish() {
    SceneFrame::onEnterTransitionDidFinish();
    startEntrySequence();
}

void DressUpLevel::startEntrySequence() {
    runAction(eng::Sequence::create({
        eng::CallFunc::create([this] { music().playEffect(config_.entrySpeech); }),
        eng::CallFunc::create([this] {
            sceneTimeline_->play("gridIn", false);
            girlAni();
        }),
        eng::DelayTime::create(1.3),
        eng::CallFunc::create([this] { sceneTimeline_->play("blink", false); }),
    }));
    for (eng::Node* hand : hintHands_) music().shakeNode(hand, 7, 0, 0.25f);
}

void DressUpLevel::girlAni() {
    runAction(eng::RepeatForever::create(eng::Sequence::create({
        eng::DelayTime::create(2),
        eng::CallFunc::create([this] { charTimeline1_->play("ani1", false); }),
        eng::DelayTime::create(3.333),
    })));
    std::vector<eng::FiniteActionPtr> second{
        eng::CallFunc::create([this] { charTimeline2_->play("ani2", false); }),
        eng::DelayTime::create(3.333),
    };
    if (config_.idle == IdleLoop::WaveBounceThenRest) {
        second.push_back(eng::CallFunc::create([this] { charTimeline2_->play("ani1", false); }));
        second.push_back(eng::DelayTime::create(3.333));
        second.push_back(eng::DelayTime::create(2));
    } else {
        second.push_back(eng::DelayTime::create(3));
    }
    runAction(eng::RepeatForever::create(eng::Sequence::create(std::move(second))));
}

bool DressUpLevel::onTouchBegan(eng::Touch* touch, eng::Event*) {
    if (!music().isSceneTouchEnable() || promoBlock_) return false;
    const eng::Vec2 point = touchPoint(touch);
    touchParticle_->setPosition(point);
    touchParticle_->resetSystem();

    if (hits(moreGamesButton_, point)) {
        promo_.openMoreGames();
    }
    if (hits(homeButton_, point)) {
        goHome();
        return false;
    }
    if (hits(nextButton_, point)) {
        goNext();
        return false;
    }
    if (tickButton_ && hits(tickButton_, point) && doneEnabled_) pressTick();
    if (hits(cameraButton_, point) && cameraButton_->isVisible()) startCapture();

    if (pressCategory(point)) return false;
    const eng::Vec2 inGrid =
        gridPanel_ ? gridPanel_->convertToNodeSpace(convertToWorldSpace(point)) : point;
    if (pressArrows(inGrid)) return false;
    takeItem(point, inGrid);
    return true;
}

void DressUpLevel::onTouchMoved(eng::Touch* touch, eng::Event*) {
    const eng::Vec2 point = touchPoint(touch);
    touchParticle_->setPosition(point);
    dragTo(point);
}

void DressUpLevel::onTouchEnded(eng::Touch*, eng::Event*) {
    touchParticle_->stopSystem();
    letGo();
}

void DressUpLevel::goHome() {
    eng::Log::write(eng::LogPriority::Debug, kTag, "home");
    // Listeners go before the next scene is made, so the new scene keeps its own.
    eng::EventDispatcher::instance().removeAllEventListeners();
    stopEverything();
    music().stopAllEffect();
    music().playEffect(kPressSound);
    eng::UserDefault::instance().setInt("HandPointerPosition", 2);
    music().runScene(GamePlayScenceSelection::createScene());
}

void DressUpLevel::goNext() {
    eng::Log::write(eng::LogPriority::Debug, kTag, "next");
    eng::EventDispatcher::instance().removeAllEventListeners();
    stopEverything();
    music().stopAllEffect();
    music().playEffect(kPressSound);
    // Both levels lead to the last one; from there, next plays it again.
    music().runScene(GamePlaySceneLevel4::createScene());
}

void DressUpLevel::pressTick() {
    eng::Log::write(eng::LogPriority::Debug, kTag, "done");
    music().playEffect(kPressSound);
    doneEnabled_ = false;
    gridFunOut();
    sceneTimeline_->gotoFrameAndPause(0);
    tickButton_->stopAllActions();
    tickButton_->setVisible(false);
    tickButton_->setScale(0);
    touchParticle_->stopSystem();
    runAction(eng::Sequence::create({
        eng::DelayTime::create(0.5),
        eng::CallFunc::create([this] {
            music().playEffect("sounds/completion.mp3");
            burstParticle_->resetSystem();
        }),
        eng::DelayTime::create(1),
        eng::CallFunc::create([this] { levelComplete(); }),
    }));
}

void DressUpLevel::levelComplete() {
    music().playEffect("sounds/star-particles-2.mp3");
    if (auto overlay = LevelUp::createLevelUp(nullptr, this, config_.level)) {
        addChild(overlay, 20);
        overlay->showLevel();
        if (config_.lastLevel) overlay->returncapture();
    }
    burstParticle_->resetSystem();
    // The overlay's own buttons lead on from here.
    nextButton_->setScale(0);
    homeButton_->setScale(0);
    music().hideSoundBtn();
    cameraButton_->setScale(0);
}

void DressUpLevel::startCapture() {
    std::vector<eng::Node*> controls(categoryButtons_.begin(), categoryButtons_.end());
    controls.insert(controls.end(), {gridPanel_, categoryBar_, homeButton_, cameraButton_});
    camera_capture::start(music(), this, controls,
                          [this](bool ok, const std::string& path) { onScreenShot(ok, path); });
    // Unlike the other levels, these take touches again while the picture is being taken; only
    // the controls stay away from it.
    openTouchGate();
    nextButton_->setVisible(false);
}

void DressUpLevel::onScreenShot(bool, const std::string&) {
    openTouchGate();
    for (eng::Node* button : categoryButtons_)
        if (button) button->setVisible(true);
    if (gridPanel_) gridPanel_->setVisible(false);
    for (eng::Node* control : {categoryBar_, homeButton_, cameraButton_, nextButton_})
        if (control) control->setVisible(true);
    music().showSoundBtn();
}

}  // namespace game
