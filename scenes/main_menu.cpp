#include "scenes/main_menu.hpp"

#include "engine/actions/after.hpp"
#include "engine/actions/composite_actions.hpp"
#include "engine/actions/instant_actions.hpp"
#include "engine/input/event_dispatcher.hpp"
#include "engine/particles/particle_system.hpp"
#include "engine/platform/platform.hpp"
#include "engine/scene/sprite.hpp"
#include "frame/content_files.hpp"
#include "frame/game_settings.hpp"
#include "frame/node_names.hpp"
#include "frame/parental_gate.hpp"
#include "frame/scene_file.hpp"
#include "frame/scene_router.hpp"
#include "frame/screen_layout.hpp"
#include "frame/sound_paths.hpp"
#include "frame/stored_flag_poll.hpp"
#include "frame/stored_keys.hpp"
#include "frame/touch_gate.hpp"
#include "promotion/ad_bridge.hpp"
#include "promotion/exit_menu.hpp"
#include "promotion/game_play.hpp"
#include "promotion/promotion.hpp"
#include "scenes/tindle_policy.hpp"

namespace game {

namespace {
using eng::call;
using eng::delay;
}  // namespace

std::shared_ptr<eng::Scene> MainMenu::createScene() {
    return createPlainScene<MainMenu>();
}

std::shared_ptr<MainMenu> MainMenu::create() {
    return eng::Node::make<MainMenu>();
}

bool MainMenu::buildContent() {
    setName(nodes::main_menu::kLayer);
    // The first menu of each run asks for the more-apps feed again; later ones leave it be.
    if (!read(keys::kFirstMenuDone)) {
        write(keys::kFirstMenuDone, true);
        Promotion::getInstance()->callforMoreApps();
    }
    Root::getInstance()->showAds(1);
    addPlainCover();

    menuBusy_ = false;
    titleReady_ = false;
    write(keys::kInternetOff, false);
    privacyEnabled_ = false;
    moreFunEnabled_ = false;
    playEnabled_ = true;
    cookieBannerEnabled_ = false;
    if (read(keys::kCookiesAccepted)) {
        moreFunEnabled_ = true;
        playEnabled_ = true;
        privacyEnabled_ = true;
    } else {
        // Until it is acknowledged the notice covers the bottom of the screen, and the buttons
        // that lead away from the game wait for it.
        auto banner = eng::Sprite::create(pictures::kCookieNotice);
        banner->setName(nodes::main_menu::kCookieNotice);
        banner->setPosition(kScreenCentre.x, 41.45f);
        addChild(banner, z::kMenuPopup);
        cookieBanner_ = banner.get();
        auto ok = eng::Sprite::create(pictures::kCookieOk);
        ok->setName(nodes::main_menu::kCookieOk);
        ok->setPosition(891.96f, 74.31f);
        addChild(ok, z::kMenuPopupTop);
        cookieOk_ = ok.get();
        cookieOkEnabled_ = true;
        cookieBannerEnabled_ = true;
        // Until acknowledged, what the notice covers (the sound button among it) hears nothing.
        for (eng::Node* part : {cookieBanner_, cookieOk_}) {
            part->setTouchCover(TouchCover::Area);
            listenOnCover(part, [this](eng::Vec2 p) { return touchCookieNotice(p); });
        }
    }

    touchTrail_ = eng::ParticleSystem::create(particles::kTouchTrail);
    touchTrail_->setName(nodes::main_menu::kTouchTrail);

    loadMenuScene();
    loadRatePopup();
    rateNoEnabled_ = false;
    rateYesEnabled_ = false;
    return true;
}

void MainMenu::loadMenuScene() {
    SceneFile menu = loadSceneFile(scene_files::kMainMenu);
    addChild(menu.root, z::kSceneContent);
    menuRoot_ = menu.root.get();
    menuTimeline_ = menu.timeline;

    playButton_ = fileNode(menuRoot_, nodes::main_menu::kPlay, scene_files::kMainMenu);
    playTimeline_ = runTimeline(playButton_, scene_files::kMainPlayButton);
    playParticles_ = dynamic_cast<eng::ParticleSystem*>(
        fileNode(menuRoot_, nodes::main_menu::kPlayParticle, scene_files::kMainMenu));
    if (playParticles_) playParticles_->stopSystem();
    moreFunButton_ = fileNode(menuRoot_, nodes::main_menu::kMoreFun, scene_files::kMainMenu);
    moreFunTimeline_ = runTimeline(moreFunButton_, scene_files::kMainMoreFun);
    privacyButton_ = fileNode(menuRoot_, nodes::main_menu::kPrivacy, scene_files::kMainMenu);

    for (int i = 1; i <= 2; ++i) {
        const size_t k = size_t(i - 1);
        characters_[k] =
            fileNode(menuRoot_, nodes::main_menu::kCharacters.at(i), scene_files::kMainMenu);
        animateFriend(characters_[k], scene_files::kMainCharacters.at(i), charGesture_[k],
                      charBreathing_[k]);
    }

    butterfly_ = fileNode(menuRoot_, nodes::main_menu::kButterfly, scene_files::kMainMenu);
    // Frames 1 to 100, over and over.
    music().playAnimation(butterfly_, pictures::kButterfly.last + 1, pictures::kButterfly.prefix,
                          0.09f, uint32_t(-1), false);

    title_ = fileNode(menuRoot_, nodes::main_menu::kTitle, scene_files::kMainMenu);
    titleTimeline_ = runTimeline(title_, scene_files::kMainTitle);
    rateButton_ = fileNode(menuRoot_, nodes::main_menu::kRateUs, scene_files::kMainMenu);
}

void MainMenu::loadRatePopup() {
    // Paused on its first frame the popup waits out of sight until "rateusShow" plays.
    SceneFile popup = addCentredSceneFile(*this, scene_files::kRatePopup, z::kMenuPopup);
    ratePopup_ = popup.root.get();
    rateTimeline_ = popup.timeline;
    rateYes_ = fileNode(ratePopup_, nodes::rate_popup::kYes, scene_files::kRatePopup);
    rateNo_ = fileNode(ratePopup_, nodes::rate_popup::kNo, scene_files::kRatePopup);
    listenOnCover(ratePopup_, [this](eng::Vec2 p) { return touchRatePopup(p); });
}

void MainMenu::onEnter() {
    music().playbackGroundMusic(sounds::kMusic);
    music().addSoundButton(650, 40, this);
    touchTrail_->setPosition(kScreenCentre);
    addChild(touchTrail_, z::kTouchTrail);
    touchTrail_->stopSystem();
    auto dialog = exitMenu::createExitMenu(nullptr, this);
    if (dialog) {
        addChild(dialog, z::kExitDialog);
        exitDialog_ = dialog.get();
    }
    SceneFrame::onEnter();
}

void MainMenu::startEntrySequence() {
    auto gesture = [this](int who, const char* animation) {
        if (characters_[size_t(who - 1)]) charGesture_[size_t(who - 1)]->play(animation, false);
    };
    runAction(eng::RepeatForever::create(eng::Sequence::create({
        delay(1.0),
        call([gesture] {
            gesture(1, "ani1");
            gesture(2, "ani2");
        }),
        delay(3.333),
        call([gesture] {
            gesture(2, "ani1");
            gesture(1, "ani2");
        }),
        delay(2.333),
    })));
    runAction(eng::Sequence::create({
        delay(0.5),
        call([this] { music().speak(sounds::kWelcome, *this); }),
        delay(0.4),
        call([this] {
            moreFunTimeline_->play("inComing", false);
            titleTimeline_->play("inComing", false);
            playTimeline_->play("inComing", false);
            menuTimeline_->play("mainAni", true);
        }),
        delay(2.0),
        call([this] {
            playTimeline_->play("ani", true);
            moreFunTimeline_->play("ani", true);
            titleTimeline_->play("ani", true);
            titleReady_ = true;
        }),
    }));
    menuBusy_ = false;
}

TouchRefusal MainMenu::ownRefusal() const {
    return menuBusy_ ? TouchRefusal::ScreenBusy : TouchRefusal::None;
}

bool MainMenu::onTouchBegan(eng::Touch* touch, eng::Event*) {
    const eng::Vec2 p = touchPoint(touch);
    trailTo(p);

    // Every target that matches acts, in this order; only Play ends the handler early.
    // The privacy page leaves the game: the menu changes nothing until a grown-up has let it.
    if (privacyEnabled_ && hits(privacyButton_, p))
        passParentalGate(this, [this] { pressPrivacy(); });
    if (moreFunEnabled_ && hits(moreFunButton_, p)) {
        moreFunEnabled_ = false;
        playEnabled_ = false;
        privacyEnabled_ = false;
        GamePlay::openOver(*this, music());
        morefunload();
    }
    if (playEnabled_ && hits(playButton_, p)) {
        pressPlay();
        return false;
    }
    if (titleReady_ && hits(title_, p)) pressTitle();
    if (hits(rateButton_, p)) openRatePopup();
    return true;
}

void MainMenu::trailTo(eng::Vec2 p) {
    touchTrail_->setPosition(p);
    // Restarts the emitter, which onTouchEnded stops when the finger lifts.
    touchTrail_->resetSystem();
}

bool MainMenu::touchCookieNotice(eng::Vec2 p) {
    trailTo(p);
    if (cookieOkEnabled_ && hits(cookieOk_, p)) acknowledgeCookies();
    // The notice opens the privacy page, and stays until a grown-up has let the page open.
    if (cookieBannerEnabled_ && hits(cookieBanner_, p))
        passParentalGate(this, [this] { readCookieNotice(); });
    return true;
}

void MainMenu::pressPrivacy() {
    music().stopAllEffect();
    menuBusy_ = true;
    touch_gate::close();
    moreFunEnabled_ = false;
    playEnabled_ = false;
    music().playEffect(sounds::kPress);
    // Asks the popup for its page view and arms the poll below.
    write(keys::kPrivacyClosed, false);
    openPrivacyPopup();
}

void MainMenu::readCookieNotice() {
    music().stopAllEffect();
    menuBusy_ = true;
    touch_gate::close();
    moreFunEnabled_ = false;
    playEnabled_ = false;
    cookieBanner_->setVisible(false);
    cookieOk_->setVisible(false);
    cookieOkEnabled_ = false;
    cookieBannerEnabled_ = false;
    music().playEffect(sounds::kPress);
    write(keys::kCookiesAccepted, true);
    openPrivacyPopup();
}

bool MainMenu::touchRatePopup(eng::Vec2 p) {
    trailTo(p);
    // Yes opens the store page: the popup stays as it is until a grown-up has let it.
    if (rateYesEnabled_ && hits(rateYes_, p))
        passParentalGate(this, [this] { closeRatePopup(true); });
    if (rateNoEnabled_ && hits(rateNo_, p)) closeRatePopup(false);
    return true;
}

void MainMenu::onTouchMoved(eng::Touch* touch, eng::Event*) {
    touchTrail_->setPosition(touchPoint(touch));
}

void MainMenu::onTouchEnded(eng::Touch*, eng::Event*) {
    touchTrail_->stopSystem();
}

void MainMenu::acknowledgeCookies() {
    cookieBanner_->setVisible(false);
    cookieOk_->setVisible(false);
    // Stored at once, although the buttons wait another second, so leaving the menu in that second
    // does not bring the notice back.
    write(keys::kCookiesAccepted, true);
    cookieOkEnabled_ = false;
    cookieBannerEnabled_ = false;
    // A second tap of the same finger must not land on what was under the notice at once.
    eng::after(*this, 1.0, [this] {
        moreFunEnabled_ = true;
        playEnabled_ = true;
        privacyEnabled_ = true;
    });
}

void MainMenu::openPrivacyPopup() {
    auto popup = tindlePolicy::createtindlePolicy(nullptr, this);
    if (popup) {
        addChild(popup, z::kMenuPopupTop);
        popup->showpolicyBg();
    }
    privacyEnabled_ = false;
    // Starts the poll that holds the menu locked until the popup's key reads true.
    privacyload();
}

void MainMenu::pressPlay() {
    music().stopAllEffect();
    music().playEffect(sounds::kPress);
    touchTrail_->resetSystem();
    if (playParticles_) playParticles_->resetSystem();
    menuBusy_ = true;
    playTimeline_->play("outGoing", false);
    write(keys::kFirstLoad, false);
    // Level selection's pictures decode while the button's way out plays.
    prefetchFor(Destination::levelSelection());
    // Nothing may reach the menu any more; the button's way out still plays for 1.5 s.
    eng::EventDispatcher::instance().removeAllEventListeners();
    stopAllActions();
    music().stopAllEffect();
    eng::after(*this, 1.5, [this] {
        music().playEffect(sounds::kPress);
        leaveFor(Destination::levelSelection());
    });
}

void MainMenu::pressTitle() {
    titleReady_ = false;
    music().speak(sounds::kWelcomeAgain, *this);
    titleTimeline_->play("touchani", false);
    title_->runAction(eng::Sequence::create({delay(2.0), call([this] { titleReady_ = true; })}));
}

void MainMenu::openRatePopup() {
    rateTimeline_->play("rateusShow", false);
    // Its dim covers the whole menu until it has gone again.
    ratePopup_->setTouchCover(TouchCover::Screen);
    // Locked for the half second in which the popup comes in; after that Yes and No take touches,
    // while Play stays off until the popup is closed.
    menuBusy_ = true;
    playEnabled_ = false;
    eng::after(*this, 0.5, [this] {
        menuBusy_ = false;
        rateNoEnabled_ = true;
        rateYesEnabled_ = true;
    });
}

void MainMenu::closeRatePopup(bool rated) {
    // The store may fail to open; the menu carries on either way.
    if (rated) eng::Platform::instance().openURL(GameSettings::instance().storeLink);
    rateTimeline_->play("rateusout", false);
    menuBusy_ = true;
    rateYesEnabled_ = false;
    rateNoEnabled_ = false;
    eng::after(*this, 0.5, [this] {
        ratePopup_->setTouchCover(TouchCover::None);
        playEnabled_ = true;
        menuBusy_ = false;
    });
}

void MainMenu::privacyload() {
    resumeWhenStored(keys::kPrivacyClosed);
}

void MainMenu::morefunload() {
    resumeWhenStored(keys::kMoreAppsClosed);
}

// The menu stays busy for as long as the popup is found open.
void MainMenu::resumeWhenStored(const StoredKey<bool>& closed) {
    pollUntilStored(
        *this, closed,
        [this] {
            menuBusy_ = false;
            touch_gate::open();
            moreFunEnabled_ = true;
            playEnabled_ = true;
            privacyEnabled_ = true;
        },
        [this] { menuBusy_ = true; });
}

}  // namespace game
