/*
 * Runs the level selection screen: it builds the content from a scene file, plays the buttons in,
 * and turns a touch into a way home, a level or the more-games page. buildContent marks the screen
 * busy and the entry sequence clears the mark; until then ownRefusal answers ScreenBusy. Both ways
 * out close the touch gate before they hand a destination to leaveFor. The node pointers kept here
 * are borrowed from the scene tree, so they are good only while those nodes stay in it.
 */
#include "scenes/game_play_scence_selection.hpp"

#include "engine/actions/composite_actions.hpp"
#include "engine/actions/instant_actions.hpp"
#include "engine/base/log.hpp"
#include "engine/input/event_dispatcher.hpp"
#include "engine/particles/particle_system.hpp"
#include "engine/scene/sprite.hpp"
#include "frame/content_files.hpp"
#include "frame/node_names.hpp"
#include "frame/scene_file.hpp"
#include "frame/scene_router.hpp"
#include "frame/screen_layout.hpp"
#include "frame/sound_paths.hpp"
#include "frame/touch_gate.hpp"
#include "promotion/exit_menu.hpp"

namespace game {

namespace {
constexpr const char* kTag = "selection";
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
    setName(nodes::selection::kLayer);
    // Nothing reacts until the entry sequence has brought the buttons in.
    selectionBusy_ = true;
    addStretchedCover();

    SceneFile selection = addCentredSceneFile(*this, scene_files::kSelection, z::kSceneContent);
    root_ = selection.root.get();
    selectionTimeline_ = selection.timeline;

    buttons_ = fileNode(root_, nodes::selection::kButtons, scene_files::kSelection);
    buttonsTimeline_ = runTimeline(buttons_, scene_files::kSelectionButtons);

    butterfly_ = fileNode(root_, nodes::selection::kButterfly, scene_files::kSelection);
    // Frames 1 to 100, over and over.
    music().playAnimation(butterfly_, pictures::kButterfly.last + 1, pictures::kButterfly.prefix,
                          0.09f, uint32_t(-1), false);

    // Node names count from 1 and the arrays from 0, so character 3 sits in slot 2. The gesture
    // timelines kept here are the ones startEntrySequence plays.
    for (int i = 1; i <= 4; ++i) {
        eng::Node* character =
            fileNode(root_, nodes::selection::kCharacters.at(i), scene_files::kSelection);
        characters_[i - 1] = character;
        animateFriend(character, scene_files::kSelectionCharacters.at(i), charGesture_[i - 1],
                      charBreathing_[i - 1]);
    }

    // The level buttons are looked up under buttons_, not root_, so buttons_ has to be found
    // first.
    for (int i = 1; i <= 4; ++i)
        levelButtons_[i - 1] =
            fileNode(buttons_, nodes::selection::kLevelButtons.at(i), scene_files::kSelection);

    LoadButton();
    return true;
}

void GamePlayScenceSelection::LoadButton() {
    // The local shared pointer ends with this method; addChild is what keeps the sprite alive
    // behind the raw pointer that onTouchBegan tests.
    auto moreGames = eng::Sprite::create(pictures::kMoreGames);
    moreGames->setName(nodes::corner::kMoreGames);
    moreGames->setPosition(330, 40);
    addChild(moreGames, z::kButton);
    moreGamesButton_ = moreGames.get();

    auto home = eng::Sprite::create(pictures::kHome);
    home->setName(nodes::corner::kHome);
    // The row's buttons are 64 points wide: home sits a little left of its 60-point slot so that
    // it neither overlaps the sound button nor touches the more-games button.
    home->setPosition(395, 40);
    addChild(home, z::kButton);
    homeButton_ = home.get();

    music().addSoundButton(460, 40, this);

    auto trail = eng::ParticleSystem::create(particles::kSelectionTrail);
    trail->setName(nodes::selection::kTouchTrail);
    trail->setPosition(kScreenCentre);
    addChild(trail, z::kTouchTrail);
    // Stopped at once, so the trail waits at the screen's centre until onTouchBegan moves it to
    // the finger and restarts it.
    trail->stopSystem();
    touchTrail_ = trail.get();
}

void GamePlayScenceSelection::startEntrySequence() {
    music().playEffect(sounds::kSelectionStart);
    // The buttons start to come in after 1 second, and at 1.0 + 2.5 = 3.5 seconds their idle loop
    // starts and the busy mark goes. The mark is cleared even without a buttons timeline; stopping
    // this sequence early would leave the screen busy.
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
        // a and b are captured by value because the call runs long after gesture() has returned.
        return eng::call([this, a, b] {
            charGesture_[a - 1]->play("ani1", false);
            charGesture_[b - 1]->play("ani1", false);
        });
    };
    // One round lasts 1.0 + 3.333 + 2.333 = 6.666 seconds: characters 1 and 3 move at 1.0, 2 and 4
    // at 4.333, then 1 and 3 again at 7.666.
    runAction(eng::RepeatForever::create(eng::Sequence::create(
        {eng::delay(1.0), gesture(1, 3), eng::delay(3.333), gesture(2, 4), eng::delay(2.333)})));
}

void GamePlayScenceSelection::onEnter() {
    // The base class's entry is handed over as a callback, so the promotion decides when it runs.
    promotion_.enter([this] { SceneFrame::onEnter(); });
}

TouchRefusal GamePlayScenceSelection::ownRefusal() const {
    return selectionBusy_ ? TouchRefusal::ScreenBusy : TouchRefusal::None;
}

bool GamePlayScenceSelection::onTouchBegan(eng::Touch* touch, eng::Event*) {
    const eng::Vec2 point = touchPoint(touch);

    // The tests are independent, with no early return: a point inside two targets would set off
    // both, which is why the buttons must not overlap. The trail starts wherever the finger lands,
    // on a button or not.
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
    // Ends the entry sequence and the endless gesture loop, both of which run as actions on this
    // layer.
    stopAllActions();
    music().stopAllEffect();
    music().playEffect(sounds::kPress);
    leaveFor(Destination::mainMenu());
}

void GamePlayScenceSelection::startLevel(int level) {
    eng::Log::printf(eng::LogPriority::Debug, kTag, "level %d", level);
    // Old effects are stopped before the press sound starts; the other way round the press would
    // be cut off too. Unlike goHome, this leaves the layer's actions running.
    music().stopAllEffect();
    touch_gate::close();
    music().playEffect(sounds::kPress);
    leaveFor(Destination::playLevel(level));
}

}  // namespace game
