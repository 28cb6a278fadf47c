// The scene part of both dress-up levels: set-up, entry, the touch gate and promotion block,
// the corner buttons, the camera and the end of the level.
#include <gtest/gtest.h>

#include <filesystem>

#include "completion/level_up.hpp"
#include "dressup_fixture.hpp"
#include "engine/input/menu.hpp"
#include "engine/particles/particle_system.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/screen_capture.hpp"
#include "frame/touch_gate.hpp"
#include "scenes/game_play_scence_selection.hpp"
#include "support/level_up_probe.hpp"

namespace dressup_tests {
namespace {

// Runs each of its tests once for level 3 and once for level 4. The parameter picks the level in
// enterPlaying(), and the dressing itself goes through the shared fixture's gestures, so a test
// reaches the tick the way a finger would. Expected values that differ between the levels are read
// from the level's own config, or worked out from GetParam().
class EachLevel : public DressUpTest, public ::testing::WithParamInterface<int> {
protected:
    // The list of created overlays is static and outlives a scene. Unless it is emptied here, an
    // entry left by an earlier test would break the exact comparison with a one-element list in
    // the play-through.
    void SetUp() override {
        DressUpTest::SetUp();
        game::LevelUp::resetCreatedLevels();
    }
    // Hides the base version that takes a level number, so a test in this class cannot enter a
    // level other than its parameter.
    DressUpLevel* enterPlaying() { return DressUpTest::enterPlaying(GetParam()); }
    // Takes slot 0 of the open page for each category in turn. Every dressCategory() waits out the
    // whole dressing, 2.3 + 0.1 seconds, so the five together take at least 12 seconds of scene
    // time.
    void dressAll() {
        for (int j = 0; j < 5; ++j) dressCategory(j);
    }
    // Searches only the level's direct children, and returns null as long as no overlay has been
    // added. The level keeps ownership, so the pointer is good only while the overlay stays its
    // child.
    game::LevelUp* overlay() const {
        for (const auto& child : level_->getChildren())
            if (auto* up = dynamic_cast<game::LevelUp*>(child.get())) return up;
        return nullptr;
    }
};

// Uses enterLevel() instead of enterPlaying(), so the state is read before the banner is closed or
// any time is waited out.
TEST_P(EachLevel, StartsWithTheGridClosedAndTheFriendInHerNeutralView) {
    auto* level = enterLevel(GetParam());
    ASSERT_TRUE(level);
    const LevelConfig& c = probe().config();
    EXPECT_EQ(level->className(), c.className);
    // The fallback is 0, so a 2 can only come from a stored value; a missing key would fail.
    EXPECT_EQ(store().getInt("handOnScene", 0), 2);
    EXPECT_FALSE(probe().gridPanel()->isVisible());
    EXPECT_FALSE(probe().dragItem()->isVisible());
    EXPECT_FALSE(probe().tickButton()->isVisible());
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(level->hintHand(i)->isVisible()) << i;
    for (int k = 0; k < 5; ++k) {
        EXPECT_TRUE(probe().undressed(k));
        for (int part = 0; part < c.categories[size_t(k)].partCount; ++part) {
            ASSERT_TRUE(level->wornPart(k, part)) << k << "/" << part;
            // Being undressed does not mean that nothing shows: a part whose config row lacks
            // hiddenAtStart is visible from the start, before any item is worn.
            EXPECT_EQ(level->wornPart(k, part)->isVisible(),
                      !c.categories[size_t(k)].parts[size_t(part)].hiddenAtStart)
                << k << "/" << part;
        }
    }
    eng::Node* dressed = level->dressedCharacter();
    EXPECT_FLOAT_EQ(dressed->getScale(), 0.49f);
    EXPECT_FLOAT_EQ(dressed->getPositionX(), c.neutralAt.x);
    EXPECT_FLOAT_EQ(dressed->getPositionY(), c.neutralAt.y);
    EXPECT_EQ(probe().breathTimeline(1)->getCurrentAnimation(), "breathing");
    EXPECT_EQ(probe().breathTimeline(2)->getCurrentAnimation(), "breathing");
    // Holds in both directions: a config with a curtains file needs a timeline, and one without
    // must have none. The animation name is therefore asked for only when there is a file.
    EXPECT_EQ(probe().curtainsTimeline() != nullptr, c.curtainsFile != nullptr);
    if (c.curtainsFile) {
        EXPECT_EQ(probe().curtainsTimeline()->getCurrentAnimation(), "curtainsAni");
    }
    EXPECT_FALSE(probe().shineParticle()->isEmitting());
    EXPECT_FALSE(level->burstParticle()->isEmitting());
    EXPECT_EQ(errorsText(), "");
}

// Follows one clock: the bar is coming in at 0.6 s, the buttons pulse at 2.0 s and the idle loops
// run at 2.6 s. The banner stays up until the end, which shows that the animations do not wait for
// it while the speech does.
TEST_P(EachLevel, EntrySpeaksBringsTheBarInAndPulsesItsButtons) {
    enterLevel(GetParam());
    wait(0.6);
    // Said once the loading overlay and the banner have gone, not beneath them.
    EXPECT_EQ(allAudioCalls("playEffect", probe().config().entrySpeech.path), 0);
    EXPECT_EQ(probe().sceneTimeline()->getCurrentAnimation(), "gridIn");
    wait(1.4);
    EXPECT_EQ(probe().sceneTimeline()->getCurrentAnimation(), "blink");
    wait(0.6);
    // The idle loops have started on both friends.
    EXPECT_EQ(probe().charTimeline(1)->getCurrentAnimation(), "ani1");
    EXPECT_EQ(probe().charTimeline(2)->getCurrentAnimation(), "ani2");
    closeBigBanner();
    EXPECT_EQ(allAudioCalls("playEffect", probe().config().entrySpeech.path), 1);
}

// Tests the two locks one after the other. The promotion is closed and the intro waited out before
// the gate is shut by hand, so that the second refusal can only be due to the gate.
TEST_P(EachLevel, IgnoresEveryTouchWhileThePromotionOrTheGateHoldsIt) {
    auto* level = enterLevel(GetParam());
    ASSERT_TRUE(level->promotionBlocking());
    EXPECT_FALSE(touchBeganAt(centreOf("moreGames")));
    // The touch effect stays off too, so a refused touch leaves no visible trace.
    EXPECT_FALSE(level->touchParticle()->isEmitting());
    closeBigBanner();
    wait(kIntro);
    game::touch_gate::close();
    EXPECT_FALSE(touchBeganAt({480, 320}));
    game::touch_gate::open();
    EXPECT_TRUE(touchBeganAt({480, 320}));
    EXPECT_TRUE(level->touchParticle()->isEmitting());
}

// The press that raises the block is still claimed itself; only the touch after it is refused. The
// flag is read with true as its fallback, so false proves that it was written.
TEST_P(EachLevel, MoreGamesBlocksTheLevelAndTheTouchGoesOnToBeClaimed) {
    auto* level = enterPlaying();
    EXPECT_TRUE(touchBeganAt(centreOf("moreGames")));
    EXPECT_TRUE(level->promotionBlocking());
    EXPECT_EQ(store().getBool("MoreAppClick", true), false);
    EXPECT_EQ(effects("sounds/selection.mp3"), 1);
    EXPECT_FALSE(touchBeganAt({480, 320}));
}

// Presses the hidden tick first, then dresses four categories and finally the fifth, so both an
// early press and a count one short are covered.
TEST_P(EachLevel, TheTickDoesNothingUntilEveryCategoryIsDressed) {
    enterPlaying();
    const eng::Vec2 tick = world(probe().tickButton());
    tap(tick);
    // Longer than the 1.6 s within which a valid press brings up the overlay in the play-through,
    // so an overlay wrongly started would be seen.
    wait(2);
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_EQ(effects("sounds/completion.mp3"), 0);
    for (int j = 0; j < 4; ++j) dressCategory(j);
    EXPECT_FALSE(probe().tickButton()->isVisible());
    EXPECT_FALSE(probe().doneEnabled());
    dressCategory(4);
    EXPECT_TRUE(probe().tickButton()->isVisible());
    EXPECT_TRUE(probe().doneEnabled());
}

TEST_P(EachLevel, APlayThroughEndsInTheOverlayOfItsLevel) {
    auto* level = enterPlaying();
    dressAll();
    ASSERT_TRUE(probe().doneEnabled());
    // Opens the grid again on purpose; otherwise the checks below that the tick closes it would
    // prove nothing.
    openCategory(2);
    tap(world(probe().tickButton()));
    EXPECT_FALSE(probe().doneEnabled());
    EXPECT_FALSE(probe().tickButton()->isVisible());
    EXPECT_FLOAT_EQ(probe().tickButton()->getScale(), 0.0f);
    EXPECT_FALSE(probe().gridPanel()->isVisible());
    EXPECT_EQ(visiblePictures(), 0);
    // The overlay must still be absent at 0.6 s and present at 1.6 s, which brackets the delay
    // without fixing its exact length.
    wait(0.6);
    EXPECT_EQ(overlay(), nullptr);
    wait(1.0);
    game::LevelUp* up = overlay();
    ASSERT_TRUE(up);
    EXPECT_EQ(game::LevelUp::Probe{*up}.level(), GetParam());
    EXPECT_EQ(up->getLocalZOrder(), 20);
    EXPECT_EQ(game::LevelUp::createdLevels(), std::vector<int>{GetParam()});
    // Only the last level's overlay has no way on.
    EXPECT_EQ(game::LevelUp::Probe{*up}.nextButton()->isVisible(), GetParam() == 3);
    EXPECT_EQ(effects("sounds/star-particles-2.mp3"), 1);
    EXPECT_FLOAT_EQ(level->homeButton()->getScale(), 0.0f);
    EXPECT_FLOAT_EQ(level->nextButton()->getScale(), 0.0f);
    EXPECT_FLOAT_EQ(level->cameraButton()->getScale(), 0.0f);
    EXPECT_FALSE(level->music().soundButtonMenu()->isVisible());
    // Pressing the place of the tick again does nothing more.
    tap(world(probe().tickButton()));
    // Gives a second overlay time to appear; the list of created levels would then hold two
    // entries.
    wait(2);
    EXPECT_EQ(game::LevelUp::createdLevels(), std::vector<int>{GetParam()});
    // A chime for the first category and the tick's at least; dressed as fast as this, the
    // chimes of the others wait behind the lines before them and some are let go.
    wait(10);
    EXPECT_GE(effects("sounds/completion.mp3"), 2);
    EXPECT_LE(effects("sounds/completion.mp3"), 5 + 1);
    EXPECT_EQ(errorsText(), "");
}

// Pressing the camera only queues a capture and hides the controls; drawing a frame completes it.
// The test checks the state between those two steps and again after the second.
TEST_P(EachLevel, TheCameraLeavesTheControlsOutAndClosesTheGrid) {
    auto renderer = eng::Renderer::createHeadless();
    auto* level = enterPlaying();
    openCategory(1);
    ASSERT_TRUE(probe().gridPanel()->isVisible());
    down(world(level->cameraButton()));
    EXPECT_EQ(effects("sounds/camera.mp3"), 1);
    EXPECT_EQ(eng::ScreenCapture::pendingCount(), 1u);
    // This level lets touches in while the picture is taken.
    EXPECT_TRUE(gate());
    for (int j = 0; j < 5; ++j) EXPECT_FALSE(probe().categoryButton(j)->isVisible());
    for (eng::Node* n : {probe().gridPanel(), probe().categoryBar(), level->homeButton(),
                         level->cameraButton(), level->nextButton()})
        EXPECT_FALSE(n->isVisible()) << n->getName();
    EXPECT_FALSE(level->music().soundButtonMenu()->isVisible());
    up(world(level->cameraButton()));
    // Nothing has been drawn since the press, so this frame is the one that empties the queue,
    // writes the file and brings the controls back.
    renderer->drawFrame();
    EXPECT_EQ(eng::ScreenCapture::pendingCount(), 0u);
    EXPECT_TRUE(std::filesystem::exists(data_.path() + "/GalleryImageName.png"));
    for (int j = 0; j < 5; ++j) EXPECT_TRUE(probe().categoryButton(j)->isVisible());
    for (eng::Node* n :
         {probe().categoryBar(), level->homeButton(), level->cameraButton(), level->nextButton()})
        EXPECT_TRUE(n->isVisible()) << n->getName();
    // The grid was open before the picture, yet it is not restored with the other controls.
    EXPECT_FALSE(probe().gridPanel()->isVisible());
    EXPECT_TRUE(level->music().soundButtonMenu()->isVisible());
    EXPECT_TRUE(gate());

    // A hidden camera takes no picture.
    level->cameraButton()->setVisible(false);
    // The count of camera sounds stays at 1, the one from the first press, so the hidden button
    // neither captures nor clicks.
    tap(world(level->cameraButton()));
    EXPECT_EQ(eng::ScreenCapture::pendingCount(), 0u);
    EXPECT_EQ(effects("sounds/camera.mp3"), 1);
    EXPECT_EQ(errorsText(), "");
}

INSTANTIATE_TEST_SUITE_P(DressUp, EachLevel, ::testing::Values(3, 4),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

// Position and scale of the first friend are copied before any category opens, then compared once
// the zoom on the second has had half a second to finish.
TEST_F(DressUpTest, InLevelFourTheSecondFriendIsDressedAndTheFirstNeverZooms) {
    auto* level = enterPlaying(4);
    eng::Node* first = level->character(1);
    const eng::Vec2 firstAt = first->getPosition();
    const float firstScale = first->getScale();
    openCategory(1);
    down(slot(0));
    wait(0.5);
    EXPECT_FLOAT_EQ(level->character(2)->getScale(), 0.64f);
    EXPECT_FLOAT_EQ(first->getScale(), firstScale);
    EXPECT_EQ(first->getPosition(), firstAt);
    // Lifted at the slot, away from the friend, so nothing is put on and the shoes checked below
    // are still the starting ones.
    up(slot(0));
    // The boy stands in a pair of slippers, the scene file's pictures, until shoes are worn.
    EXPECT_TRUE(level->wornPart(4, 1)->isVisible());
    EXPECT_TRUE(level->wornPart(4, 0)->isVisible());
}

}  // namespace
}  // namespace dressup_tests
