/*
 * Drives the main menu through its intro, first-run notice, popups, title, touch trail and exit to
 * level selection, using simulated touches and stepped time. Each test opens the menu with the
 * notice acknowledged or not, acts on it, and reads the result through the probe, the key store
 * and the recorded sounds and links. Opening a popup makes the menu busy; for the privacy and
 * more-apps layers, a poll of a stored key ends that state, so those tests wait up to two seconds
 * after the key turns true.
 */
#include "scenes/main_menu.hpp"

#include "engine/particles/particle_system.hpp"
#include "engine/scene/web_view.hpp"
#include "frame/game_settings.hpp"
#include "frame/touch_gate.hpp"
#include "promotion/exit_menu.hpp"
#include "promotion/game_play.hpp"
#include "scenes/game_play_scence_selection.hpp"
#include "scenes/tindle_policy.hpp"
#include "support/game_fixture.hpp"
#include "support/main_menu_probe.hpp"
#include "support/more_games_probe.hpp"

namespace {

using game::MainMenu;

// Shared base of the plain and the parameterised menu tests. The menu_ pointer does not own the
// menu: it is valid only while that scene lives, so call open or openIdle before popup or probe.
class MainMenuTest : public testing_support::GameTest {
protected:
    // Stores the key before the scene is created, because the menu decides on entry whether to
    // build the notice. Despite its name, a true "cookiesShow" means the notice was acknowledged
    // and stays away.
    MainMenu* open(bool cookiesAcknowledged) {
        store().setBool("cookiesShow", cookiesAcknowledged);
        start(MainMenu::createScene());
        menu_ = layer<MainMenu>();
        EXPECT_TRUE(menu_);
        return menu_;
    }
    // Past the intro: every button in place, the title touchable.
    MainMenu* openIdle(bool cookiesAcknowledged = true) {
        open(cookiesAcknowledged);
        // The title becomes touchable between 2.8 and 3.0 s, the last step of the intro, so a
        // shorter wait would make title taps fail.
        wait(3.0);
        return menu_;
    }
    // Searches the menu's direct children and returns null when no popup is attached. A closed
    // popup can still be found, with its panel hidden, so a result does not mean that it is
    // showing.
    game::tindlePolicy* popup() const {
        for (const auto& child : menu_->getChildren())
            if (auto* p = dynamic_cast<game::tindlePolicy*>(child.get())) return p;
        return nullptr;
    }
    MainMenu::Probe probe() const { return {*menu_}; }
    int effects(const std::string& path) const { return audioCalls("playEffect", path); }
    size_t urlsOpened() const { return eng::Platform::instance().urlsOpened().size(); }

    MainMenu* menu_ = nullptr;
};

TEST_F(MainMenuTest, EntryStartsMusicSoundButtonAndExitDialog) {
    open(true);
    EXPECT_EQ(audioCalls("playMusic", "bg.mp3"), 1);
    ASSERT_TRUE(menu_->music().soundButton());
    EXPECT_EQ(menu_->music().soundButton()->getPosition(), eng::Vec2(650, 40));
    ASSERT_TRUE(menu_->exitDialog());
    EXPECT_EQ(menu_->exitDialog()->getParent(), menu_);
    EXPECT_EQ(menu_->exitDialog()->getLocalZOrder(), 30);
    EXPECT_EQ(menu_->exitDialog()->getGlobalZOrder(), 16);
    EXPECT_EQ(probe().touchTrail()->getParent(), menu_);
    EXPECT_FALSE(probe().touchTrail()->isEmitting());
    EXPECT_FALSE(probe().playParticles()->isEmitting());
    EXPECT_TRUE(store().getBool("dDone", false));
    // The default is the opposite of the expected value, so a key that was never written fails the
    // check.
    EXPECT_FALSE(store().getBool("internetoff", true));
    EXPECT_EQ(probe().characterBreathing(1)->getCurrentAnimation(), "breathing");
    EXPECT_EQ(probe().characterBreathing(2)->getCurrentAnimation(), "breathing");
    EXPECT_EQ(errorsText(), "");
}

TEST_F(MainMenuTest, IntroBringsTheButtonsInOnSchedule) {
    open(true);
    EXPECT_FALSE(probe().playTimeline()->isPlaying());
    // The waits add up: checks at 0.4 and 0.6 s bracket the welcome sound, and the one at 1.0 s
    // finds the incoming animations started.
    wait(0.4);
    EXPECT_EQ(effects("sounds/welcome.mp3"), 0);
    wait(0.2);
    EXPECT_EQ(effects("sounds/welcome.mp3"), 1);
    EXPECT_EQ(probe().playTimeline()->getCurrentAnimation(), "");
    wait(0.4);  // 1.0 s
    for (auto* t : {probe().playTimeline(), probe().moreFunTimeline(), probe().titleTimeline()})
        EXPECT_EQ(t->getCurrentAnimation(), "inComing") << t->getFile();
    EXPECT_EQ(probe().menuTimeline()->getCurrentAnimation(), "mainAni");
    EXPECT_FALSE(probe().isTitleReady());
    wait(1.8);  // 2.8 s
    EXPECT_FALSE(probe().isTitleReady());
    wait(0.2);  // 3.0 s
    for (auto* t : {probe().playTimeline(), probe().moreFunTimeline(), probe().titleTimeline()})
        EXPECT_EQ(t->getCurrentAnimation(), "ani") << t->getFile();
    EXPECT_TRUE(probe().isTitleReady());
    EXPECT_EQ(errorsText(), "");
}

TEST_F(MainMenuTest, CharactersTakeTurnsWithTheirGestures) {
    open(true);
    wait(1.1);
    EXPECT_EQ(probe().characterGesture(1)->getCurrentAnimation(), "ani1");
    EXPECT_EQ(probe().characterGesture(2)->getCurrentAnimation(), "ani2");
    // This lands at 4.433 s, a tenth of a second after the swap due at 1 + 3.333 s.
    wait(3.333);
    EXPECT_EQ(probe().characterGesture(1)->getCurrentAnimation(), "ani2");
    EXPECT_EQ(probe().characterGesture(2)->getCurrentAnimation(), "ani1");
    // The loop comes round again after 1 + 3.333 + 2.333 s.
    wait(2.333 + 1.0);
    // The clock is now at 7.766 s: the loop restarted at 6.666 s and its opening second has passed
    // again, so the first pairing is back.
    EXPECT_EQ(probe().characterGesture(1)->getCurrentAnimation(), "ani1");
    EXPECT_EQ(probe().characterBreathing(1)->getCurrentAnimation(), "breathing");
    EXPECT_EQ(errorsText(), "");
}

TEST_F(MainMenuTest, FirstRunNoticeHoldsMoreFunAndPrivacyUntilASecondAfterOk) {
    openIdle(false);
    ASSERT_TRUE(probe().cookieBanner());
    EXPECT_TRUE(probe().cookieBanner()->isShown());
    EXPECT_FALSE(probe().isPrivacyEnabled());
    EXPECT_FALSE(probe().isMoreFunEnabled());
    // The notice holds back only some buttons; Play stays usable throughout.
    EXPECT_TRUE(probe().isPlayEnabled());

    tap("privacybtn");
    EXPECT_FALSE(popup());

    tap("cookiesOk");
    EXPECT_FALSE(probe().cookieBanner()->isVisible());
    EXPECT_FALSE(probe().cookieOk()->isVisible());
    EXPECT_TRUE(store().getBool("cookiesShow", false));
    EXPECT_FALSE(popup()) << "OK is not the banner";
    tap("privacybtn");
    EXPECT_FALSE(popup()) << "privacy waits a second after OK";

    // Completes the second after OK. The privacy tap just before it came too early and was
    // dropped, not queued, so the popup needs a new tap.
    wait(1.0);
    EXPECT_TRUE(probe().isPrivacyEnabled());
    EXPECT_TRUE(probe().isMoreFunEnabled());
    // Where the banner was, nothing reacts any more.
    tap(eng::Vec2(300, 40));
    EXPECT_FALSE(popup());
    EXPECT_FALSE(probe().isMenuBusy());
    tap("privacybtn");
    EXPECT_TRUE(popup());
    EXPECT_EQ(errorsText(), "");
}

TEST_F(MainMenuTest, AcknowledgedNoticeNeverShowsAgain) {
    openIdle(true);
    EXPECT_FALSE(probe().cookieBanner());
    EXPECT_FALSE(find("cookiesBg"));
    EXPECT_TRUE(probe().isPrivacyEnabled());
    EXPECT_TRUE(probe().isMoreFunEnabled());
    EXPECT_FALSE(probe().isCookieOkEnabled());
    EXPECT_FALSE(probe().isCookieBannerEnabled());
    EXPECT_EQ(errorsText(), "");
}

TEST_F(MainMenuTest, TheBannerOpensThePrivacyPopupAndAcknowledgesTheNotice) {
    openIdle(false);
    // A point on the banner away from its OK button. Both acknowledge the notice, but only the
    // banner also opens the popup.
    tap(eng::Vec2(300, 40));
    ASSERT_TRUE(popup());
    EXPECT_EQ(popup()->getLocalZOrder(), 3);
    EXPECT_TRUE(popup()->pageView());
    EXPECT_TRUE(store().getBool("cookiesShow", false));
    EXPECT_FALSE(probe().cookieBanner()->isVisible());
    EXPECT_TRUE(probe().isMenuBusy());
    // Opening the popup stores false here; the default of true would expose a missing write.
    EXPECT_FALSE(store().getBool("touchState", true));
    EXPECT_FALSE(probe().isPlayEnabled());
    EXPECT_EQ(effects("sounds/selection.mp3"), 1);
    EXPECT_EQ(errorsText(), "");
}

TEST_F(MainMenuTest, PrivacyPopupBlocksTheMenuUntilItIsClosed) {
    openIdle(true);
    store().setBool("privacyload", true);  // left by an earlier popup
    tap("privacybtn");
    ASSERT_TRUE(popup());
    ASSERT_TRUE(popup()->pageView()) << "the button always asks for a fresh page";
    EXPECT_EQ(popup()->pageView()->getURL(), game::GameSettings::instance().privacyUrl);
    EXPECT_TRUE(probe().isMenuBusy());
    EXPECT_FALSE(store().getBool("touchState", true));

    // Longer than one 2 s poll. Had the stale true key survived the tap, the menu would have
    // resumed by now, so the busy check below also shows that the tap cleared it.
    wait(3.0);
    tap("playBtn");
    tap("rateusbtn");
    EXPECT_EQ(layer<MainMenu>(), menu_);
    EXPECT_FALSE(eng::Director::instance().isInTransition());
    EXPECT_EQ(probe().rateTimeline()->getCurrentAnimation(), "");
    EXPECT_TRUE(probe().isMenuBusy());

    tap("policyClose");
    EXPECT_TRUE(store().getBool("privacyload", false));
    // Closing hides the panel and drops the page, but the popup object stays a child of the menu,
    // which is why popup() can still be dereferenced.
    EXPECT_FALSE(popup()->panel()->isVisible());
    EXPECT_FALSE(popup()->pageView());
    EXPECT_FALSE(find("policyPage"));
    wait(2.0);
    EXPECT_FALSE(probe().isMenuBusy());
    EXPECT_TRUE(store().getBool("touchState", false));
    EXPECT_TRUE(probe().isPlayEnabled());
    EXPECT_TRUE(probe().isPrivacyEnabled());
    EXPECT_TRUE(probe().isMoreFunEnabled());
    EXPECT_EQ(errorsText(), "");
}

// Both polls resume the menu at most 2 s after their key turns true.
struct Poll {
    // Stored key whose change to true lets the menu resume.
    const char* key;
    bool privacy;  // privacyload(), else morefunload()
};

class MainMenuPollTest : public MainMenuTest, public ::testing::WithParamInterface<Poll> {};

TEST_P(MainMenuPollTest, ResumesWithinTwoSecondsOfTheKey) {
    openIdle(true);
    // Cleared before the poll starts, since a value left true would end the wait at once.
    store().setBool(GetParam().key, false);
    if (GetParam().privacy) {
        menu_->privacyload();
    } else {
        menu_->morefunload();
    }
    EXPECT_TRUE(probe().isMenuBusy());
    // Spans at least two polls, so a menu that resumed after a fixed time instead of on the key
    // would be caught.
    wait(5.0);
    EXPECT_TRUE(probe().isMenuBusy());
    store().setBool(GetParam().key, true);
    wait(2.0);
    EXPECT_FALSE(probe().isMenuBusy());
    EXPECT_TRUE(store().getBool("touchState", false));
    EXPECT_TRUE(probe().isPlayEnabled());
    EXPECT_EQ(errorsText(), "");
}

INSTANTIATE_TEST_SUITE_P(Keys, MainMenuPollTest,
                         ::testing::Values(Poll{"privacyload", true}, Poll{"MoreAppClick", false}),
                         [](const auto& info) { return std::string(info.param.key); });

TEST_F(MainMenuTest, MoreFunOpensTheMoreAppsLayerAndTheMenuResumesAfterItCloses) {
    openIdle(true);
    tap("moreFun");
    EXPECT_FALSE(probe().isPlayEnabled());
    EXPECT_FALSE(store().getBool("MoreAppClick", true));
    // Stays null if no child is the more-apps layer, and the assertion after the loop stops the
    // test before it is used.
    game::GamePlay* more = nullptr;
    for (const auto& child : menu_->getChildren())
        if (auto* g = dynamic_cast<game::GamePlay*>(child.get())) more = g;
    ASSERT_TRUE(more);
    EXPECT_EQ(more->getLocalZOrder(), 31);
    wait(1.0);
    ASSERT_TRUE(game::GamePlay::Probe{*more}.closeButton());
    tap(eng::worldCentre(*game::GamePlay::Probe{*more}.closeButton()));
    EXPECT_TRUE(store().getBool("MoreAppClick", false));
    // The poll may need its full 2 s after the key turns true; the extra tenth is margin.
    wait(2.1);
    EXPECT_TRUE(probe().isPlayEnabled());
    EXPECT_FALSE(probe().isMenuBusy());
    EXPECT_EQ(errorsText(), "");
}

TEST_F(MainMenuTest, TitleAnswersOnceInTwoSeconds) {
    openIdle(true);
    tap("title");
    // The intro has already played "sounds/welcome.mp3" once. The title uses the different path
    // "welcome.mp3", and the count of one relies on the two being told apart.
    EXPECT_EQ(effects("welcome.mp3"), 1);
    EXPECT_EQ(probe().titleTimeline()->getCurrentAnimation(), "touchani");
    wait(1.0);
    tap("title");
    EXPECT_EQ(effects("welcome.mp3"), 1);
    wait(1.0);
    // Two seconds after the first tap but only one after the refused tap: a refused tap must not
    // start the wait afresh.
    tap("title");
    EXPECT_EQ(effects("welcome.mp3"), 2);
    EXPECT_EQ(errorsText(), "");
}

TEST_F(MainMenuTest, TheMenuHeedsItsBusyFlagAndNotTheGate) {
    openIdle(true);
    game::touch_gate::close();
    EXPECT_EQ(menu_->refusal(), game::TouchRefusal::None);
    tap("title");
    EXPECT_EQ(effects("welcome.mp3"), 1);
    wait(2.0);
    // The title has to be ready again here, or the silence after the next tap could come from its
    // own two-second wait instead of the busy flag.
    ASSERT_TRUE(probe().isTitleReady());
    game::touch_gate::open();
    // Waiting for the more-apps layer to say it has closed.
    store().setBool("MoreAppClick", false);
    menu_->morefunload();
    EXPECT_EQ(menu_->refusal(), game::TouchRefusal::ScreenBusy);
    tap("title");
    EXPECT_EQ(effects("welcome.mp3"), 1);
    // A refused tap leaves the title ready, so it does not use up the title's answer.
    EXPECT_TRUE(probe().isTitleReady());
    EXPECT_EQ(errorsText(), "");
}

// One reply in the rating popup: the node to tap under "rateusRoot", and whether it opens the
// store page.
struct RateAnswer {
    const char* node;
    bool opensStore;
};

class MainMenuRateTest : public MainMenuTest, public ::testing::WithParamInterface<RateAnswer> {};

TEST_P(MainMenuRateTest, AnswerClosesThePopupAndGoesQuiet) {
    openIdle(true);
    const std::string answer = std::string("rateusRoot/") + GetParam().node;
    tap("rateusbtn");
    EXPECT_EQ(probe().rateTimeline()->getCurrentAnimation(), "rateusShow");
    EXPECT_TRUE(probe().isMenuBusy());
    EXPECT_FALSE(probe().isPlayEnabled());
    // Lets the popup finish coming in; the menu is busy until then, and both answers work
    // afterwards.
    wait(0.5);
    EXPECT_FALSE(probe().isMenuBusy());
    EXPECT_TRUE(probe().isRateYesEnabled());
    EXPECT_TRUE(probe().isRateNoEnabled());

    // Taken while the popup is in place, so that the same screen point can be tapped again once
    // the popup has gone.
    const eng::Vec2 where = centreOf(answer);
    tap(where);
    EXPECT_EQ(probe().rateTimeline()->getCurrentAnimation(), "rateusout");
    EXPECT_TRUE(probe().isMenuBusy());
    EXPECT_FALSE(probe().isRateYesEnabled());
    EXPECT_FALSE(probe().isRateNoEnabled());
    // An assertion rather than an expectation, because the first entry is indexed below and must
    // exist.
    ASSERT_EQ(urlsOpened(), GetParam().opensStore ? 1u : 0u);
    if (GetParam().opensStore) {
        EXPECT_EQ(eng::Platform::instance().urlsOpened()[0].url,
                  "market://details?id=com.brambleton.hazelgrove");
    }
    wait(0.5);
    EXPECT_FALSE(probe().isMenuBusy());
    EXPECT_TRUE(probe().isPlayEnabled());

    // Until the popup is opened again, the answers' places are dead.
    tap(where);
    // A revived answer would show up in the link count, and the animation name must still be that
    // of the way out.
    EXPECT_EQ(probe().rateTimeline()->getCurrentAnimation(), "rateusout");
    EXPECT_EQ(urlsOpened(), GetParam().opensStore ? 1u : 0u);
    EXPECT_EQ(errorsText(), "");
}

INSTANTIATE_TEST_SUITE_P(Answers, MainMenuRateTest,
                         ::testing::Values(RateAnswer{"yes", true}, RateAnswer{"no", false}),
                         [](const auto& info) { return std::string(info.param.node); });

TEST_F(MainMenuTest, TheTrailRestartsFollowsAndStops) {
    openIdle(true);
    auto* trail = probe().touchTrail();
    // One press both moves the trail to the finger and starts it; the move then drags it along,
    // and the release stops it.
    down(eng::Vec2(300, 420));
    EXPECT_EQ(trail->getPosition(), eng::Vec2(300, 420));
    EXPECT_TRUE(trail->isEmitting());
    move(eng::Vec2(340, 440));
    EXPECT_EQ(trail->getPosition(), eng::Vec2(340, 440));
    up(eng::Vec2(340, 440));
    EXPECT_FALSE(trail->isEmitting());
    EXPECT_EQ(errorsText(), "");
}

TEST_F(MainMenuTest, PlayLeavesForLevelSelectionAfterOneAndAHalfSeconds) {
    openIdle(false);  // Play does not wait for the notice
    tap("playBtn");
    // The press removes the listeners at once, so no second touch can start another exit during
    // the delay.
    EXPECT_EQ(eng::EventDispatcher::instance().listenerCount(), 0u);
    EXPECT_EQ(probe().playTimeline()->getCurrentAnimation(), "outGoing");
    EXPECT_TRUE(probe().playParticles()->isEmitting());
    EXPECT_FALSE(store().getBool("firstLoad", true));
    EXPECT_EQ(effects("sounds/selection.mp3"), 1);
    // The checks at 1.4 and 1.6 s bracket the 1.5 s delay: first the menu is still running, then
    // the transition has begun with a second selection sound.
    wait(1.4);
    EXPECT_EQ(layer<MainMenu>(), menu_);
    EXPECT_FALSE(eng::Director::instance().isInTransition());
    wait(0.2);
    EXPECT_TRUE(eng::Director::instance().isInTransition());
    EXPECT_EQ(effects("sounds/selection.mp3"), 2);
    // Gives the transition time to finish. The menu_ pointer is not used after this, as its scene
    // has been replaced.
    wait(0.5);
    EXPECT_TRUE(layer<game::GamePlayScenceSelection>());
    EXPECT_EQ(errorsText(), "");
}

}  // namespace
