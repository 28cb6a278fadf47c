/*
 * Plays timelines on node trees and checks positions, colours and callbacks at exact frames. A
 * game frame lasts 1/30 s and a timeline runs at 60 frames a second, so one game frame moves a
 * timeline by 2; the expected numbers below follow from that. Most tests share a fixture that
 * loads a tree and a timeline from two files, joins them with runAction and counts the end
 * callbacks. Timelines are run on a node first and then played, except where a test is about the
 * other order.
 */
#include <cmath>
#include <fstream>

#include "csb_fixture.hpp"
#include "engine/actions/ease.hpp"
#include "engine/scene/sprite.hpp"
#include "support/temp_dir.hpp"

namespace eng::testing {
namespace {

// The timeline of "anim.csb" on the tree of "tree.csb", attached and paused on frame 0 the way
// the game sets its scenes up. In "anim.csb": "move" (0-60) takes body from (0, 0) to (120, 60)
// and the root's opacity from 255 to 55; "spin" (60-120) turns body/arm from 0 to 90 degrees;
// "blink" (120-130) steps visibility and picture and tweens colour and scale.
class TimelineTest : public CsbTest {
protected:
    // The order matters: the tree must be on the stage before the timeline is run on it, and the
    // jump to frame 0 then puts body at (0, 0) in place of the position in the tree file. The
    // callbacks come last, so the counters start from a timeline at rest.
    void SetUp() override {
        CsbTest::SetUp();
        root = stage("csb/tree.csb");
        body = root->getChildByName("body");
        arm = body->getChildByName("arm");
        timeline = SceneReader::createTimeline("csb/anim.csb");
        root->runAction(timeline);
        timeline->gotoFrameAndPause(0);
        timeline->setAnimationEndCallback("move", [this] { ++moveEnded; });
        timeline->setLastFrameCallback([this] { ++anyEnded; });
    }

    NodePtr root;
    // Plain pointers into the tree; root keeps the nodes alive.
    Node* body = nullptr;
    Node* arm = nullptr;
    TimelinePtr timeline;
    // moveEnded counts only the ends of "move", anyEnded the end of whatever was played.
    int moveEnded = 0, anyEnded = 0;
};

TEST_F(TimelineTest, PlaysOnceAndEndsOnTheLastFrameAfterExactlyOneSecond) {
    timeline->play("move", false);
    frames(29);
    EXPECT_TRUE(timeline->isPlaying());
    EXPECT_EQ(timeline->getCurrentFrame(), 58);
    EXPECT_EQ(moveEnded, 0);

    frame();  // 30 game frames of 1/30 s: 60 timeline frames
    EXPECT_FALSE(timeline->isPlaying());
    EXPECT_EQ(timeline->getCurrentFrame(), 60);
    EXPECT_EQ(body->getPosition(), Vec2(120, 60));
    EXPECT_EQ(root->getOpacity(), 55);
    EXPECT_EQ(moveEnded, 1);
    EXPECT_EQ(anyEnded, 1);

    // Further frames must neither move an ended timeline nor call the callbacks again.
    frames(10);
    EXPECT_EQ(timeline->getCurrentFrame(), 60);
    EXPECT_EQ(moveEnded, 1);
    EXPECT_EQ(anyEnded, 1);
}

// The timeline's length is counted in whole frames; a key frame past what an int holds makes the
// longest length there is instead of an out-of-range cast.
TEST_F(TimelineTest, AKeyPastTheLongestLengthIsClampedNotCast) {
    auto far = SceneReader::createTimeline("csb/far_key.csb");
    EXPECT_EQ(far->getDuration(), 2147483647);
    EXPECT_TRUE(Diagnostics::errors().empty());
    // The fixture's own timeline also runs on this root, but it is paused and does not pull body
    // back to its frame 0.
    root->runAction(far);
    far->gotoFrameAndPlay(0);
    frames(30);
    EXPECT_EQ(far->getCurrentFrame(), 60);
    EXPECT_FLOAT_EQ(body->getPosition().x, 60);
    // The largest frame must be reachable as well, without overflow on the way.
    far->gotoFrameAndPause(2147483647);
    EXPECT_EQ(far->getCurrentFrame(), 2147483647);
}

// A length or a speed given wrong is reported and skipped, and leaves nothing of itself behind:
// the timeline is then as long as its keys and runs at the usual speed.
TEST_F(TimelineTest, AWrongLengthOrSpeedIsSkippedWhole) {
    testing_support::TempDir dir;
    const std::string path = dir.file("wrong.csb");
    std::ofstream(path) << R"({"format": "scene-1", "timeline": {"duration": -130, "fps": -5,
        "animations": [{"name": "a", "start": 0, "end": 60}]}})";
    auto wrong = SceneReader::createTimeline(path);
    ASSERT_NE(wrong, nullptr);
    // The file has no tracks, so the 60 comes from the end of animation "a". Had the length of
    // -130 been kept in part, it would show here.
    EXPECT_EQ(wrong->getDuration(), 60);
    EXPECT_EQ(Diagnostics::errors().size(), 2u);
    root->runAction(wrong);
    wrong->play("a", false);
    frames(15);  // half a second at 60 timeline frames a second
    EXPECT_EQ(wrong->getCurrentFrame(), 30);
}

TEST_F(TimelineTest, LoopingWrapsToTheStartAndNeverEnds) {
    timeline->play("move", true);
    frames(30);
    // The end frame and the start frame are the same moment of a loop: after 60 timeline frames it
    // stands on 0, not on 60.
    EXPECT_EQ(timeline->getCurrentFrame(), 0);
    EXPECT_EQ(body->getPosition(), Vec2(0, 0));
    frame();
    EXPECT_EQ(timeline->getCurrentFrame(), 2);
    // 300 game frames are 600 timeline frames, ten rounds of 60, so frame 2 comes up again. There
    // body is 2/60 of the way to (120, 60), which is (4, 2).
    frames(300);  // ten more loops land on the same frame
    EXPECT_EQ(timeline->getCurrentFrame(), 2);
    EXPECT_EQ(body->getPosition(), Vec2(4, 2));
    EXPECT_TRUE(timeline->isPlaying());
    EXPECT_EQ(moveEnded + anyEnded, 0);
}

// The values must be right before any frame has passed. Frame 30 is half of "move", so opacity is
// 255 - 200 / 2 = 155; frame 90 is half of "spin", so the arm is at 45 degrees.
TEST_F(TimelineTest, GotoFrameAndPauseShowsTheFrameAtOnceAndHoldsIt) {
    timeline->gotoFrameAndPause(30);
    EXPECT_EQ(body->getPosition(), Vec2(60, 30));
    EXPECT_EQ(root->getOpacity(), 155);
    timeline->gotoFrameAndPause(90);
    EXPECT_FLOAT_EQ(arm->getRotation(), 45);

    frames(10);
    EXPECT_FALSE(timeline->isPlaying());
    EXPECT_EQ(timeline->getCurrentFrame(), 90);
    EXPECT_FLOAT_EQ(arm->getRotation(), 45);
    EXPECT_EQ(body->getPosition(), Vec2(120, 60));  // held after its last key
}

// Until it is run, a timeline has no nodes to change, so the jump is only remembered. runAction
// then applies it at once, without waiting for a frame.
TEST_F(TimelineTest, AFrameChosenBeforeRunningShowsWhenItRuns) {
    auto other = SceneReader::createTimeline("csb/anim.csb");
    other->gotoFrameAndPause(60);
    EXPECT_EQ(body->getPosition(), Vec2(0, 0));
    root->runAction(other);
    EXPECT_EQ(body->getPosition(), Vec2(120, 60));
}

// With no animation named, play goes on to the end of the file: from 90 to 130 is 40 timeline
// frames, or 20 game frames. Only the general callback is called, as "move" was not being played.
TEST_F(TimelineTest, GotoFrameAndPlayRunsToTheEndOfTheWholeTimeline) {
    timeline->gotoFrameAndPlay(90);
    EXPECT_FLOAT_EQ(arm->getRotation(), 45);
    frames(19);
    EXPECT_TRUE(timeline->isPlaying());
    frame();
    EXPECT_FALSE(timeline->isPlaying());
    EXPECT_EQ(timeline->getCurrentFrame(), timeline->getDuration());
    EXPECT_EQ(body->getScaleY(), 4);
    EXPECT_EQ(anyEnded, 1);
    EXPECT_EQ(moveEnded, 0);
}

TEST_F(TimelineTest, PauseHoldsAndResumeCarriesOn) {
    timeline->play("move", false);
    frames(10);
    timeline->pause();
    frames(10);
    EXPECT_FALSE(timeline->isPlaying());
    // Ten game frames make frame 20, a third of the way, hence (40, 20). The ten paused frames add
    // nothing, and the 20 after resuming cover the remaining 40.
    EXPECT_EQ(timeline->getCurrentFrame(), 20);
    EXPECT_EQ(body->getPosition(), Vec2(40, 20));

    timeline->resume();
    EXPECT_TRUE(timeline->isPlaying());
    frames(20);
    EXPECT_EQ(timeline->getCurrentFrame(), 60);
    EXPECT_EQ(moveEnded, 1);
}

// The timeline is one of the node's actions, so stopping them freezes it where it was. The nodes
// keep their last values and are not set back.
TEST_F(TimelineTest, StoppingTheNodesActionsStopsTheTimeline) {
    timeline->play("move", true);
    frames(5);
    root->stopAllActions();
    frames(5);
    EXPECT_EQ(timeline->getCurrentFrame(), 10);
    EXPECT_EQ(body->getPosition(), Vec2(20, 10));
}

// Both timelines come from the same file, which also has keys for body's position. While "spin"
// plays it must leave that track alone, or its held value (120, 60) could overwrite the (60, 30)
// that "move" has reached.
TEST_F(TimelineTest, TwoTimelinesOnOneNodeAnimateTheirOwnParts) {
    auto breathing = SceneReader::createTimeline("csb/anim.csb");
    root->runAction(breathing);
    breathing->play("spin", true);
    timeline->play("move", false);
    frames(15);
    EXPECT_EQ(body->getPosition(), Vec2(60, 30));
    EXPECT_FLOAT_EQ(arm->getRotation(), 45);
    frames(15);
    EXPECT_EQ(body->getPosition(), Vec2(120, 60));
    EXPECT_FLOAT_EQ(arm->getRotation(), 0);  // wrapped
    frames(15);
    EXPECT_EQ(body->getPosition(), Vec2(120, 60));  // "move" has ended; "spin" leaves it be
    EXPECT_FLOAT_EQ(arm->getRotation(), 45);
    EXPECT_TRUE(Diagnostics::errors().empty());
}

// "csb/tree.csb" carries a timeline beside its nodes, so one file can serve both calls.
TEST_F(TimelineTest, AFilesOwnTimelineRunsOnItsOwnTree) {
    auto wave = SceneReader::createTimeline("csb/tree.csb");
    root->runAction(wave);
    wave->play("wave", false);
    frames(15);
    EXPECT_FLOAT_EQ(arm->getRotation(), -30);
    EXPECT_FALSE(wave->isPlaying());
}

TEST_F(TimelineTest, StepsVisibilityAndPictureAndTweensColourAndScale) {
    auto* sprite = static_cast<Sprite*>(body);
    timeline->play("blink", false);
    // play shows the first frame, 120, at once; no game frame has passed yet.
    EXPECT_TRUE(body->isVisible());
    EXPECT_EQ(sprite->getFile(), "csb/red.png");
    EXPECT_EQ(body->getColor(), (Color3B{255, 0, 0}));

    // Frame 124 is 4/10 of the way. Red falls to 255 * 0.6 = 153 and blue rises to 255 * 0.4 =
    // 102, while scale goes from 1 towards 2 and 4, giving 1.4 and 2.2. Visibility and picture
    // have no values in between and keep those of the last key.
    frames(2);  // frame 124
    EXPECT_TRUE(body->isVisible());
    EXPECT_EQ(sprite->getFile(), "csb/red.png");
    EXPECT_EQ(body->getColor(), (Color3B{153, 0, 102}));
    EXPECT_FLOAT_EQ(body->getScaleX(), 1.4f);
    EXPECT_FLOAT_EQ(body->getScaleY(), 2.2f);

    frame();  // frame 126
    EXPECT_FALSE(body->isVisible());
    EXPECT_EQ(sprite->getFile(), "csb/blue.png");
    // The size follows the new picture.
    EXPECT_EQ(body->getContentSize(), Size(2, 6));

    frames(2);
    EXPECT_EQ(body->getColor(), (Color3B{0, 0, 255}));
    EXPECT_FLOAT_EQ(body->getScaleX(), 2);
    EXPECT_FLOAT_EQ(body->getScaleY(), 4);
    EXPECT_EQ(anyEnded, 1);
    EXPECT_EQ(moveEnded, 0);
}

// The refused play must not disturb the pause or the frame shown. Asking twice, with and without
// looping, still leaves a single error.
TEST_F(TimelineTest, AnUnknownAnimationIsReportedOnceAndChangesNothing) {
    timeline->gotoFrameAndPause(30);
    timeline->play("nope", true);
    timeline->play("nope", false);
    frames(5);
    EXPECT_EQ(errorsMentioning({"anim.csb", "'nope'"}), 1);
    EXPECT_EQ(Diagnostics::errors().size(), 1u);
    EXPECT_FALSE(timeline->isPlaying());
    EXPECT_EQ(timeline->getCurrentFrame(), 30);
    EXPECT_FALSE(timeline->hasAnimation("nope"));
    EXPECT_TRUE(timeline->hasAnimation("spin"));
}

TEST_F(TimelineTest, MissingNodePathsAreReportedOnceAndTheirTracksSkipped) {
    // A node without children, so that the paths to "body" and "body/arm" lead nowhere.
    auto bare = Node::create();
    scene->addChild(bare);
    auto t = SceneReader::createTimeline("csb/anim.csb");
    // Paths are looked up when the timeline is run, so the errors are there before anything plays.
    bare->runAction(t);
    EXPECT_EQ(errorsMentioning({"anim.csb", "'body/arm'"}), 1);
    EXPECT_EQ(errorsMentioning({"anim.csb", "'body'"}), 1);  // one report for its five tracks
    t->play("move", false);
    frames(30);
    EXPECT_EQ(bare->getOpacity(), 55);  // the track on the node itself still plays
    EXPECT_EQ(Diagnostics::errors().size(), 2u);
}

struct EaseCase {
    // Both the node to look at in "csb/eases.csb" and the name of the test case.
    const char* name;
    double atQuarter;  // eased progress a quarter of the way between the keys
};

class EaseTest : public CsbTest, public ::testing::WithParamInterface<EaseCase> {};

TEST_P(EaseTest, FollowsItsCurveAndReachesTheEndValue) {
    auto root = stage("csb/eases.csb");
    auto t = SceneReader::createTimeline("csb/eases.csb");
    root->runAction(t);
    t->play("all", false);
    Node* node = root->getChildByName(GetParam().name);
    ASSERT_NE(node, nullptr);
    frames(5);  // 10 of 40 frames
    EXPECT_NEAR(node->getRotation(), 100 * GetParam().atQuarter, 1e-3);
    frames(15);
    EXPECT_FLOAT_EQ(node->getRotation(), 100);
    EXPECT_TRUE(Diagnostics::errors().empty());
}

// Where the expected value comes from ease_curve itself, the case checks that the file's name
// picks that curve, not the formula. The last argument names each case after its ease, and such
// names may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Eases, EaseTest,
    ::testing::Values(EaseCase{"linear", 0.25}, EaseCase{"step", 0}, EaseCase{"quadIn", 0.0625},
                      EaseCase{"cubicInOut", ease_curve::cubicInOut(0.25)},
                      EaseCase{"sineInOut", 0.5 * (1 - std::cos(M_PI / 4))},
                      EaseCase{"exponentialInOut", ease_curve::exponentialInOut(0.25)},
                      EaseCase{"bounceInOut", ease_curve::bounceInOut(0.25)},
                      EaseCase{"elasticOut", ease_curve::elasticOut(0.25, 0.3)}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace eng::testing
