#include "completion/level_up.hpp"

#include "completion_fixture.hpp"
#include "engine/particles/particle_system.hpp"
#include "levels/care/game_play_scene_level1.hpp"
#include "scenes/main_menu.hpp"
#include "support/level_up_probe.hpp"

namespace completion_tests {
namespace {

// Node paths for find() and tap(). The part after the slash also ends up in the names of the
// parameterised tests.
constexpr const char* kHome = "levelUpMenu/home";
constexpr const char* kReplay = "levelUpMenu/replay";
constexpr const char* kNext = "levelUpMenu/Text";
constexpr const char* kPress = "sounds/selection.mp3";
// Inside the shade, clear of the board and every button.
const eng::Vec2 kOffButtons{60, 600};

class LevelUpTest : public CompletionTest {
protected:
    // Dereferences the pointer, so a test has to assert that the overlay exists before it probes.
    static game::LevelUp::Probe probe(const game::LevelUp* overlay) { return {*overlay}; }
    // The way a level finishes: the overlay goes on the level at z-order 20 and starts.
    game::LevelUp* finish(int levelNumber, bool lastLevelForm = false) {
        level_ = enterLevel();
        auto overlay = game::LevelUp::createLevelUp(nullptr, level_, levelNumber);
        // ASSERT_TRUE can't be used in a function that returns a value, so a failure is recorded
        // here and null goes back for the caller to assert on.
        EXPECT_TRUE(overlay);
        if (!overlay) return nullptr;
        level_->addChild(overlay, 20);
        overlay->showLevel();
        if (lastLevelForm) overlay->returncapture();
        // A plain pointer is enough for the tests because the level now holds the overlay as its
        // child.
        return overlay.get();
    }
    game::LevelUp* finishAndWait(int levelNumber, bool lastLevelForm = false) {
        auto* overlay = finish(levelNumber, lastLevelForm);
        // Touches are ignored until the reward is over; the extra 0.1 s puts the test just past
        // that moment.
        wait(game::LevelUp::kRewardSeconds + 0.1);
        EXPECT_TRUE(overlay && probe(overlay).isTouchEnabled());
        return overlay;
    }
    bool stillOnLevel() const { return layer<LevelStandIn>() == level_; }

    void SetUp() override {
        CompletionTest::SetUp();
        game::LevelUp::resetCreatedLevels();
    }
    // Set by finish(), or by the test itself when it creates its overlays directly.
    LevelStandIn* level_ = nullptr;
};

TEST_F(LevelUpTest, BuildsThePanelWithEveryPartAndQuietEmitters) {
    auto* overlay = finish(1);
    ASSERT_TRUE(overlay);
    for (const char* name :
         {kHome, kReplay, kNext, "levelUpMenu/popup/Text", "levelUpMenu/popup/Text1",
          "levelUpMenu/heart0", "levelUpMenu/heart1", "levelUpMenu/star"})
        EXPECT_TRUE(find(name)) << name;
    EXPECT_EQ(probe(overlay).ownerLayer(), level_);
    EXPECT_EQ(overlay->getLocalZOrder(), 20);
    eng::Node* panel = probe(overlay).panel();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->getLocalZOrder(), 15);
    EXPECT_FLOAT_EQ(panel->getGlobalZOrder(), 10);
    EXPECT_EQ(panel->getPosition(), (eng::Vec2{480, 320}));
    EXPECT_EQ(panel->getAnchorPoint(), (eng::Vec2{0.5f, 0.5f}));
    EXPECT_FALSE(find("levelUpMenu/popup/Text1")->isVisible());
    EXPECT_TRUE(probe(overlay).nextButton()->isVisible());
    // Buttons a small finger can find.
    for (eng::Node* button : {probe(overlay).homeButton(), probe(overlay).replayButton(),
                              probe(overlay).nextButton()}) {
        EXPECT_GE(button->getContentSize().width, 64);
        EXPECT_GE(button->getContentSize().height, 64);
    }
    EXPECT_TRUE(probe(overlay).touchListener()->isSwallowTouches());
    EXPECT_EQ(game::LevelUp::createdLevels(), std::vector<int>{1});
    EXPECT_EQ(errorsText(), "");
}

// Brackets each event between two checks: the first heart starts between 0.30 and 0.37 s, the
// second between 0.37 and 0.53 s, and the star, the cheer and the touches between 1.43 and 1.53 s.
// The waits add up, so changing one moves every later mark.
TEST_F(LevelUpTest, RewardSequenceRunsOnItsTimes) {
    auto* overlay = finish(2);
    ASSERT_TRUE(overlay);
    for (int i = 0; i < 2; ++i) EXPECT_FALSE(probe(overlay).heart(i)->isEmitting());
    EXPECT_FALSE(probe(overlay).star()->isEmitting());
    frame();
    EXPECT_EQ(effects("sounds/when-sparkles-drop.mp3"), 1);
    EXPECT_EQ(probe(overlay).panelTimeline()->getCurrentAnimation(), "ToyRewardGiven");
    EXPECT_TRUE(probe(overlay).panelTimeline()->isPlaying());

    wait(0.27);  // 0.30 s
    EXPECT_FALSE(probe(overlay).heart(0)->isEmitting());
    wait(0.07);  // 0.37 s
    EXPECT_TRUE(probe(overlay).heart(0)->isEmitting());
    EXPECT_FALSE(probe(overlay).heart(1)->isEmitting());
    wait(0.17);  // 0.53 s
    EXPECT_TRUE(probe(overlay).heart(1)->isEmitting());

    wait(0.9);  // 1.43 s
    EXPECT_FALSE(probe(overlay).star()->isEmitting());
    EXPECT_EQ(effects("sounds/congratulation.mp3"), 0);
    EXPECT_FALSE(probe(overlay).isTouchEnabled());
    wait(0.1);  // 1.53 s
    EXPECT_TRUE(probe(overlay).star()->isEmitting());
    EXPECT_EQ(effects("sounds/congratulation.mp3"), 1);
    EXPECT_EQ(probe(overlay).panelTimeline()->getCurrentAnimation(), "TextAni");
    EXPECT_TRUE(probe(overlay).isTouchEnabled());
    // TextAni loops for as long as the overlay is up.
    wait(3.0);
    EXPECT_TRUE(probe(overlay).panelTimeline()->isPlaying());
    EXPECT_EQ(probe(overlay).panelTimeline()->getCurrentAnimation(), "TextAni");
    // Still one after three more seconds: looping the text animation must not start the reward
    // again.
    EXPECT_EQ(effects("sounds/when-sparkles-drop.mp3"), 1);
    EXPECT_EQ(errorsText(), "");
}

TEST_F(LevelUpTest, IgnoresEveryTouchUntilTheRewardHasArrived) {
    auto* overlay = finish(2);
    ASSERT_TRUE(overlay);
    wait(1.2);
    for (const char* button : {kHome, kReplay, kNext}) tap(button);
    tap(kOffButtons);  // the last press lands at 1.4 s
    // Runs on to about 1.9 s, past the point where touches are enabled, so an early tap that was
    // kept and answered late would show up here.
    wait(0.5);
    EXPECT_TRUE(stillOnLevel());
    EXPECT_EQ(effects(kPress), 0);
    // The panel covers the level: nothing beneath hears a touch, even before the panel answers.
    EXPECT_EQ(level_->touchesHeard, 0);
    EXPECT_EQ(errorsText(), "");
}

TEST_F(LevelUpTest, EveryHandledTouchPlaysTheSelectionSoundEvenOffTheButtons) {
    auto* overlay = finishAndWait(3);
    ASSERT_TRUE(overlay);
    tap(kOffButtons);
    tap(find("levelUpMenu/toy") ? centreOf("levelUpMenu/toy") : eng::Vec2{480, 368});
    EXPECT_EQ(effects(kPress), 2);
    // The leaving tests see their new scene within 0.7 s, so a second is long enough for an
    // unwanted change to appear.
    wait(1.0);
    EXPECT_TRUE(stillOnLevel());
    EXPECT_EQ(errorsText(), "");
}

TEST_F(LevelUpTest, NeverClaimsATouchYetTheLevelBeneathHearsNone) {
    auto* overlay = finishAndWait(1);
    ASSERT_TRUE(overlay);
    // Touch began answers false, but the panel covers the level: only the panel's buttons remain.
    tap(kOffButtons);
    EXPECT_EQ(level_->touchesHeard, 0);
    eng::Touch touch(7, {60, 40});  // the view has y downward
    eng::Event event;
    // Called directly, past the dispatcher, because a tap can't show the return value.
    EXPECT_FALSE(overlay->onTouchBegan(&touch, &event));
    // One sound from the tap and one from the direct call: answering false doesn't mean the touch
    // went unhandled.
    EXPECT_EQ(effects(kPress), 2);
    EXPECT_EQ(errorsText(), "");
}

TEST_F(LevelUpTest, DisablesAndHidesTheMenuItIsGiven) {
    level_ = enterLevel();
    auto menu = eng::Menu::create();
    level_->addChild(menu);
    // finish() passes no menu, so this test creates its own overlay. It never calls showLevel():
    // creation alone must switch the menu off.
    auto overlay = game::LevelUp::createLevelUp(menu.get(), level_, 2);
    ASSERT_TRUE(overlay);
    EXPECT_FALSE(menu->isEnabled());
    EXPECT_FALSE(menu->isVisible());
    EXPECT_EQ(probe(overlay.get()).level(), 2);
    EXPECT_EQ(errorsText(), "");
}

TEST_F(LevelUpTest, LastLevelFormHidesNextAndShowsTheOtherText) {
    auto* overlay = finishAndWait(4, true);
    ASSERT_TRUE(overlay);
    EXPECT_FALSE(find("levelUpMenu/popup/Text")->isVisible());
    EXPECT_TRUE(find("levelUpMenu/popup/Text1")->isVisible());
    EXPECT_FALSE(probe(overlay).nextButton()->isVisible());
    // Where the next button was, a touch is handled (its sound) but leads nowhere.
    tap(eng::worldCentre(*probe(overlay).nextButton()));
    // The sound proves that the tap arrived, so staying on the level isn't merely the result of a
    // lost touch.
    EXPECT_EQ(effects(kPress), 1);
    wait(1.0);
    EXPECT_TRUE(stillOnLevel());
    EXPECT_EQ(errorsText(), "");
}

TEST_F(LevelUpTest, RecordsTheLevelOfEveryOverlayCreated) {
    level_ = enterLevel();
    // Out of numeric order on purpose, so that a sorted list would fail. Creating an overlay is
    // enough to record it; none is started.
    for (int n : {3, 1, 4}) {
        auto overlay = game::LevelUp::createLevelUp(nullptr, level_, n);
        level_->addChild(overlay, 20);
    }
    EXPECT_EQ(game::LevelUp::createdLevels(), (std::vector<int>{3, 1, 4}));
    game::LevelUp::resetCreatedLevels();
    EXPECT_TRUE(game::LevelUp::createdLevels().empty());
}

// Where each button leads: the level's own number for replay, the one after for next, the main
// menu for home.
struct Leave {
    // The level just finished, not the one the button leads to: 2 with the next button expects
    // level 3.
    int level;
    const char* button;
    const char* scene;  // class name of the game layer of the scene it leads to
};

class LevelUpLeaveTest : public LevelUpTest, public ::testing::WithParamInterface<Leave> {};

TEST_P(LevelUpLeaveTest, ButtonChoosesTheScene) {
    const Leave leave = GetParam();
    auto* overlay = finishAndWait(leave.level);
    ASSERT_TRUE(overlay);
    tap(centreOf(leave.button));
    EXPECT_EQ(effects(kPress), 1);
    wait(0.7);
    // Calling front() on an empty list is undefined, so the test has to stop here if the scene has
    // no children.
    ASSERT_FALSE(running()->getChildren().empty());
    EXPECT_EQ(running()->getChildren().front()->className(), leave.scene);
    EXPECT_EQ(errorsText(), "");
}

// Replay on level 1 has its own test below. Next after level 4 has no row; the last-level form
// hides that button.
INSTANTIATE_TEST_SUITE_P(Buttons, LevelUpLeaveTest,
                         ::testing::Values(Leave{2, kReplay, "GamePlaySceneCleaning"},
                                           Leave{1, kNext, "GamePlaySceneCleaning"},
                                           Leave{2, kNext, "GamePlaySceneLevel3"},
                                           Leave{3, kNext, "GamePlaySceneLevel4"},
                                           Leave{4, kReplay, "GamePlaySceneLevel4"},
                                           Leave{1, kHome, "MainMenu"},
                                           Leave{4, kHome, "MainMenu"}),
                         [](const ::testing::TestParamInfo<Leave>& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // path is cut after its slash: level 2 with "levelUpMenu/replay"
                             // becomes "level2_replay". Each pair of level and button must stay
                             // unique, or two tests would share a name.
                             std::string button = info.param.button;
                             return "level" + std::to_string(info.param.level) + "_" +
                                    button.substr(button.find('/') + 1);
                         });

TEST_F(LevelUpTest, ReplayOnTheCareLevelStartsItAgain) {
    auto* overlay = finishAndWait(1);
    ASSERT_TRUE(overlay);
    tap(kReplay);
    wait(0.7);
    EXPECT_TRUE(layer<game::GamePlaySceneLevel1>());
    EXPECT_EQ(errorsText(), "");
}

TEST_F(LevelUpTest, SceneNumbersOutsideTheLevelsDoNothing) {
    level_ = enterLevel();
    // 0 and 5 lie just outside the levels 1 to 4, and 5 is also the number after the last level.
    // The call is static and needs no overlay.
    for (int n : {0, 5, -1}) game::LevelUp::runSceneNumber(n);
    wait(1.0);
    EXPECT_TRUE(stillOnLevel());
    EXPECT_EQ(errorsText(), "");
}

}  // namespace
}  // namespace completion_tests
