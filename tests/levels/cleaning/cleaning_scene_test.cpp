// The cleaning level's scene: set-up, entry, the corner buttons, the touch gate and the whole
// play-through to the level-complete overlay.
#include <gtest/gtest.h>

#include "cleaning_fixture.hpp"
#include "completion/camera_capture.hpp"
#include "completion/level_up.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/screen_capture.hpp"
#include "frame/touch_gate.hpp"
#include "scenes/game_play_scence_selection.hpp"

namespace cleaning_tests {
namespace {

TEST_F(CleaningTest, SetUpFindsEveryNodeAndHidesWhatWaits) {
    enterLevel();
    // Four things each for the shelf, the dresser and the basket; three flowers for the vase.
    const int counts[] = {4, 4, 4, 3};
    // The casts rely on the values 0 to 3 of Group standing for shelf, table, basket and vase in
    // the order of counts; reordering the enum would compare a group with another group's count.
    for (int g = 0; g < 4; ++g) {
        const auto& group = level_->group(Group(g));
        EXPECT_EQ(group.count, counts[g]);
        EXPECT_TRUE(group.target) << g;
        for (int k = 0; k < group.count; ++k) EXPECT_TRUE(group.items[size_t(k)]) << g << "/" << k;
    }
    for (int r = 0; r < 4; ++r) {
        EXPECT_TRUE(level_->rubTool(Rub(r)));
        EXPECT_TRUE(level_->rubTarget(Rub(r)));
        // Asserted, not expected, because the next line calls through the pointer and a null one
        // would crash the run.
        ASSERT_TRUE(level_->rubParticle(Rub(r)));
        EXPECT_FALSE(level_->rubParticle(Rub(r))->isActive());
    }
    for (int b = 1; b <= 4; ++b) EXPECT_TRUE(level_->toolButtonIcon(b)) << b;
    EXPECT_TRUE(level_->stuffTool(Stuff::Cotton) && level_->stuffTool(Stuff::Needle));
    EXPECT_TRUE(level_->pillowTarget());
    EXPECT_FALSE(level_->progressBar()->isVisible());
    EXPECT_FLOAT_EQ(level_->progress(), 0.0f);
    EXPECT_FALSE(level_->handPointer()->isVisible());
    // At this point the camera button is kept out of sight by zero scale, not by visibility. Its
    // position still matters: CameraAnswersOnlyOnItsPoint touches exactly (690, 290).
    EXPECT_FLOAT_EQ(level_->cameraButton()->getScaleX(), 0.0f);
    EXPECT_EQ(level_->cameraButton()->getPosition(), eng::Vec2(690, 290));
    EXPECT_FALSE(level_->burstParticle()->isActive());
    EXPECT_EQ(level_->burstParticle()->getParent(), level_);
    EXPECT_TRUE(level_->breathTimeline(1)->isPlaying());
    EXPECT_EQ(level_->breathTimeline(2)->getCurrentAnimation(), "breathing");
    EXPECT_EQ(errorsText(), "");
}

TEST_F(CleaningTest, EntrySpeaksAndOffersTheFirstShelfItem) {
    enterLevel();
    // Said once the loading overlay and the banner have gone, not beneath them.
    EXPECT_EQ(allAudioCalls("playEffect", "sounds/level2/speaking/start.mp3"), 0);
    // The first item already plays its highlight while the banner is up; what waits for
    // closeBigBanner is the spoken line.
    EXPECT_EQ(sceneAnimation(), "itemAni1");
    const auto& shelf = level_->group(Group::Shelf);
    EXPECT_TRUE(shelf.available[0]);
    EXPECT_FALSE(shelf.available[1]);
    // item() counts from 1 and the group's arrays from 0, so item 3 is compared with index 2.
    EXPECT_EQ(shelf.homePositions[2], item(Group::Shelf, 3)->getPosition());
    closeBigBanner();
    EXPECT_EQ(allAudioCalls("playEffect", "sounds/level2/speaking/start.mp3"), 1);
    EXPECT_EQ(errorsText(), "");
}

TEST_F(CleaningTest, FriendsHopInTurnsEveryCycle) {
    enterPlaying();  // 2.5 s after entry: the first friend has hopped once
    EXPECT_EQ(level_->charTimeline(1)->getCurrentAnimation(), "ani1");
    // An empty name means that this timeline has not played an animation yet, so the second
    // friend's turn is still to come.
    EXPECT_EQ(level_->charTimeline(2)->getCurrentAnimation(), "");
    wait(3.0);  // 5.5 s
    EXPECT_EQ(level_->charTimeline(2)->getCurrentAnimation(), "ani1");
}

TEST_F(CleaningTest, BlockedTouchesDoNothingNotEvenTheSparkles) {
    enterLevel();  // the big banner still blocks the level
    EXPECT_TRUE(level_->promotionBlocking());
    EXPECT_FALSE(touchBeganAt(at(item(Group::Shelf, 1))));
    EXPECT_FALSE(level_->touchParticle()->isActive());
    closeBigBanner();
    // The gate is opened and closed by free functions, not through the level, so the test has to
    // open it again itself before the touch that should be accepted.
    game::touch_gate::close();
    EXPECT_FALSE(touchBeganAt(at(item(Group::Shelf, 1))));
    EXPECT_FALSE(level_->touchParticle()->isActive());
    EXPECT_FALSE(level_->group(Group::Shelf).held[0]);
    game::touch_gate::open();
    // The counter-check: with banner and gate out of the way even a touch on no target is accepted
    // and starts the sparkles, so the refusals above came from the blocks.
    EXPECT_TRUE(touchBeganAt(offTarget()));
    EXPECT_TRUE(level_->touchParticle()->isActive());
}

TEST_F(CleaningTest, HomeStillRunsTheRestOfTheTouch) {
    enterPlaying();
    // This point lies on the home button and on the more-games button beside it.
    const eng::Vec2 both{901.5f, 35};
    // Both hits are preconditions. If the layout moves and the point lies on one button alone, the
    // test stops here instead of passing or failing for the wrong reason.
    ASSERT_TRUE(GamePlaySceneCleaning::hits(level_->homeButton(), both));
    ASSERT_TRUE(GamePlaySceneCleaning::hits(level_->moreGamesButton(), both));
    EXPECT_TRUE(touchBeganAt(both));
    // Two effects of one touch: the promotion is up and the gate is closed for leaving. Stopping
    // at the home button would lose the first.
    EXPECT_TRUE(level_->promotionBlocking());
    EXPECT_FALSE(gate());
    EXPECT_EQ(store().getInt("HandPointerPosition"), 1);
    wait(1.5);
    // The level has been replaced by now, so the check asks the running scene and does not go
    // through level_.
    EXPECT_EQ(running()->getChildren().front()->className(), "GamePlayScenceSelection");
}

TEST_F(CleaningTest, CameraAnswersOnlyOnItsPoint) {
    // Capture records are static and outlast a test; they are cleared here and again at the end so
    // that the counts of 1 below belong to this test.
    eng::ScreenCapture::reset();
    auto renderer = eng::Renderer::createHeadless();
    ASSERT_TRUE(renderer);
    enterPlaying();
    // One point to the right of the button's position is already a miss: no sound, and the gate
    // stays open.
    touchBeganAt({691, 290});
    EXPECT_TRUE(gate());
    EXPECT_EQ(effects("sounds/camera.mp3"), 0);
    level_->onTouchEnded(nullptr, nullptr);

    touchBeganAt({690, 290});
    EXPECT_FALSE(gate());
    EXPECT_EQ(effects("sounds/camera.mp3"), 1);
    EXPECT_FALSE(level_->homeButton()->isVisible());
    EXPECT_FALSE(level_->nextButton()->isVisible());
    // The finger goes up before the picture is drawn. The request must survive that, so one
    // capture is still pending afterwards.
    level_->onTouchEnded(nullptr, nullptr);
    EXPECT_EQ(eng::ScreenCapture::pendingCount(), 1u);
    frame();
    renderer->drawFrame();  // the picture is taken from the next drawn frame
    ASSERT_EQ(eng::ScreenCapture::records().size(), 1u);
    // The gate closed at the touch opens again, and the hidden corner buttons return, once the
    // picture has been taken.
    EXPECT_TRUE(gate());
    EXPECT_TRUE(level_->homeButton()->isVisible());
    EXPECT_TRUE(level_->nextButton()->isVisible());
    EXPECT_FLOAT_EQ(level_->cameraButton()->getScaleX(), 0.0f);
    EXPECT_EQ(errorsText(), "");
    renderer.reset();
    eng::ScreenCapture::reset();
}

TEST_F(CleaningTest, WholeLevelEndsInTheOverlay) {
    // The list of created levels is static, so it is emptied first; {2} below then means one
    // overlay, made for level 2, in this play-through.
    game::LevelUp::resetCreatedLevels();
    enterPlaying();
    reach(Stage::Done);
    // A fatal failure inside reach() returns from the helper alone, so the test has to look for it
    // and stop by itself.
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(effects("sounds/star-particles-2.mp3"), 1);
    EXPECT_EQ(game::LevelUp::createdLevels(), std::vector<int>{2});
    EXPECT_TRUE(running()->findDescendant("levelUp"));
    EXPECT_FALSE(level_->music().soundButtonMenu()->isVisible());
    EXPECT_FLOAT_EQ(level_->homeButton()->getScaleX(), 0.0f);
    EXPECT_FLOAT_EQ(level_->nextButton()->getScaleX(), 0.0f);
    EXPECT_FLOAT_EQ(level_->cameraButton()->getScaleX(), 0.0f);
    // No item answers any more, and the friends go on hopping under the overlay.
    for (int k = 1; k <= 3; ++k) EXPECT_FALSE(level_->group(Group::Vase).available[size_t(k - 1)]);
    // The friend has hopped during the play-through already, so its timeline is stopped at frame 0
    // before the wait that should bring another hop.
    level_->charTimeline(1)->gotoFrameAndPause(0);
    wait(6.7);
    EXPECT_EQ(level_->charTimeline(1)->getCurrentAnimation(), "ani1");
    EXPECT_EQ(errorsText(), "");
}

}  // namespace
}  // namespace cleaning_tests
