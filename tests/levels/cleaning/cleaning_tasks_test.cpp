// The twelve tasks' mechanisms: sorting items, rubbing with a tool, the toy and the pillow.
#include <gtest/gtest.h>

#include <algorithm>

#include "cleaning_fixture.hpp"
#include "engine/scene/node.hpp"
#include "engine/scene/node_lookup.hpp"

namespace cleaning_tests {
namespace {

// ---- Sorting groups

constexpr const char* kBasketSound = "sounds/level1/put-in-basket.mp3";

// One row of data for each sorting group. The groups follow the same rules and differ in their
// animations, sounds, frames and hand position, so a single test body covers them all.
struct GroupCase {
    Group group;
    // Passed to reach(), which plays the stages before this one and so leaves item 1 of the group
    // waiting.
    Stage stage;
    const char* highlight;      // while item 1 waits
    const char* place;          // as item 1 arrives
    const char* nextHighlight;  // after item 1 is placed
    const char* placeSound;
    int pauseFrame;  // of the level timeline while item 1 is held
    // Where the hand points while item 1 is held. expectPointerAt wants x exactly but allows 5.5
    // points in y for the bob.
    eng::Vec2 pointer;
};

class SortingTest : public CleaningTest, public testing::WithParamInterface<GroupCase> {};

// Follows item 1 through two holds: the first ends off target and must leave the group as it was,
// the second places the item and must bring up item 2.
TEST_P(SortingTest, ReleasedAwayFromItsPlaceAnItemGlidesHomeAndWaitsAgain) {
    const GroupCase c = GetParam();
    enterPlaying();
    reach(c.stage);
    ASSERT_FALSE(HasFatalFailure());
    const eng::Vec2 home = item(c.group, 1)->getPosition();
    // Sounds and cheers are compared as differences, since earlier stages have made some already:
    // when the basket's turn comes, eight items have been placed with the same sound.
    const int placeSounds = effects(c.placeSound);
    const int cheered = cheers();
    down(at(item(c.group, 1)));
    // Holding the item parks the level timeline on a fixed frame, which stops the highlight; the
    // highlight is expected back once the item is home.
    EXPECT_EQ(level_->sceneTimeline()->getCurrentFrame(), c.pauseFrame);
    expectPointerAt(c.pointer);
    slide(at(item(c.group, 1)), offTarget());
    up(offTarget());
    // The gate stays closed during the glide, so no other touch can begin until the item is back;
    // 0.25 s later it is open again.
    EXPECT_FALSE(gate());
    EXPECT_FALSE(level_->handPointer()->isVisible());
    wait(0.25);
    EXPECT_TRUE(gate());
    // Exact equality: the glide has to end on the stored place itself, or repeated drops would let
    // the item drift.
    EXPECT_EQ(item(c.group, 1)->getPosition(), home);
    EXPECT_EQ(sceneAnimation(), c.highlight);
    EXPECT_TRUE(level_->group(c.group).available[0]);
    // Taken again, it is placed at the first touch of its place, the finger still down.
    carryOnto(c.group, 1);
    // Placing happens in the move, not in the release, so the item is neither available nor held
    // although the finger has not been lifted.
    EXPECT_FALSE(level_->group(c.group).available[0]);
    EXPECT_FALSE(level_->group(c.group).held[0]);
    EXPECT_EQ(sceneAnimation(), c.place);
    up(targetOf(c.group));
    EXPECT_TRUE(gate()) << "the later release does nothing";
    EXPECT_EQ(effects(c.placeSound), placeSounds + 1);
    // Just over the 1 s an item takes to settle. The next item becomes available after that, not
    // at the moment of placing.
    wait(1.05);
    EXPECT_TRUE(level_->group(c.group).available[1]);
    EXPECT_EQ(sceneAnimation(), c.nextHighlight);
    // The cheer waits for the group's prompt, said as the group began, to end.
    wait(3.0);
    EXPECT_EQ(cheers(), cheered + 1);
    EXPECT_EQ(errorsText(), "");
}

// The strings are compared exactly, including case: the vase's place animation is "vitemmove1",
// without the capital M of the other three. The vase is also the one group with a placing sound of
// its own.
INSTANTIATE_TEST_SUITE_P(Groups, SortingTest,
                         testing::Values(GroupCase{Group::Shelf,
                                                   Stage::Shelf,
                                                   "itemAni1",
                                                   "itemMove1",
                                                   "itemAni2",
                                                   kBasketSound,
                                                   20,
                                                   {589, 460}},
                                         GroupCase{Group::Table,
                                                   Stage::Table,
                                                   "bitemAni1",
                                                   "bitemMove1",
                                                   "bitemAni2",
                                                   kBasketSound,
                                                   420,
                                                   {224, 455}},
                                         GroupCase{Group::Basket,
                                                   Stage::Basket,
                                                   "citemAni1",
                                                   "citemMove1",
                                                   "citemAni2",
                                                   kBasketSound,
                                                   870,
                                                   {277, 257}},
                                         GroupCase{Group::Vase,
                                                   Stage::Vase,
                                                   "vItemAni1",
                                                   "vitemmove1",
                                                   "vItemAni2",
                                                   "sounds/level1/pieces-move.mp3",
                                                   1980,
                                                   {263, 287}}));

TEST_F(CleaningTest, AnItemAlreadyOnItsPlaceIsPlacedAtTheFirstMove) {
    enterPlaying();
    // The item is put on the target without a drag, so the finger can go down and stay at one
    // point. The held check below confirms that the item can really be taken there.
    item(Group::Shelf, 1)->setPosition(targetOf(Group::Shelf));
    down(targetOf(Group::Shelf));
    EXPECT_TRUE(level_->group(Group::Shelf).held[0]);
    // A move that covers no distance is enough, because the place is tested on each move. The
    // touch down alone leaves the item held.
    move(targetOf(Group::Shelf));
    EXPECT_FALSE(level_->group(Group::Shelf).available[0]);
}

TEST_F(CleaningTest, OnlyTheWaitingItemCanBeTaken) {
    enterPlaying();
    // Item 2 is in view but becomes available only after item 1 has settled. Touching it must not
    // hold it, show the hand or, on release, start a glide that closes the gate.
    down(at(item(Group::Shelf, 2)));
    EXPECT_FALSE(level_->group(Group::Shelf).held[1]);
    EXPECT_FALSE(level_->handPointer()->isVisible());
    up(at(item(Group::Shelf, 2)));
    EXPECT_TRUE(gate());
}

TEST_F(CleaningTest, TheLastShelfItemCheersThenTheTableBegins) {
    enterPlaying();
    playGroup(Group::Shelf);
    ASSERT_FALSE(HasFatalFailure());
    // 1.1 s after the last placing: the end chain ran 0.1 s ago.
    EXPECT_EQ(effects("sounds/completion.mp3"), 1);
    // The last cheer waits for the chime (1.2 s) to end.
    EXPECT_EQ(cheers(), 3);
    EXPECT_FALSE(level_->group(Group::Table).available[0]);
    // Now 2.1 s after the last placing. The table opens within this second, while the chime that
    // began at about 1.0 s is still sounding.
    wait(1.0);
    EXPECT_TRUE(level_->group(Group::Table).available[0]);
    EXPECT_EQ(sceneAnimation(), "bitemAni1");
    // At 2.4 s the chime, which ran from about 1.0 to 2.2 s, is over, so the fourth cheer that
    // waited for it has been heard.
    wait(0.3);
    EXPECT_EQ(cheers(), 4);
}

TEST_F(CleaningTest, TheBasketButtonAnswersOnlyOnceAfterTheTable) {
    enterPlaying();
    reach(Stage::Table);
    ASSERT_FALSE(HasFatalFailure());
    // reach(Stage::Table) has played the shelf alone. A tap this early must neither enable the
    // button nor disturb the highlight of the first table item.
    tap(buttonOf(1));  // the panel has not even come in
    EXPECT_FALSE(level_->basketButtonEnabled());
    EXPECT_EQ(sceneAnimation(), "bitemAni1");
    // playStage continues from the present state; calling reach() here would start again with the
    // shelf.
    playStage(Stage::Table);
    EXPECT_TRUE(level_->basketButtonEnabled());
    EXPECT_EQ(panelAnimation(), "btnAni1");
    // Asked for a beat after the button comes.
    EXPECT_EQ(effects("sounds/level1/speaking/dustBin.mp3"), 0);
    wait(1.05);
    EXPECT_EQ(effects("sounds/level1/speaking/dustBin.mp3"), 1);
    tap(buttonOf(1));
    EXPECT_FALSE(level_->basketButtonEnabled());
    EXPECT_EQ(level_->buttonsTimeline()->getCurrentFrame(), 50);
    EXPECT_EQ(sceneAnimation(), "basketCome");
    // The count is taken after the accepted tap, so an unchanged number shows that the second tap
    // was ignored, not merely that it had no visible result.
    const int presses = effects("sounds/selection.mp3");
    tap(buttonOf(1));
    EXPECT_EQ(effects("sounds/selection.mp3"), presses);
    wait(1.1);
    EXPECT_TRUE(level_->group(Group::Basket).available[0]);
    EXPECT_EQ(errorsText(), "");
}

// ---- Rubbing tasks

struct RubCase {
    Rub rub;
    Stage stage;
    // Also decides where to look afterwards: a tool from a button is hidden again and its icon
    // returns, while the glue stays visible in the scene.
    int button;  // taken from this tool button; 0: the glue, taken itself
    const char* sound;
    bool fades;  // the dirt fades as it is rubbed
    // The tool's resting position in its parent's space, compared with getPosition() and not with
    // a world point.
    eng::Vec2 home;
    // Played on the panel's timeline for tools with a button, on the level's timeline for the
    // glue.
    const char* highlight;
};

constexpr const char* kRubbingSound = "sounds/level1/colour-rubing.mp3";

class RubbingTest : public CleaningTest, public testing::WithParamInterface<RubCase> {};

// Splits one task over two holds. Progress and faded dirt must survive the release while tool,
// sound and particles are reset, and the 251st move in total must finish the task.
TEST_P(RubbingTest, ReleasedHalfWayTheToolGoesHomeAndTheWorkStays) {
    const RubCase c = GetParam();
    enterPlaying();
    reach(c.stage);
    ASSERT_FALSE(HasFatalFailure());
    eng::Node* dirt = level_->rubTarget(c.rub);
    const int opacity = dirt->getOpacity();
    // The opacity sums below need this start: 255 leaves 155 after 100 moves and 5 after 250, so
    // the dirt cannot vanish before the finishing move.
    ASSERT_EQ(opacity, 255) << "the dirt starts fully opaque";
    const int rubSounds = effects(c.sound);
    const int completions = effects("sounds/completion.mp3");
    takeAndRub(c.rub, 100);
    // One move adds 1/250 to the bar, so 100 moves give 0.4. The tolerance leaves room for
    // rounding in the float.
    EXPECT_NEAR(level_->progress(), 0.4f, 1e-5);
    EXPECT_TRUE(level_->progressBar()->isVisible());
    EXPECT_EQ(dirt->getOpacity(), c.fades ? opacity - 100 : opacity);
    EXPECT_TRUE(level_->rubParticle(c.rub)->isEmitting());
    EXPECT_EQ(effects(c.sound), rubSounds + 1);
    // Counted just before the release, so the difference of one belongs to letting go, which
    // silences the rubbing sound by stopping every effect.
    const int stops = audioCalls("stopAllEffects", "");
    up(offTarget());
    EXPECT_FALSE(gate());
    EXPECT_FALSE(level_->rubParticle(c.rub)->isEmitting());
    EXPECT_EQ(audioCalls("stopAllEffects", ""), stops + 1);
    // Long enough for the tool to reach home and the gate to open; before that the second
    // takeAndRub would find its touch blocked.
    wait(0.45);
    EXPECT_TRUE(gate());
    EXPECT_EQ(level_->rubTool(c.rub)->getPosition(), c.home);
    EXPECT_TRUE(level_->progressBar()->isVisible());
    // A tool from a button disappears once home, but the glue is itself the thing to be taken next
    // and has to stay in view.
    EXPECT_EQ(level_->rubTool(c.rub)->isVisible(), c.button == 0);
    if (c.button > 0) {
        EXPECT_TRUE(level_->toolButtonIcon(c.button)->isVisible());
        EXPECT_EQ(panelAnimation(), c.highlight);
    } else {
        EXPECT_FLOAT_EQ(level_->rubTool(c.rub)->getRotation(), 119.13f);
        EXPECT_EQ(sceneAnimation(), c.highlight);
    }
    // Taken again, the bar goes on from 0.4: 150 moves fill it, the next finishes.
    takeAndRub(c.rub, 150);
    // The bar is full now, at 100 + 150 = 250 moves, yet the task is still open: being full is not
    // what ends it, the next move on the dirt is.
    EXPECT_TRUE(level_->rubEnabled(c.rub));
    EXPECT_EQ(dirt->getOpacity(), c.fades ? opacity - 250 : opacity);
    rubOn(c.rub, 1);
    EXPECT_FALSE(level_->rubEnabled(c.rub));
    EXPECT_FALSE(level_->progressBar()->isVisible());
    EXPECT_FLOAT_EQ(level_->progress(), 0.0f);
    // The finishing move clears the dirt completely. One more ordinary step would take the opacity
    // from 5 to 4, not to 0.
    EXPECT_EQ(dirt->getOpacity(), c.fades ? 0 : opacity);
    EXPECT_EQ(effects("sounds/completion.mp3"), completions + 1);
    // Finishing has already ended the hold, so this release must not start the way home, which
    // would close the gate.
    up(at(dirt));
    EXPECT_TRUE(gate()) << "a finished tool is not released";
    EXPECT_EQ(errorsText(), "");
}

// The three tools with buttons share one sound and fade their dirt. The glue differs in both, and
// its button 0 sends takeOf() to the glue itself.
INSTANTIATE_TEST_SUITE_P(
    Tools, RubbingTest,
    testing::Values(
        RubCase{Rub::Floor, Stage::Floor, 2, kRubbingSound, true, {96, 314}, "btnAni2"},
        RubCase{Rub::TableDust, Stage::TableDust, 3, kRubbingSound, true, {89, 221}, "btnAni3"},
        RubCase{Rub::Spider, Stage::Spider, 4, kRubbingSound, true, {91, 112}, "btnAni4"},
        RubCase{
            Rub::Glue, Stage::Glue, 0, "sounds/level1/drop.mp3", false, {535, 150}, "glueAni"}));

// The glue waits on the toy's card, clear of the card's border (0.04 of its 520-point height).
TEST_F(CleaningTest, TheGlueWaitsInsideTheToyCardsBorder) {
    enterPlaying();
    reach(Stage::Glue);
    ASSERT_FALSE(HasFatalFailure());
    eng::Node* card = eng::findNodeByPath(level_, "toyScreen");
    // Asserted because worldBox reads through the pointer.
    ASSERT_NE(card, nullptr);
    // Gives the upright box around a node in world space. The glue rests turned by 119.13 degrees,
    // so two opposite corners would not bound it; all four are converted and the smallest and
    // largest coordinates kept.
    auto worldBox = [](const eng::Node* n) {
        const eng::Size s = n->getContentSize();
        // The origin starts far too large and x1, y1 far too small, so the first corner replaces
        // all four values.
        eng::Rect box(1e9f, 1e9f, 0, 0);
        float x1 = -1e9f, y1 = -1e9f;
        for (eng::Vec2 corner : {eng::Vec2{0, 0}, eng::Vec2{s.width, 0}, eng::Vec2{0, s.height},
                                 eng::Vec2{s.width, s.height}}) {
            const eng::Vec2 w = n->convertToWorldSpace(corner);
            box.origin.x = std::min(box.origin.x, w.x), box.origin.y = std::min(box.origin.y, w.y);
            x1 = std::max(x1, w.x), y1 = std::max(y1, w.y);
        }
        // The size can be set only after the loop, when the lowest and highest corners are both
        // known.
        box.size = eng::Size(x1 - box.origin.x, y1 - box.origin.y);
        return box;
    };
    const eng::Rect glue = worldBox(level_->rubTool(Rub::Glue));
    // This is the card's whole box, border included; the border is taken off side by side in the
    // checks below.
    const eng::Rect inner = worldBox(card);
    const float border = 20.8f;
    EXPECT_GE(glue.minX(), inner.minX() + border);
    EXPECT_LE(glue.maxX(), inner.maxX() - border);
    EXPECT_GE(glue.minY(), inner.minY() + border);
    EXPECT_LE(glue.maxY(), inner.maxY() - border);
}

TEST_F(CleaningTest, TouchingAToolButtonWithoutMovingPutsTheToolBack) {
    enterPlaying();
    reach(Stage::Floor);
    ASSERT_FALSE(HasFatalFailure());
    down(buttonOf(2));
    // The tool takes the place of its icon at the touch itself, before any move, so the two are
    // not seen together.
    EXPECT_TRUE(level_->rubTool(Rub::Floor)->isVisible());
    EXPECT_FALSE(level_->toolButtonIcon(2)->isVisible());
    expectPointerAt({251, 147});
    EXPECT_EQ(level_->buttonsTimeline()->getCurrentFrame(), 50);
    up(buttonOf(2));
    EXPECT_FALSE(gate());
    // Still closed after 0.15 s and open by 0.45 s: a tool's way home takes longer than 0.15 s,
    // and touches are refused until it ends.
    wait(0.15);
    EXPECT_FALSE(gate());
    wait(0.3);
    EXPECT_TRUE(gate());
    EXPECT_FALSE(level_->rubTool(Rub::Floor)->isVisible());
    EXPECT_TRUE(level_->toolButtonIcon(2)->isVisible());
    EXPECT_EQ(panelAnimation(), "btnAni2");
    // Putting the tool back unused does not use up the task; it can be taken again.
    EXPECT_TRUE(level_->rubEnabled(Rub::Floor));
}

TEST_F(CleaningTest, TheRubbingSoundStartsOncePerHold) {
    enterPlaying();
    reach(Stage::Floor);
    ASSERT_FALSE(HasFatalFailure());
    const int before = effects("sounds/level1/colour-rubing.mp3");
    takeAndRub(Rub::Floor, 5);
    // Leaving the dirt stops neither sound nor particles. Both belong to the hold, which is why
    // coming back does not start the sound a second time.
    move(offTarget());
    EXPECT_TRUE(level_->rubSoundOn()) << "the sound goes on off the dirt";
    EXPECT_TRUE(level_->rubParticle(Rub::Floor)->isEmitting());
    rubOn(Rub::Floor, 5);
    EXPECT_EQ(effects("sounds/level1/colour-rubing.mp3"), before + 1);
    up(offTarget());
    EXPECT_FALSE(level_->rubSoundOn());
    // Lets the tool get home and the gate open. Without this wait the next touch would be refused
    // and the second sound never start.
    wait(0.5);
    takeAndRub(Rub::Floor, 1);
    EXPECT_EQ(effects("sounds/level1/colour-rubing.mp3"), before + 2);
}

TEST_F(CleaningTest, TheGlueTiltsOnTheToyAndTheToyKeepsItsLook) {
    enterPlaying();
    reach(Stage::Glue);
    ASSERT_FALSE(HasFatalFailure());
    eng::Node* glue = level_->rubTool(Rub::Glue);
    down(at(glue));
    EXPECT_EQ(level_->sceneTimeline()->getCurrentFrame(), 1370);
    expectPointerAt({354, 311});
    // The finger moves but has not met the toy yet, so the glue is carried without dripping.
    move(offTarget());
    EXPECT_FALSE(level_->rubParticle(Rub::Glue)->isEmitting()) << "no drops before the toy";
    // The first contact turns the glue from its resting 119.13 to -30 degrees and starts the
    // drops; both then last until release.
    rubOn(Rub::Glue, 3);
    EXPECT_FLOAT_EQ(glue->getRotation(), -30.0f);
    EXPECT_TRUE(level_->rubParticle(Rub::Glue)->isEmitting());
    move(offTarget());
    EXPECT_FLOAT_EQ(glue->getRotation(), -30.0f) << "the tilt stays off the toy";
    EXPECT_EQ(level_->toyTarget()->getOpacity(), 255);
    up(offTarget());
    // Checked without a wait: the angle is reset at the release, not at the end of the way home.
    EXPECT_FLOAT_EQ(glue->getRotation(), 119.13f);
}

TEST_F(CleaningTest, AfterTheSpiderThePanelLeavesAndNoButtonAnswers) {
    enterPlaying();
    reach(Stage::Glue);
    ASSERT_FALSE(HasFatalFailure());
    // Frame 0 is the panel's state once it has left. Its buttons still have positions to tap, so
    // their silence below has to come from being disabled.
    EXPECT_EQ(level_->buttonsTimeline()->getCurrentFrame(), 0);
    EXPECT_EQ(sceneAnimation(), "glueAni");
    const int presses = effects("sounds/selection.mp3");
    for (int b = 1; b <= 4; ++b) tap(buttonOf(b));
    EXPECT_EQ(effects("sounds/selection.mp3"), presses);
}

// ---- Toy and pillow

TEST_F(CleaningTest, TheToyAnswersOneTapAfterTheGlue) {
    enterPlaying();
    reach(Stage::Glue);
    ASSERT_FALSE(HasFatalFailure());
    // Too early: the glue is not finished, so the tap must not start the toy's animation.
    tap(at(level_->toyTarget()));
    EXPECT_NE(sceneAnimation(), "planIsOk");
    playStage(Stage::Glue);
    expectPointerAt({359, 295});
    const int completions = effects("sounds/completion.mp3");
    tap(at(level_->toyTarget()));
    EXPECT_EQ(sceneAnimation(), "planIsOk");
    EXPECT_FALSE(level_->handPointer()->isVisible());
    EXPECT_FALSE(level_->toyTapEnabled());
    wait(1.0);
    EXPECT_EQ(effects("sounds/completion.mp3"), completions + 1);
    // Tapped again while the first tap's chain is running. The cotton is still ready 3.2 s after
    // the first tap, the time playStage allows, so the chain was not restarted.
    tap(at(level_->toyTarget()));
    wait(2.2);
    EXPECT_TRUE(level_->stuffEnabled(Stuff::Cotton));
    EXPECT_EQ(sceneAnimation(), "cottonAni");
}

// The cotton follows the same pattern as the sorted items: dropped elsewhere it returns and waits
// again, and on the pillow it is taken from the hand during a move.
TEST_F(CleaningTest, CottonDroppedAwayFromThePillowGoesBack) {
    enterPlaying();
    reach(Stage::Cotton);
    ASSERT_FALSE(HasFatalFailure());
    eng::Node* cotton = level_->stuffTool(Stuff::Cotton);
    down(at(cotton));
    EXPECT_EQ(level_->sceneTimeline()->getCurrentFrame(), 1550);
    expectPointerAt({260, 399});
    move(offTarget());
    up(offTarget());
    EXPECT_FALSE(gate());
    // The gate opens when the cotton is back; touched sooner, it could not be taken for the second
    // try.
    wait(0.45);
    EXPECT_TRUE(gate());
    EXPECT_EQ(cotton->getPosition(), eng::Vec2(491, 139));
    EXPECT_EQ(sceneAnimation(), "cottonAni");
    EXPECT_TRUE(level_->stuffEnabled(Stuff::Cotton));
    // Dropped at its first touch of the pillow, the finger still down.
    down(at(cotton));
    slide(at(cotton), at(level_->pillowTarget()));
    EXPECT_FALSE(level_->stuffEnabled(Stuff::Cotton));
    EXPECT_EQ(sceneAnimation(), "cottonMove");
    up(at(level_->pillowTarget()));
    // The drop has already ended the hold, so lifting the finger does not send the cotton home.
    EXPECT_TRUE(gate());
    wait(2.1);
    EXPECT_TRUE(level_->stuffEnabled(Stuff::Needle));
    EXPECT_EQ(sceneAnimation(), "needleAni");
}

TEST_F(CleaningTest, SewingCutsEveryEffectWhenItEnds) {
    enterPlaying();
    reach(Stage::Needle);
    ASSERT_FALSE(HasFatalFailure());
    dropStuff(Stuff::Needle);
    EXPECT_EQ(sceneAnimation(), "needleMove");
    EXPECT_EQ(effects("sounds/level1/needle-sound.mp3"), 1);  // heard only while sewing
    // Read after dropStuff has lifted the finger, so a stop caused by the drop itself would not be
    // counted as the end of the sewing.
    const int stops = audioCalls("stopAllEffects", "");
    wait(5.4);
    EXPECT_EQ(audioCalls("stopAllEffects", ""), stops + 1);
    // With the 5.4 s above this makes 8.4 s, the wait playStage uses after the needle before the
    // vase can be played.
    wait(3.0);
    EXPECT_TRUE(level_->group(Group::Vase).available[0]);
    EXPECT_EQ(sceneAnimation(), "vItemAni1");
    EXPECT_EQ(errorsText(), "");
}

}  // namespace
}  // namespace cleaning_tests
