/*
 * Runs actions on a stage stepped frame by frame and checks the exact frame on which their effects
 * appear. The stage moves 30 frames a second, so a delay of 0.1 s is 3 frames, and the expected
 * counts below follow from that. Tests attach a node to the scene, run actions on it, advance the
 * frames and then read the node's properties or a log filled by call-backs. Stopping, finishing
 * early and leaving the stage are covered too, as are the easing curves, both wrapped around
 * actions and as bare functions.
 */
#include <cmath>
#include <vector>

#include "engine/actions/composite_actions.hpp"
#include "engine/actions/ease.hpp"
#include "engine/actions/instant_actions.hpp"
#include "engine/actions/node_actions.hpp"
#include "stage_fixture.hpp"

namespace eng {
namespace {

using testing::StageTest;

class ActionTiming : public StageTest {
protected:
    // The node must hang in the scene, because actions on a node off stage do not advance.
    NodePtr addNode() {
        auto n = Node::create();
        scene->addChild(n);
        return n;
    }
    // Records the frame on which each call-back ran.
    FiniteActionPtr mark(std::vector<int>& log) {
        // The log is captured by reference, so the vector has to outlive the action that writes to
        // it.
        return CallFunc::create([this, &log] { log.push_back(frameNumber()); });
    }
};

// Both sequences write to one log, so it ends up with two entries. In frames the first is 39 + 21
// + 45 = 105, and the second is 35 * 3 = 105.
TEST_F(ActionTiming, ChainOfDelaysFiresAtTheSummedTime) {
    auto node = addNode();
    std::vector<int> fired;
    // 3.5 s made of uneven pieces: rounding in any piece would push the call a frame late.
    node->runAction(Sequence::create(
        {DelayTime::create(1.3), DelayTime::create(0.7), DelayTime::create(1.5), mark(fired)}));
    std::vector<FiniteActionPtr> tenths;
    // 0.1 has no exact binary form, so 35 of these add up a rounding error that must not move the
    // call-back to another frame.
    for (int i = 0; i < 35; ++i) tenths.push_back(DelayTime::create(0.1));
    tenths.push_back(mark(fired));
    node->runAction(Sequence::create(tenths));

    frames(104);
    EXPECT_TRUE(fired.empty()) << "fired before 3.5 s";
    frame();
    EXPECT_EQ(fired, (std::vector<int>{105, 105}));
}

TEST_F(ActionTiming, InstantStepsRunInOneFrameInOrder) {
    auto node = addNode();
    std::vector<int> order;
    // Steps without duration, the zero delay among them, take no frame of their own: the sequence
    // runs straight through them until it meets the half-second delay.
    node->runAction(Sequence::create({
        CallFunc::create([&] { order.push_back(1); }),
        CallFunc::create([&] { order.push_back(2); }),
        Hide::create(),
        DelayTime::create(0),
        CallFunc::create([&] { order.push_back(3); }),
        DelayTime::create(0.5),
        CallFunc::create([&] { order.push_back(4); }),
    }));
    frame();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(node->isVisible());
    // The sequence began when it was run, one frame before its first step.
    frames(13);
    // Half a second is 15 frames. 1 + 13 makes 14, so the last call-back is still due, and the
    // next frame brings it.
    EXPECT_EQ(order.size(), 3u);
    frame();
    EXPECT_EQ(order.size(), 4u);
}

TEST_F(ActionTiming, RepeatTakesAnUnsignedCount) {
    auto node = addNode();
    int runs = 0;
    node->runAction(Repeat::create(
        Sequence::create({DelayTime::create(0.1), CallFunc::create([&] { ++runs; })}), 3u));
    // Three rounds of 3 frames are over by frame 9; the other 21 frames would show a round too
    // many.
    frames(30);
    EXPECT_EQ(runs, 3);

    // A count of -1 converted to unsigned is over four billion: it must keep going, not stop.
    int endless = 0;
    node->runAction(Repeat::create(
        Sequence::create({DelayTime::create(0.1), CallFunc::create([&] { ++endless; })}),
        static_cast<uint32_t>(-1)));
    frames(300);
    // 300 frames / 3 per round = 100 rounds, so no frame is lost between one round and the next.
    EXPECT_EQ(endless, 100);
    // The repeat that ran its three rounds is gone from the node; the one still counted is the
    // endless one.
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionTiming, StoppingCancelsPendingCallbacks) {
    auto node = addNode();
    int calls = 0;
    node->runAction(Sequence::create({DelayTime::create(0.2), CallFunc::create([&] { ++calls; })}));
    node->runAction(RepeatForever::create(
        Sequence::create({DelayTime::create(0.1), CallFunc::create([&] { ++calls; })})));
    // The earliest call-back is due on frame 3, so after two frames both actions are still pending
    // when they are stopped.
    frames(2);
    node->stopAllActions();
    frames(30);
    EXPECT_EQ(calls, 0);
}

TEST_F(ActionTiming, FinishingRunsWhatIsLeftAtOnceAndRemovesIt) {
    auto node = addNode();
    std::vector<int> order;
    node->runAction(Sequence::create({
                        MoveTo::create(0.5, {100, 0}),
                        CallFunc::create([&] { order.push_back(1); }),
                        DelayTime::create(1),
                        CallFunc::create([&] { order.push_back(2); }),
                    }))
        ->setTag(7);
    node->runAction(ScaleTo::create(0.5, 2));
    frames(3);
    // Finishing happens within this call: the move jumps to its end, the one-second delay is
    // skipped and both call-backs run in their order, with no frame in between.
    node->finishActionByTag(7);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    // What was not asked for goes on in its own time.
    EXPECT_NEAR(node->getScale(), 1.2, 1e-6);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    // The sequence would have lasted 45 frames, so 60 more would reveal a call-back that ran a
    // second time.
    frames(60);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_FLOAT_EQ(node->getScale(), 2);
}

// The first call-back stops the very sequence that is being finished. The sequence must survive
// until the call returns, yet its remaining steps must not run.
TEST_F(ActionTiming, FinishingOutlivesAStepThatStopsEverything) {
    auto node = addNode();
    int calls = 0;
    node->runAction(Sequence::create({
                        CallFunc::create([&] { node->stopAllActions(); }),
                        CallFunc::create([&] { ++calls; }),
                    }))
        ->setTag(3);
    // Not yet stepped: the call-backs run only when it is finished.
    node->finishActionByTag(3);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// An endless action has no end to jump to, so finishing it removes it without running the round in
// progress. The single call counted is the one from frame 3.
TEST_F(ActionTiming, FinishingAnEndlessActionOnlyStopsIt) {
    auto node = addNode();
    int calls = 0;
    node->runAction(RepeatForever::create(Sequence::create(
                        {DelayTime::create(0.1), CallFunc::create([&] { ++calls; })})))
        ->setTag(5);
    frames(4);
    node->finishActionByTag(4);  // no such tag
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    node->finishActionByTag(5);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    frames(30);
    EXPECT_EQ(calls, 1);
}

// Time spent off stage does not count towards the action: after 30 idle frames the move still
// needs its full 15 once the node is added.
TEST_F(ActionTiming, ActionsWaitWhileTheNodeIsOffStage) {
    auto node = Node::create();
    node->runAction(MoveTo::create(0.5, {100, 0}));
    frames(30);
    EXPECT_EQ(node->getPositionX(), 0);
    scene->addChild(node);
    frames(15);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100);
}

TEST_F(ActionTiming, RemovingANodeStopsItsActions) {
    auto node = addNode();
    int calls = 0;
    node->runAction(Sequence::create({DelayTime::create(0.2), CallFunc::create([&] { ++calls; })}));
    node->removeFromParent();
    // The local pointer keeps the node alive between removal and return. Coming back does not
    // revive the delay, even though no frame passed in between.
    scene->addChild(node);
    frames(30);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

struct EaseCase {
    const char* name;
    // Takes the plain action and returns the one to run in its place.
    FiniteActionPtr (*wrap)(FiniteActionPtr);
};

// Adds the parameter through WithParamInterface, since ActionTiming already brings the test base
// class and TestWithParam would bring a second one.
class EaseEnds : public ActionTiming, public ::testing::WithParamInterface<EaseCase> {};

TEST_P(EaseEnds, ReachExactEndValues) {
    auto node = addNode();
    node->setPosition(10, 20);
    // One ease around the whole Spawn bends position, scale and opacity together. 0.7 s is 21
    // frames, and on the last of them each property must hit its target and the action must be
    // gone.
    node->runAction(GetParam().wrap(
        Spawn::create({MoveTo::create(0.7, {300, -40}), ScaleTo::create(0.7, 1.3f, 0.5f),
                       FadeTo::create(0.7, 40)})));
    frames(21);
    EXPECT_FLOAT_EQ(node->getPositionX(), 300);
    EXPECT_FLOAT_EQ(node->getPositionY(), -40);
    EXPECT_FLOAT_EQ(node->getScaleX(), 1.3f);
    EXPECT_FLOAT_EQ(node->getScaleY(), 0.5f);
    EXPECT_EQ(node->getOpacity(), 40);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

FiniteActionPtr noEase(FiniteActionPtr a) {
    return a;
}
// Gives the curve the one-argument form that EaseCase::wrap can point to.
FiniteActionPtr elasticOut(FiniteActionPtr a) {
    return ease::elasticOut(std::move(a));
}
FiniteActionPtr elasticIn(FiniteActionPtr a) {
    return ease::elasticIn(std::move(a));
}
FiniteActionPtr elasticInOut(FiniteActionPtr a) {
    return ease::elasticInOut(std::move(a));
}

INSTANTIATE_TEST_SUITE_P(Curves, EaseEnds,
                         ::testing::Values(EaseCase{"linear", noEase},
                                           EaseCase{"cubicInOut", ease::cubicInOut},
                                           EaseCase{"exponentialInOut", ease::exponentialInOut},
                                           EaseCase{"bounceInOut", ease::bounceInOut},
                                           EaseCase{"elasticOut", elasticOut},
                                           EaseCase{"elasticIn", elasticIn},
                                           EaseCase{"elasticInOut", elasticInOut}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(EaseCurves, MapEndsAndStaySymmetric) {
    using Curve = double (*)(double);
    // The casts give the list a single element type, which the loop needs to deduce it.
    for (Curve c : {Curve(ease_curve::cubicInOut), Curve(ease_curve::exponentialInOut),
                    Curve(ease_curve::bounceInOut)}) {
        EXPECT_NEAR(c(0), 0, 1e-9);
        EXPECT_NEAR(c(1), 1, 1e-9);
        EXPECT_NEAR(c(0.5), 0.5, 1e-9);
        // Symmetry about the middle means c(t) + c(1 - t) = 1, checked here for t = 0.25.
        EXPECT_NEAR(c(0.25) + c(0.75), 1, 1e-9);
    }
    // Elastic overshoots on its way but settles on the end.
    double peak = 0;
    for (int i = 0; i <= 100; ++i) peak = std::max(peak, ease_curve::elasticOut(i / 100.0, 0.3));
    EXPECT_GT(peak, 1.0);
    EXPECT_NEAR(ease_curve::elasticOut(1, 0.3), 1, 1e-9);
}

// The two moves run at the same time and must add up to (100, 50). If each wrote a position worked
// out from its own start, the later one would wipe out the other.
TEST_F(ActionTiming, MoveByAddsToOtherMovesAndTintReachesItsColour) {
    auto node = addNode();
    node->runAction(MoveBy::create(0.5, {100, 0}));
    node->runAction(MoveBy::create(0.5, {0, 50}));
    node->runAction(TintTo::create(0.5, 10, 200, 30));
    frames(15);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100);
    EXPECT_FLOAT_EQ(node->getPositionY(), 50);
    EXPECT_EQ(node->getColor().r, 10);
    EXPECT_EQ(node->getColor().g, 200);
    EXPECT_EQ(node->getColor().b, 30);
}

}  // namespace
}  // namespace eng
