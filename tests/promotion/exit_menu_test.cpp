/*
 * Plays the exit dialog inside real scenes: each test enters a scene, sends keys or touches or
 * just looks, and reads the dialog's state. Three things are followed apart from each other:
 * whether the dialog is open, the flag read by exitVisible(), and the gate read by gate(). Closing
 * changes the first at once, while the gate opens again only about 1.5 s later.
 */
#include "support/exit_menu_probe.hpp"
#include "support/front_fixture.hpp"

namespace select_tests {
namespace {

// The dialog as every scene builds it on entry; here on the main menu, the one scene that builds
// it without a big banner in front.
class ExitMenuTest : public FrontTest {
protected:
    using FrontTest::probe;
    // Adds the exit dialog to the inherited probe() overloads, which this one would otherwise
    // hide.
    static game::exitMenu::Probe probe(const game::exitMenu* dialog) { return {*dialog}; }
    // The dialog holds touches back for its first second unless its default set-up lifts that.
    static constexpr double kTouchBlock = 1.0;
    // "exitIn" lasts 36 timeline frames.
    static constexpr double kSlideIn = 0.6;

    // Gives null, after a failed check, when no main menu is found, so callers assert on the
    // dialog before they use it.
    game::exitMenu* enterScene() {
        start(game::MainMenu::createScene());
        auto* menu = layer<game::MainMenu>();
        EXPECT_TRUE(menu);
        return menu ? menu->exitDialog() : nullptr;
    }
    // The wait before the key outlasts the touch block, and the one after it lets the dialog slide
    // in, so the buttons can be aimed at and pressed on return.
    game::exitMenu* openDialog() {
        auto* dialog = enterScene();
        wait(kTouchBlock + 0.1);
        key(eng::KeyCode::Back);
        wait(kSlideIn);
        return dialog;
    }
};

TEST_F(ExitMenuTest, IsBuiltHiddenAboveTheScene) {
    auto* dialog = enterScene();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->getParent(), layer<game::MainMenu>());
    EXPECT_EQ(dialog->getLocalZOrder(), 30);
    EXPECT_FLOAT_EQ(dialog->getGlobalZOrder(), 16);
    EXPECT_FALSE(probe(dialog).isOpen());
    EXPECT_FALSE(probe(dialog).blackOverlay()->isVisible());
    EXPECT_FALSE(exitVisible());
    ASSERT_TRUE(find("exitDialog/text/yes"));
    ASSERT_TRUE(find("exitDialog/text/no"));
    EXPECT_EQ(errorsText(), "");
}

class BackKeyTest : public ExitMenuTest, public ::testing::WithParamInterface<eng::KeyCode> {};

TEST_P(BackKeyTest, OpensAndClosesWithTheSceneFrozenAfterwards) {
    auto* dialog = enterScene();
    ASSERT_TRUE(dialog);
    key(GetParam());
    EXPECT_TRUE(probe(dialog).isOpen());
    EXPECT_FALSE(gate());
    EXPECT_TRUE(exitVisible());
    EXPECT_TRUE(probe(dialog).blackOverlay()->isVisible());
    EXPECT_EQ(probe(dialog).dialogTimeline()->getCurrentAnimation(), "exitIn");

    key(GetParam());
    EXPECT_FALSE(probe(dialog).isOpen());
    EXPECT_FALSE(exitVisible());  // cleared at once by the key
    EXPECT_FALSE(probe(dialog).blackOverlay()->isVisible());
    EXPECT_EQ(probe(dialog).dialogTimeline()->getCurrentAnimation(), "exitOut");
    // The two waits enclose the moment the gate opens: still shut 1.4 s after the closing key,
    // open at 1.5 s.
    wait(1.4);
    EXPECT_FALSE(gate());
    wait(0.1);
    EXPECT_TRUE(gate());
    EXPECT_EQ(errorsText(), "");
}

INSTANTIATE_TEST_SUITE_P(BackAndBackspace, BackKeyTest,
                         ::testing::Values(eng::KeyCode::Back, eng::KeyCode::Backspace));

TEST_F(ExitMenuTest, OtherKeysLeaveItAlone) {
    auto* dialog = enterScene();
    ASSERT_TRUE(dialog);
    key(eng::KeyCode::Enter);
    EXPECT_FALSE(probe(dialog).isOpen());
    EXPECT_TRUE(gate());
    EXPECT_FALSE(exitVisible());
    EXPECT_EQ(errorsText(), "");
}

TEST_F(ExitMenuTest, NoClosesAndClearsTheFlagAShortMomentLater) {
    auto* dialog = openDialog();
    ASSERT_TRUE(dialog);
    finger_.press(centreOf("exitDialog/text/no"));
    // The press alone closes it, before the finger is lifted. Unlike the key, the button leaves
    // the flag set for a moment, and it is cleared within the next 0.1 s.
    EXPECT_FALSE(probe(dialog).isOpen());
    EXPECT_TRUE(exitVisible());
    EXPECT_FALSE(probe(dialog).blackOverlay()->isVisible());
    EXPECT_EQ(probe(dialog).dialogTimeline()->getCurrentAnimation(), "exitOut");
    finger_.release(centreOf("exitDialog/text/no"));
    wait(0.1);
    EXPECT_FALSE(exitVisible());
    EXPECT_FALSE(gate());
    wait(1.4);
    EXPECT_TRUE(gate());
    EXPECT_FALSE(eng::Platform::instance().exitStatus().has_value());
    EXPECT_TRUE(layer<game::MainMenu>());
    EXPECT_EQ(errorsText(), "");
}

TEST_F(ExitMenuTest, YesEndsTheGameWithStatusZero) {
    auto* dialog = openDialog();
    ASSERT_TRUE(dialog);
    tap("exitDialog/text/yes");
    EXPECT_EQ(eng::Platform::instance().exitStatus(), 0);
    EXPECT_TRUE(eng::Director::instance().isEnded());
    EXPECT_FALSE(exitVisible());
    EXPECT_EQ(errorsText(), "");
}

TEST_F(ExitMenuTest, ButtonsAreOutOfReachWhileHidden) {
    auto* dialog = openDialog();
    ASSERT_TRUE(dialog);
    const eng::Vec2 yes = centreOf("exitDialog/text/yes");
    const eng::Vec2 no = centreOf("exitDialog/text/no");
    key(eng::KeyCode::Back);
    // Two seconds outlast the 1.5 s for which the gate stays shut, so it is not a shut gate that
    // turns the taps away.
    wait(2.0);
    tap(no);
    tap(yes);
    EXPECT_FALSE(eng::Platform::instance().exitStatus().has_value());
    EXPECT_FALSE(exitVisible());
    EXPECT_TRUE(gate());
    EXPECT_EQ(errorsText(), "");
}

TEST_F(ExitMenuTest, LevelSelectionIgnoresTouchesWhileShown) {
    auto* selection = enterIdleSelection();
    ASSERT_TRUE(selection);
    key(eng::KeyCode::Back);
    // These taps come right after the key, while the dialog is open; a level or home button that
    // heard them would show in the layer or the sound count below.
    tap("btns/btn1");
    tap("home");
    wait(0.6);
    EXPECT_EQ(layer<game::GamePlayScenceSelection>(), selection);
    // The dialog covers the whole scene: neither the level buttons nor the closed banner's
    // layer beneath hear a thing.
    EXPECT_EQ(effects("sounds/selection.mp3"), 0);
    EXPECT_EQ(errorsText(), "");
}

struct MainMenuFlagCase {
    bool isOnMain;
    bool gateAfterEntry;
};

class MainMenuFlagTest : public ExitMenuTest,
                         public ::testing::WithParamInterface<MainMenuFlagCase> {};

// touchState is set to false first, so a gate found open can only have been opened on entry. With
// isOnMain false the entry opens it; with true it stays shut.
TEST_P(MainMenuFlagTest, DecidesWhetherBuildingTheDialogOpensTheGate) {
    store().setBool("touchState", false);
    store().setBool("isOnMain", GetParam().isOnMain);
    ASSERT_TRUE(enterScene());
    EXPECT_EQ(gate(), GetParam().gateAfterEntry);
    EXPECT_EQ(errorsText(), "");
}

INSTANTIATE_TEST_SUITE_P(OnAndOffTheMainMenu, MainMenuFlagTest,
                         ::testing::Values(MainMenuFlagCase{false, true},
                                           MainMenuFlagCase{true, false}));

}  // namespace
}  // namespace select_tests
