/*
 * Works the care level's nine tool tasks by touch and checks what the player sees and hears at
 * each stage. A press on the open task's button picks the tool, moves over the target fill the bar
 * and fade the task's looks, and one move beyond a full bar completes the task and starts the
 * sequence that opens the next. The scissors need a single contact instead. Tasks open strictly in
 * order, so a test of a later task first finishes those before it. Two parameterised suites run
 * the same fading checks over several tasks.
 */
#include "care_fixture.hpp"
#include "engine/input/touch_stack.hpp"

namespace care_tests {
namespace {

TEST_F(CareTest, PickingShowsTheToolAndPointsWhereToUseIt) {
    auto* level = enterPlaying();
    ASSERT_TRUE(level);
    down(buttonOf(1));
    EXPECT_TRUE(level->toolPicked(1));
    EXPECT_TRUE(level->tool(1)->isVisible());
    EXPECT_FALSE(level->toolButtonIcon(1)->isVisible());
    EXPECT_TRUE(level->handPointer()->isVisible());
    expectPointerAt({500, 475});
    EXPECT_EQ(level->buttonsTimeline()->getCurrentFrame(), 50);
    EXPECT_FALSE(level->buttonsTimeline()->isPlaying());
    EXPECT_EQ(effects("sounds/selection.mp3"), 1);
    // Buttons of tasks not yet open say nothing.
    up(buttonOf(1));
    // Half a second outlasts the tool's return, during which touches are refused. The tap on
    // button 2 is therefore turned down because its task is not open, not because the gate is
    // closed.
    wait(0.5);
    tap(buttonOf(2));
    EXPECT_FALSE(level->toolPicked(2));
    EXPECT_EQ(effects("sounds/selection.mp3"), 1);
    EXPECT_EQ(errorsText(), "");
}

// Taken from its button, the tool is in the finger at once and drawn over the panel, before
// any move; the finger lifted, it glides home beneath the panel again. Drawing and touching go
// by one order, so the exit dialog opened over a held tool still stands above it.
TEST_F(CareTest, APickedToolComesToTheFingerOverThePanelAtOnce) {
    auto* level = enterPlaying();
    ASSERT_TRUE(level);
    eng::Node* shampoo = level->tool(1);
    eng::Node* panel = find("btns/panelBg");
    down({90, 515});
    // The tool sits exactly on the touched point, with no offset kept from where on the button it
    // was pressed.
    EXPECT_EQ(shampoo->getPosition(), eng::Vec2(90, 515));
    {
        // The stack is taken afresh in each block because the press, the dialog and the lift each
        // change what lies above what.
        const eng::TouchStack stack = eng::TouchStack::ofRunningScenes();
        ASSERT_TRUE(stack.holds(shampoo));
        EXPECT_GT(stack.placeOf(shampoo), stack.placeOf(panel));
        EXPECT_GT(stack.placeOf(shampoo), stack.placeOf(find("btns/btn1")));
        EXPECT_EQ(stack.coverAt({90, 515}), nullptr);
    }
    key(eng::KeyCode::Back);
    {
        const eng::TouchStack stack = eng::TouchStack::ofRunningScenes();
        EXPECT_EQ(stack.coverAt({90, 515}), level->exitDialog());
        EXPECT_EQ(stack.screenCoverAbove(shampoo), level->exitDialog());
    }
    key(eng::KeyCode::Back);
    up({90, 515});
    // The glide home lasts 0.2 s, so the tool is still on its way here and must already be beneath
    // the panel.
    wait(0.1);
    {
        const eng::TouchStack stack = eng::TouchStack::ofRunningScenes();
        ASSERT_TRUE(stack.holds(shampoo));
        EXPECT_LT(stack.placeOf(shampoo), stack.placeOf(panel));
    }
    EXPECT_EQ(errorsText(), "");
}

// Each overlapping move adds 0.004 to the bar, so 250 moves make 1.0. Reaching full does not
// complete the task by itself; the move after it does.
TEST_F(CareTest, ExactlyTwoHundredFiftyStepsFillTheBarAndTheNextMoveCompletes) {
    auto* level = enterPlaying();
    ASSERT_TRUE(level);
    eng::Node* foam = level->look(Look::Foam);
    ASSERT_EQ(foam->getOpacity(), 0);
    pickAndRub(1, 1);
    EXPECT_TRUE(level->progressBar()->isVisible());
    EXPECT_TRUE(level->taskSoundPlaying());
    EXPECT_EQ(audioCalls("playEffect", "sounds/level1/drop.mp3"), 1);
    EXPECT_EQ(level->actionTimeline(2)->getCurrentAnimation(), "toolAni1");
    // The tool's animation takes the place of the friend's breathing, which has to start again
    // once the task is done or the tool is let go.
    EXPECT_FALSE(level->breathingTimeline(2)->isPlaying());
    EXPECT_TRUE(level->fx(Fx::ShampooDrop)->isEmitting());
    EXPECT_TRUE(level->fx(Fx::BubblesShampoo)->isEmitting());
    EXPECT_FALSE(level->handPointer()->isVisible());

    // With the first move this makes 249 moves: progress is about 0.996 and the foam, gaining one
    // per move, stands at 249.
    rub(1, kFullBar - 2);
    EXPECT_LT(level->progress(), 1.0f);
    EXPECT_EQ(foam->getOpacity(), kFullBar - 1);
    rub(1, 1);
    // Compared with "at least" since the bar is a sum of many small float steps and may not land
    // on exactly 1.
    EXPECT_GE(level->progress(), 1.0f);
    EXPECT_EQ(foam->getOpacity(), kFullBar);
    EXPECT_TRUE(level->toolEnabled(1));
    EXPECT_EQ(effects("sounds/completion.mp3"), 0);
    // The sound started once, on the first overlapping move.
    EXPECT_EQ(audioCalls("playEffect", "sounds/level1/drop.mp3"), 1);

    rub(1, 1);
    EXPECT_FALSE(level->toolEnabled(1));
    EXPECT_FALSE(level->toolPicked(1));
    EXPECT_FALSE(level->taskSoundPlaying());
    EXPECT_FALSE(level->progressBar()->isVisible());
    EXPECT_FLOAT_EQ(level->progress(), 0.0f);
    // The moves alone bring the foam to 250; completing the task sets it to the full 255.
    EXPECT_EQ(foam->getOpacity(), 255);
    EXPECT_EQ(effects("sounds/completion.mp3"), 1);
    EXPECT_TRUE(level->burstParticle()->isEmitting());
    EXPECT_FALSE(level->fx(Fx::BubblesShampoo)->isEmitting());
    EXPECT_EQ(level->breathingTimeline(2)->getCurrentAnimation(), "breathing");

    // The finger lets go after the completion: nothing glides back, no gate is closed.
    up(targetOf(1));
    EXPECT_TRUE(gate());
    // The sequence after an ordinary task lasts 0.6 s and then 1.0 s. This wait ends just after
    // the first part, when the tool is put away, and the next one just after the second, when task
    // 2 opens.
    wait(0.65);
    EXPECT_FALSE(level->tool(1)->isVisible());
    EXPECT_TRUE(level->toolButtonIcon(1)->isVisible());
    // The cheer waits for the chime (1.2 s) to end.
    EXPECT_EQ(cheers(), 0);
    EXPECT_FALSE(level->toolEnabled(2));
    wait(1.0);
    EXPECT_EQ(cheers(), 1);
    EXPECT_TRUE(level->toolEnabled(2));
    EXPECT_EQ(level->buttonsTimeline()->getCurrentAnimation(), "btnAni2");
    EXPECT_EQ(errorsText(), "");
}

TEST_F(CareTest, LettingGoKeepsTheProgressAndRefusesTouchesUntilTheToolIsBack) {
    auto* level = enterPlaying();
    ASSERT_TRUE(level);
    pickAndRub(1, 100);
    // After 100 moves the bar stands at about 0.4. The exact reading is kept so that letting go
    // can be shown to change nothing.
    const float halfway = level->progress();
    const int stops = audioCalls("stopAllEffects", "");
    up(targetOf(1));
    EXPECT_FALSE(gate());
    EXPECT_FALSE(level->toolPicked(1));
    EXPECT_TRUE(level->toolEnabled(1));
    EXPECT_FALSE(level->taskSoundPlaying());
    EXPECT_EQ(audioCalls("stopAllEffects", ""), stops + 1);
    EXPECT_FALSE(level->fx(Fx::ShampooDrop)->isEmitting());
    EXPECT_EQ(level->breathingTimeline(2)->getCurrentAnimation(), "breathing");
    EXPECT_FLOAT_EQ(level->progress(), halfway);

    // Refused while the tool glides home (0.2 s) and waits (0.2 s).
    wait(0.3);
    // At 0.3 s the glide is over but the short wait after it is not, so the press must still be
    // refused. Another 0.1 s completes the 0.4 s.
    down(buttonOf(1));
    EXPECT_FALSE(level->toolPicked(1));
    up(buttonOf(1));
    wait(0.1);
    EXPECT_TRUE(gate());
    EXPECT_EQ(level->tool(1)->getPosition(), eng::Vec2(78, 398));
    EXPECT_FALSE(level->tool(1)->isVisible());
    EXPECT_TRUE(level->toolButtonIcon(1)->isVisible());
    // Picking had paused the buttons on a single frame; with the tool home, the open task's button
    // calls for attention again.
    EXPECT_EQ(level->buttonsTimeline()->getCurrentAnimation(), "btnAni1");

    // Picked again, the same bar goes on: 150 more steps fill it.
    pickAndRub(1, kFullBar - 100);
    EXPECT_TRUE(level->toolEnabled(1));
    EXPECT_EQ(level->look(Look::Foam)->getOpacity(), kFullBar);
    rub(1, 1);
    EXPECT_FALSE(level->toolEnabled(1));
    EXPECT_EQ(errorsText(), "");
}

TEST_F(CareTest, LeavingTheTargetKeepsSoundAndAnimationWithoutProgress) {
    auto* level = enterPlaying();
    ASSERT_TRUE(level);
    pickAndRub(1, 10);
    const float before = level->progress();
    const int stops = audioCalls("stopAllEffects", "");
    // The tool follows the finger everywhere, but only moves over the target count towards the
    // bar.
    for (int i = 0; i < 20; ++i) move(offTarget());
    EXPECT_EQ(level->tool(1)->getPosition(), offTarget());
    EXPECT_FLOAT_EQ(level->progress(), before);
    EXPECT_TRUE(level->taskSoundPlaying());
    EXPECT_EQ(audioCalls("stopAllEffects", ""), stops);
    EXPECT_EQ(audioCalls("stopEffect", ""), 0);
    EXPECT_TRUE(level->actionTimeline(2)->isPlaying());
    EXPECT_EQ(level->actionTimeline(2)->getCurrentAnimation(), "toolAni1");
    rub(1, 5);
    // Ten moves gave 0.04 and five more add 0.02, so 0.06 is expected. The twenty moves away from
    // the target add nothing, and coming back does not start the sound a second time.
    EXPECT_FLOAT_EQ(level->progress(), float(before + 5 * 0.004));
    EXPECT_EQ(audioCalls("playEffect", "sounds/level1/drop.mp3"), 1);
    EXPECT_EQ(errorsText(), "");
}

TEST_F(CareTest, ScissorsCutAtTheFirstContactWithNoBar) {
    auto* level = enterPlaying();
    ASSERT_TRUE(level);
    finishTasksUpTo(5);
    ASSERT_TRUE(level->toolEnabled(6));
    EXPECT_EQ(level->look(Look::Hair4)->getOpacity(), 255);
    // Some earlier tasks have already played the chime, so only a change from this count would
    // show that the scissors play it too.
    const int completions = effects("sounds/completion.mp3");
    pickAndRub(6, 1);
    // Kept because the tool lets go of the finger at the cut: the moves and the lift that follow
    // must leave it at this place.
    const eng::Vec2 cutAt = level->tool(6)->getPosition();
    EXPECT_FALSE(level->toolEnabled(6));
    EXPECT_FALSE(level->toolPicked(6));
    EXPECT_FALSE(level->progressBar()->isVisible());
    EXPECT_FALSE(level->taskSoundPlaying());
    EXPECT_FALSE(level->handPointer()->isVisible());
    EXPECT_EQ(level->sceneTimeline()->getCurrentAnimation(), "scissorMove");
    EXPECT_EQ(audioCalls("playEffect", "sounds/level1/scissor.mp3"), 1);
    EXPECT_TRUE(level->look(Look::Hair5)->isVisible());
    // The short hair is whole at once, drawn over the long one, which fades only where it
    // reaches past the short: nothing of the long hair shows over her face.
    EXPECT_EQ(level->look(Look::Hair5)->getOpacity(), 255);
    EXPECT_EQ(level->look(Look::Hair4)->getOpacity(), 255);
    // The scissors no longer follow the finger.
    rub(6, 3);
    up(offTarget());
    EXPECT_EQ(level->tool(6)->getPosition(), cutAt);
    EXPECT_TRUE(gate());

    wait(1.5);
    EXPECT_EQ(level->look(Look::Hair5)->getOpacity(), 255);
    // Half the opacity is gone after 1.5 s, which fits an even fade over about three seconds. The
    // tolerance of 4 allows for the frame on which the reading falls.
    EXPECT_NEAR(level->look(Look::Hair4)->getOpacity(), 128, 4);
    {
        const eng::TouchStack stack = eng::TouchStack::ofRunningScenes();
        EXPECT_GT(stack.placeOf(level->look(Look::Hair5)), stack.placeOf(level->look(Look::Hair4)));
    }
    wait(1.8);
    EXPECT_EQ(level->look(Look::Hair5)->getOpacity(), 255);
    EXPECT_EQ(level->look(Look::Hair4)->getOpacity(), 0);
    EXPECT_TRUE(level->tool(6)->isVisible());
    // Now 3.3 s after the cut, the hair is done but the scissors are still out. They and their
    // sound stop at 4.0 s, within the next wait, so the count is read before it.
    const int stops = audioCalls("stopAllEffects", "");
    wait(0.7);
    EXPECT_EQ(audioCalls("stopAllEffects", ""), stops + 1);
    EXPECT_FALSE(level->tool(6)->isVisible());
    EXPECT_EQ(effects("sounds/completion.mp3"), completions);
    // The scissors' sequence lasts 4.0 + 0.2 + 1.0 = 5.2 s, and the waits add up to 5.3 s by the
    // end of this one.
    wait(1.3);
    EXPECT_TRUE(level->toolEnabled(7));
    EXPECT_EQ(errorsText(), "");
}

TEST_F(CareTest, ButtonEightServesTheSprayThenTheEarBrush) {
    auto* level = enterPlaying();
    ASSERT_TRUE(level);
    finishTasksUpTo(7);
    ASSERT_TRUE(level->toolEnabled(8));
    down(buttonOf(8));
    EXPECT_TRUE(level->toolPicked(8));
    EXPECT_FALSE(level->toolPicked(9));
    EXPECT_TRUE(level->tool(8)->isVisible());
    EXPECT_FALSE(level->tool(9)->isVisible());
    EXPECT_EQ(level->buttonsTimeline()->getCurrentFrame(), 350);
    expectPointerAt({477, 475});
    EXPECT_FALSE(level->toolButtonIcon(8)->isVisible());
    rub(8, kFullBar + 1);
    up(targetOf(8));
    wait(sequenceSeconds(8) + 0.1);

    ASSERT_TRUE(level->toolEnabled(9));
    EXPECT_TRUE(level->toolButtonIcon(8)->isVisible());
    // Tasks 8 and 9 share a button, so this presses the same place as before. Which tool comes out
    // depends on the task that is open, and the shared icon must have returned in between to be
    // pressed again.
    down(buttonOf(9));
    EXPECT_TRUE(level->toolPicked(9));
    EXPECT_TRUE(level->tool(9)->isVisible());
    EXPECT_EQ(level->buttonsTimeline()->getCurrentFrame(), 520);
    expectPointerAt({610, 427});
    EXPECT_FALSE(level->toolButtonIcon(8)->isVisible());
    EXPECT_EQ(errorsText(), "");
}

// The hair a task leaves is whole from its first stroke, drawn over the hair it replaces,
// whose parts beyond it fade stroke by stroke: the old hair never shows through her face.
struct NewHairCase {
    const char* name;
    int task;
    Look newHair;
    Look oldHair;
};
// Joins the level fixture with a parameter, so every case starts from its own fresh level.
class CareNewHairTest : public CareTest, public ::testing::WithParamInterface<NewHairCase> {};

TEST_P(CareNewHairTest, TheNewHairIsWholeOverTheOldFromTheFirstStroke) {
    const NewHairCase c = GetParam();
    auto* level = enterPlaying();
    ASSERT_TRUE(level);
    // Stops one short of the task under test, which leaves that task open and untouched.
    finishTasksUpTo(c.task - 1);
    eng::Node* oldHair = level->look(c.oldHair);
    eng::Node* newHair = level->look(c.newHair);
    EXPECT_EQ(newHair->getOpacity(), 0);
    pickAndRub(c.task, 1);
    EXPECT_EQ(newHair->getOpacity(), 255);
    EXPECT_EQ(oldHair->getOpacity(), 254);
    // 125 strokes in all, each taking one from the old hair: 255 - 125 = 130. The new hair does
    // not move with them.
    rub(c.task, 124);
    EXPECT_EQ(newHair->getOpacity(), 255);
    EXPECT_EQ(oldHair->getOpacity(), 130);
    {
        const eng::TouchStack stack = eng::TouchStack::ofRunningScenes();
        EXPECT_GT(stack.placeOf(newHair), stack.placeOf(oldHair));
    }
    // Brings the total to 251 moves. The first 250 leave the old hair at 5, and the completing one
    // clears it to 0.
    rub(c.task, kFullBar + 1 - 125);
    EXPECT_FALSE(level->toolEnabled(c.task));
    EXPECT_EQ(newHair->getOpacity(), 255);
    EXPECT_EQ(oldHair->getOpacity(), 0);
    EXPECT_EQ(errorsText(), "");
}

// The last argument names each case after its task, so a failure reads as "Shower" or "Combing"
// rather than as an index.
INSTANTIATE_TEST_SUITE_P(Tasks, CareNewHairTest,
                         ::testing::Values(NewHairCase{"Shower", 2, Look::Hair2, Look::Hair1},
                                           NewHairCase{"Combing", 5, Look::Hair4, Look::Hair3}),
                         [](const auto& info) { return std::string(info.param.name); });

// What each task fades as it is worked, read halfway through its bar.
struct FadeCase {
    int task;
    Look look;
    int startOpacity;
    // The change in opacity per move: +1 for a look that appears, -1 for one that is cleaned away.
    int sign;
};
class CareFadeTest : public CareTest, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(CareFadeTest, EachStepFadesTheLooksOfItsTask) {
    const FadeCase c = GetParam();
    auto* level = enterPlaying();
    ASSERT_TRUE(level);
    finishTasksUpTo(c.task - 1);
    eng::Node* look = level->look(c.look);
    EXPECT_EQ(look->getOpacity(), c.startOpacity);
    pickAndRub(c.task, 100);
    // A look that appears goes from 0 to 100, and one that is cleaned away from 255 to 155.
    EXPECT_EQ(look->getOpacity(), c.startOpacity + c.sign * 100);
    EXPECT_TRUE(level->taskSoundPlaying());
    rub(c.task, kFullBar + 1 - 100);
    // The steps alone would end at 250 or 5; completing the task takes the look the rest of the
    // way.
    EXPECT_EQ(look->getOpacity(), c.sign > 0 ? 255 : 0);
    EXPECT_EQ(errorsText(), "");
}

// Water drops appear twice because the second task brings them to 255 and the third starts from
// there and removes them.
INSTANTIATE_TEST_SUITE_P(Looks, CareFadeTest,
                         ::testing::Values(FadeCase{2, Look::WaterDrops, 0, +1},
                                           FadeCase{3, Look::WaterDrops, 255, -1},
                                           FadeCase{4, Look::LipsDust, 255, -1},
                                           FadeCase{5, Look::Hair3, 255, -1},
                                           FadeCase{9, Look::EarDust, 255, -1}));

}  // namespace
}  // namespace care_tests
