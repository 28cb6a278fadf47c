#include "levels/care/game_play_scene_level1.hpp"
#include "scenes/main_menu.hpp"
#include "support/front_fixture.hpp"

namespace select_tests {
namespace {

class SelectionTest : public FrontTest {};

TEST_F(SelectionTest, BuildsItsScreenWithEveryPartNamed) {
    store().setBool("touchState", false);  // as the scene that led here left it
    auto* selection = enterSelection();
    ASSERT_TRUE(selection);
    for (const char* name :
         {"btns/btn1", "btns/btn2", "btns/btn3", "btns/btn4", "char1", "char2", "char3", "char4",
          "butterFly", "moreGames", "home", "soundButton", "touchTrail", "exitMenu", "cover"})
        EXPECT_TRUE(find(name)) << name;
    EXPECT_EQ(find("cover")->getLocalZOrder(), 20);
    EXPECT_FALSE(probe(selection).touchTrail()->isEmitting());
    // The exit dialog built on entry opens the gate the previous scene closed.
    EXPECT_TRUE(gate());
    EXPECT_EQ(selection->exitDialog()->getLocalZOrder(), 30);
    EXPECT_FLOAT_EQ(selection->exitDialog()->getGlobalZOrder(), 16);
    for (int i = 1; i <= 4; ++i) {
        EXPECT_TRUE(probe(selection).characterBreathing(i)->isPlaying()) << i;
        EXPECT_EQ(probe(selection).characterBreathing(i)->getCurrentAnimation(), "breathing");
    }
    EXPECT_EQ(effects("sounds/start.mp3"), 1);
    EXPECT_EQ(errorsText(), "");
}

TEST_F(SelectionTest, EntrySequenceBringsTheButtonsInThenLetsTouchesThrough) {
    auto* selection = enterSelection();
    ASSERT_TRUE(selection);
    wait(0.9);
    EXPECT_FALSE(probe(selection).buttonsTimeline()->isPlaying());
    wait(0.2);
    EXPECT_EQ(probe(selection).buttonsTimeline()->getCurrentAnimation(), "incoming");
    EXPECT_EQ(probe(selection).selectionTimeline()->getCurrentAnimation(), "selectionAni");
    EXPECT_TRUE(probe(selection).isSelectionBusy());

    // Every button is refused until 3.5 s after the transition.
    wait(2.3);
    for (const std::string name : {"btns/btn1", "btns/btn2", "btns/btn3", "btns/btn4", "home"}) {
        finger_.press(centreOf(name));
        finger_.release(centreOf(name));
    }
    EXPECT_EQ(layer<game::GamePlayScenceSelection>(), selection);
    // A refused touch falls through to the big banner, which clicks once for it; a press the
    // selection took would add its own sound.
    EXPECT_EQ(effects("sounds/selection.mp3"), 5);
    EXPECT_FALSE(probe(selection).touchTrail()->isEmitting());
    EXPECT_TRUE(probe(selection).isSelectionBusy());

    wait(0.2);
    EXPECT_EQ(probe(selection).buttonsTimeline()->getCurrentAnimation(), "btnsAni");
    // The buttons are in, but the big banner still covers the scene until it is closed.
    EXPECT_TRUE(probe(selection).isSelectionBusy());
    closeBigBanner();
    EXPECT_FALSE(probe(selection).isSelectionBusy());
    EXPECT_TRUE(probe(selection).buttonsTimeline()->isPlaying());
    EXPECT_EQ(errorsText(), "");
}

// Each point of the bottom row belongs to one button at most: just left of the sound button is
// home's, just right of home is the sound button's.
struct RowCase {
    const char* name;
    eng::Vec2 at;
    bool leavesForTheMenu;
    bool soundStaysOn;
};

class SelectionRowTest : public FrontTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(SelectionRowTest, HomeAndSoundNeverAnswerTheSameTouch) {
    const RowCase& c = GetParam();
    ASSERT_TRUE(enterIdleSelection());
    ASSERT_FALSE(game::SceneFrame::overlaps(find("home"), find("soundButton")));
    tap(c.at);
    EXPECT_EQ(store().getBool("soundState", true), c.soundStaysOn);
    wait(0.6);
    EXPECT_EQ(layer<game::MainMenu>() != nullptr, c.leavesForTheMenu);
    EXPECT_EQ(errorsText(), "");
}

INSTANTIATE_TEST_SUITE_P(BottomRow, SelectionRowTest,
                         ::testing::Values(RowCase{"HomesRightEdge", {426, 40}, true, true},
                                           RowCase{"SoundsLeftEdge", {430, 40}, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SelectionTest, CharactersTakeTurnsInPairs) {
    auto* selection = enterSelection();
    ASSERT_TRUE(selection);
    wait(1.1);
    EXPECT_EQ(probe(selection).characterGesture(1)->getCurrentAnimation(), "ani1");
    EXPECT_EQ(probe(selection).characterGesture(3)->getCurrentAnimation(), "ani1");
    EXPECT_EQ(probe(selection).characterGesture(2)->getCurrentAnimation(), "");
    wait(3.333);
    EXPECT_EQ(probe(selection).characterGesture(2)->getCurrentAnimation(), "ani1");
    EXPECT_EQ(probe(selection).characterGesture(4)->getCurrentAnimation(), "ani1");
    // The gesture and the breathing run side by side on one character.
    EXPECT_TRUE(probe(selection).characterBreathing(2)->isPlaying());
    EXPECT_EQ(errorsText(), "");
}

// A level button never hides a friend's face: not at rest, not while the buttons bounce and
// the friends sway (both pairs' gestures come within the 7 s watched).
TEST_F(SelectionTest, NoLevelButtonCoversAFriend) {
    ASSERT_TRUE(enterIdleSelection());
    for (int step = 0; step < 210; ++step) {
        for (int b = 1; b <= 4; ++b)
            for (int c = 1; c <= 4; ++c)
                ASSERT_FALSE(game::SceneFrame::overlaps(find("btns/btn" + std::to_string(b)),
                                                        find("char" + std::to_string(c))))
                    << "btn" << b << " over char" << c << " at frame " << step;
        frame();
    }
    EXPECT_EQ(errorsText(), "");
}

class LevelButtonTest : public FrontTest, public ::testing::WithParamInterface<int> {};

TEST_P(LevelButtonTest, LeavesForItsLevelThroughTheFade) {
    const int level = GetParam();
    auto* selection = enterIdleSelection();
    ASSERT_TRUE(selection);
    finger_.press(centreOf("btns/btn" + std::to_string(level)));
    EXPECT_FALSE(gate());
    EXPECT_EQ(effects("sounds/selection.mp3"), 1);
    EXPECT_EQ(audioCalls("stopAllEffects", ""), 1);
    // Only the listeners of the level's freshly made scene remain: acceleration and touch, its
    // sound button's menu where it has one, and physics contact in the physics form.
    static const size_t kListeners[] = {4, 4, 3, 3};
    EXPECT_EQ(eng::EventDispatcher::instance().listenerCount(), kListeners[level - 1]);
    finger_.release(centreOf("btns/btn" + std::to_string(level)));
    frame();
    EXPECT_TRUE(eng::Director::instance().isInTransition());
    wait(0.4);
    EXPECT_TRUE(eng::Director::instance().isInTransition());
    wait(0.1);
    EXPECT_FALSE(eng::Director::instance().isInTransition());
    static const char* const kLevelScenes[] = {"GamePlaySceneLevel1", "GamePlaySceneCleaning",
                                               "GamePlaySceneLevel3", "GamePlaySceneLevel4"};
    ASSERT_FALSE(running()->getChildren().empty());
    EXPECT_EQ(running()->getChildren().front()->className(), kLevelScenes[level - 1]);
    EXPECT_TRUE(gate());  // opened again by the level's exit dialog
    EXPECT_EQ(errorsText(), "");
}

INSTANTIATE_TEST_SUITE_P(EveryLevelIsOpen, LevelButtonTest, ::testing::Values(1, 2, 3, 4));

TEST_F(SelectionTest, HomeLeadsToTheMainMenu) {
    auto* selection = enterIdleSelection();
    ASSERT_TRUE(selection);
    finger_.press(centreOf("home"));
    EXPECT_FALSE(gate());
    EXPECT_EQ(selection->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(effects("sounds/selection.mp3"), 1);
    finger_.release(centreOf("home"));
    wait(0.6);
    EXPECT_TRUE(layer<game::MainMenu>());
    EXPECT_EQ(errorsText(), "");
}

TEST_F(SelectionTest, MoreGamesOpensTheMoreAppsLayerUntilItIsClosed) {
    auto* selection = enterIdleSelection();
    ASSERT_TRUE(selection);
    tap("moreGames");
    EXPECT_TRUE(probe(selection).isSelectionBusy());
    EXPECT_EQ(effects("sounds/selection.mp3"), 1);
    EXPECT_FALSE(store().getBool("MoreAppClick", true));
    bool layerShown = false;
    for (const auto& child : selection->getChildren())
        if (child->className() == "GamePlay" && child->getLocalZOrder() == 31) layerShown = true;
    EXPECT_TRUE(layerShown);
    // The layer writes the key when it closes; the next 2 s poll lets touches through again.
    store().setBool("MoreAppClick", true);
    wait(2.1);
    EXPECT_FALSE(probe(selection).isSelectionBusy());
    EXPECT_EQ(errorsText(), "");
}

TEST_F(SelectionTest, ClosedGateRefusesEveryTouch) {
    auto* selection = enterIdleSelection();
    ASSERT_TRUE(selection);
    store().setBool("touchState", false);
    const eng::Vec2 trailStart = probe(selection).touchTrail()->getPosition();
    tap("btns/btn1");
    tap("home");
    tap(eng::Vec2(480, 200));
    EXPECT_EQ(layer<game::GamePlayScenceSelection>(), selection);
    // Only the big banner's click for each refused touch.
    EXPECT_EQ(effects("sounds/selection.mp3"), 3);
    EXPECT_EQ(probe(selection).touchTrail()->getPosition(), trailStart);
    EXPECT_FALSE(probe(selection).touchTrail()->isEmitting());
    EXPECT_EQ(errorsText(), "");
}

TEST_F(SelectionTest, SoundButtonSwitchesOnlyWhileTheGateIsOpen) {
    auto* selection = enterIdleSelection();
    ASSERT_TRUE(selection);
    store().setBool("touchState", false);
    tap("soundButton");
    EXPECT_TRUE(store().getBool("soundState", true));
    EXPECT_TRUE(selection->music().isSoundOn());
    store().setBool("touchState", true);
    tap("soundButton");
    EXPECT_FALSE(store().getBool("soundState", true));
    EXPECT_FALSE(selection->music().isSoundOn());
    EXPECT_EQ(layer<game::GamePlayScenceSelection>(), selection);
    EXPECT_EQ(errorsText(), "");
}

TEST_F(SelectionTest, TouchTrailFollowsTheFingerAndStopsWhenItLifts) {
    auto* selection = enterIdleSelection();
    ASSERT_TRUE(selection);
    auto* trail = probe(selection).touchTrail();
    down({480, 200});
    EXPECT_TRUE(trail->isEmitting());
    EXPECT_EQ(trail->getPosition(), eng::Vec2(480, 200));
    move({520, 230});
    EXPECT_EQ(trail->getPosition(), eng::Vec2(520, 230));
    up({520, 230});
    EXPECT_FALSE(trail->isEmitting());
    // The next touch restarts it where it lands.
    down({300, 250});
    EXPECT_TRUE(trail->isEmitting());
    EXPECT_EQ(trail->getPosition(), eng::Vec2(300, 250));
    up({300, 250});
    EXPECT_EQ(errorsText(), "");
}

}  // namespace
}  // namespace select_tests
