#include "scenes/game_play_scence_selection.hpp"

#include "app/scene_file.hpp"
#include "app/scene_router.hpp"
#include "app/screen_layout.hpp"
#include "app/touch_gate.hpp"
#include "engine/actions/composite_actions.hpp"
#include "engine/actions/instant_actions.hpp"
#include "engine/base/log.hpp"
#include "engine/input/event_dispatcher.hpp"
#include "engine/particles/particle_system.hpp"
#include "engine/scene/sprite.hpp"
#include "promotion/exit_menu.hpp"

namespace game {

namespace {
constexpr const char* kTag = "selection";
constexpr const char* kPressSound = "sounds/selection.mp3";
}  // namespace

std::shared_ptr<eng::Scene> GamePlayScenceSelection::createScene() {
    return createPhysicsScene<GamePlayScenceSelection>();
}

std::shared_ptr<GamePlayScenceSelection> GamePlayScenceSelection::create(eng::PhysicsWorld* world) {
    return eng::Node::make<GamePlayScenceSelection>(world);
}

bool GamePlayScenceSelection::init(eng::PhysicsWorld* world) {
    selectionBusy_ = false;
    return initFrame(Form::WithPhysics, world);
}

bool GamePlayScenceSelection::buildContent() {
    setName("selectionLayer");
    // Nothing reacts until the entry sequence has brought the buttons in.
    selectionBusy_ = true;
    addStretchedCover();

    SceneFile selection = addCentredSceneFile(*this, "Selection.csb", z::kSceneContent);
    root_ = selection.root.get();
    selectionTimeline_ = selection.timeline;

    buttons_ = root_->getChildByName("btns");
    buttonsTimeline_ = runTimeline(buttons_, "selectionBtns.csb");

    butterfly_ = root_->getChildByName("butterFly");
    music().playAnimation(butterfly_, 101, "butterfly/", 0.09f, uint32_t(-1), false);

    for (int i = 1; i <= 4; ++i) {
        eng::Node* character = root_->getChildByName("char" + std::to_string(i));
        characters_[i - 1] = character;
        animateFriend(character, "selec_Char" + std::to_string(i) + ".csb", charGesture_[i - 1],
                      charBreathing_[i - 1]);
    }

    for (int i = 1; i <= 4; ++i)
        levelButtons_[i - 1] =
            buttons_ ? buttons_->getChildByName("btn" + std::to_string(i)) : nullptr;

    LoadButton();
    return true;
}

void GamePlayScenceSelection::LoadButton() {
    auto moreGames = eng::Sprite::create("moreGames.png");
    moreGames->setName("moreGames");
    moreGames->setPosition(330, 40);
    addChild(moreGames, z::kButton);
    moreGamesButton_ = moreGames.get();

    auto home = eng::Sprite::create("home.png");
    home->setName("home");
    // The row's buttons are 64 points wide: home sits a little left of its 60-point slot so that
    // it neither overlaps the sound button nor touches the more-games button.
    home->setPosition(395, 40);
    addChild(home, z::kButton);
    homeButton_ = home.get();

    music().addSoundButton(460, 40, this);

    auto trail = eng::ParticleSystem::create("particles/tinyExp.plist");
    trail->setName("touchTrail");
    trail->setPosition(kScreenCentre);
    addChild(trail, z::kTouchTrail);
    trail->stopSystem();
    touchTrail_ = trail.get();
}

void GamePlayScenceSelection::startEntrySequence() {
    music().playEffect("sounds/start.mp3");
    runAction(eng::Sequence::create({
        eng::delay(1.0),
        eng::call([this] {
            if (buttonsTimeline_) buttonsTimeline_->play("incoming", false);
            selectionTimeline_->play("selectionAni", true);
        }),
        eng::delay(2.5),
        eng::call([this] {
            if (buttonsTimeline_) buttonsTimeline_->play("btnsAni", true);
            selectionBusy_ = false;
        }),
    }));
    // The characters take turns in pairs, for as long as the scene is shown.
    auto gesture = [this](int a, int b) {
        return eng::call([this, a, b] {
            charGesture_[a - 1]->play("ani1", false);
            charGesture_[b - 1]->play("ani1", false);
        });
    };
    runAction(eng::RepeatForever::create(eng::Sequence::create(
        {eng::delay(1.0), gesture(1, 3), eng::delay(3.333), gesture(2, 4), eng::delay(2.333)})));
}

void GamePlayScenceSelection::onEnter() {
    promotion_.enter([this] { SceneFrame::onEnter(); });
}

TouchRefusal GamePlayScenceSelection::ownRefusal() const {
    return selectionBusy_ ? TouchRefusal::ScreenBusy : TouchRefusal::None;
}

bool GamePlayScenceSelection::onTouchBegan(eng::Touch* touch, eng::Event*) {
    const eng::Vec2 point = touchPoint(touch);

    if (hits(moreGamesButton_, point)) {
        promotion_.openMoreGames();
    }
    if (hits(homeButton_, point)) goHome();
    for (int i = 1; i <= 4; ++i)
        if (hits(levelButtons_[i - 1], point)) startLevel(i);

    if (touchTrail_) {
        touchTrail_->setPosition(point);
        touchTrail_->resetSystem();
    }
    return true;
}

void GamePlayScenceSelection::onTouchMoved(eng::Touch* touch, eng::Event*) {
    if (touchTrail_) touchTrail_->setPosition(touchPoint(touch));
}

void GamePlayScenceSelection::onTouchEnded(eng::Touch*, eng::Event*) {
    if (touchTrail_) touchTrail_->stopSystem();
}

void GamePlayScenceSelection::goHome() {
    eng::Log::write(eng::LogPriority::Debug, kTag, "home");
    touch_gate::close();
    stopAllActions();
    music().stopAllEffect();
    music().playEffect(kPressSound);
    leaveFor(Destination::mainMenu(), SceneFade::WithInterstitial);
}

void GamePlayScenceSelection::startLevel(int level) {
    eng::Log::printf(eng::LogPriority::Debug, kTag, "level %d", level);
    music().stopAllEffect();
    touch_gate::close();
    music().playEffect(kPressSound);
    leaveFor(Destination::playLevel(level), SceneFade::WithInterstitial);
}

}  // namespace game
