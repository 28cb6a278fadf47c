/*
 * Plays the care level's dining room through touches alone and reads back the level's state,
 * timelines and sound counts. The room opens only after the nine tool tasks, so each test works
 * through those first. From there one food is offered at a time, a drag over its own mouth has it
 * eaten, and the next is offered a little over three seconds later. After the sixth comes the
 * level complete overlay. Sound counts run from earlier play too, so the tests often compare them
 * with a reading taken beforehand.
 */
#include "care_fixture.hpp"
#include "completion/level_up.hpp"

namespace care_tests {
namespace {

class CareFeedingTest : public CareTest {
protected:
    // A failed ASSERT inside finishTask leaves only that helper, so the run goes on to the check
    // here that the first food is really on offer.
    GamePlaySceneLevel1* enterFeeding() {
        enterPlaying();
        finishTasksUpTo(9);
        EXPECT_TRUE(level_->foodEnabled(1));
        return level_;
    }
    eng::Vec2 foodAt(int k) const { return eng::worldCentre(*level_->food(k)); }
    eng::Vec2 mouthOf(int k) const { return eng::worldCentre(*level_->mouth(k)); }
    // The food is eaten on the move, as soon as it is over the mouth. The lift only ends the
    // touch, so that the next down starts a new one.
    void feed(int k) {
        down(foodAt(k));
        move(mouthOf(k));
        up(mouthOf(k));
    }
    game::LevelUp* overlay() const {
        for (const auto& child : level_->getChildren())
            if (auto* up = dynamic_cast<game::LevelUp*>(child.get())) return up;
        return nullptr;
    }
};

TEST_F(CareFeedingTest, TheDiningRoomComesInAfterTheNinthTool) {
    auto* level = enterFeeding();
    ASSERT_TRUE(level);
    EXPECT_TRUE(find("bg2")->isShown());
    EXPECT_EQ(find("bg2")->getOpacity(), 255);
    EXPECT_EQ(level->backgroundTimeline()->getCurrentAnimation(), "foodAni1");
    EXPECT_EQ(level->buttonsTimeline()->getCurrentFrame(), 0);
    for (int k = 1; k <= 9; ++k) EXPECT_FALSE(level->toolEnabled(k)) << k;
    // No tool button answers any more.
    tap(buttonOf(9));
    EXPECT_FALSE(level->toolPicked(9));
    EXPECT_EQ(errorsText(), "");
}

// The bathroom's friends are gone before the dining room fades in over the bathroom: neither
// shows through the half-drawn room, frame by frame.
TEST_F(CareFeedingTest, TheBathroomsFriendsNeverShowThroughTheDiningRoom) {
    auto* level = enterPlaying();
    ASSERT_TRUE(level);
    // Task 9 is worked by hand because finishTask would also wait 3.2 s for its sequence, and the
    // fade to be watched frame by frame would pass within that wait.
    finishTasksUpTo(8);
    pickAndRub(9, kFullBar + 1);
    up(targetOf(9));
    eng::Node* room = find("level1Root/bg2");
    int halfDrawn = 0;
    for (int step = 0; step < 150 && room->getOpacity() < 255; ++step) {
        if (room->isShown() && room->getOpacity() > 0) {
            ++halfDrawn;
            EXPECT_EQ(find("char1")->getDisplayedOpacity(), 0) << step;
            EXPECT_EQ(find("char3")->getDisplayedOpacity(), 0) << step;
        }
        frame();
    }
    EXPECT_EQ(room->getOpacity(), 255);
    // Without this the test could pass with no half-drawn frame ever checked, for instance if the
    // room appeared at full opacity at once.
    EXPECT_GE(halfDrawn, 20);
    EXPECT_EQ(errorsText(), "");
}

TEST_F(CareFeedingTest, OnlyTheOfferedFoodIsTakenAndOnlyByItsOwnMouth) {
    auto* level = enterFeeding();
    ASSERT_TRUE(level);
    const int presses = effects("sounds/selection.mp3");
    tap(foodAt(2));
    EXPECT_FALSE(level->foodPicked(2));
    EXPECT_EQ(effects("sounds/selection.mp3"), presses);

    down(foodAt(1));
    EXPECT_TRUE(level->foodPicked(1));
    EXPECT_EQ(level->selectedFood(), 0);
    EXPECT_EQ(level->backgroundTimeline()->getCurrentFrame(), 20);
    EXPECT_FALSE(level->backgroundTimeline()->isPlaying());
    expectPointerAt({201, 343});
    // Over the other friend's mouth nothing happens.
    move(mouthOf(2));
    EXPECT_TRUE(level->foodPicked(1));
    EXPECT_EQ(effects("sounds/level1/eat1.mp3") + effects("sounds/level1/eat2.mp3"), 0);
    move(mouthOf(1));
    EXPECT_FALSE(level->foodPicked(1));
    EXPECT_FALSE(level->foodEnabled(1));
    EXPECT_FALSE(level->handPointer()->isVisible());
    EXPECT_EQ(level->backgroundTimeline()->getCurrentAnimation(), "foodMove1");
    EXPECT_EQ(effects("sounds/level1/eat1.mp3"), 1);
    EXPECT_EQ(level->actionTimeline(4)->getCurrentAnimation(), "ani1");
    // The food has already left the finger, so this lift starts no glide home and the gate stays
    // open, unlike the lift that drops a food.
    up(mouthOf(1));
    EXPECT_TRUE(gate());

    // Nothing is offered while the friend eats.
    wait(3.2);
    // The two waits bracket the moment the next food opens: after 3.2 s and by 3.4 s. Other tests
    // wait 3.4 s between meals for this reason.
    EXPECT_FALSE(level->foodEnabled(2));
    wait(0.2);
    EXPECT_TRUE(level->foodEnabled(2));
    EXPECT_EQ(level->backgroundTimeline()->getCurrentAnimation(), "foodAni2");
    EXPECT_EQ(cheers(), 10);
    EXPECT_EQ(errorsText(), "");
}

TEST_F(CareFeedingTest, ADroppedFoodGoesBackAndIsOfferedAgain) {
    auto* level = enterFeeding();
    ASSERT_TRUE(level);
    const eng::Vec2 home = level->food(1)->getPosition();
    down(foodAt(1));
    move({480, 500});
    EXPECT_EQ(level->food(1)->getPosition(), (eng::Vec2{480, 500}));
    up({480, 500});
    EXPECT_FALSE(gate());
    EXPECT_FALSE(level->foodPicked(1));
    EXPECT_TRUE(level->foodEnabled(1));
    EXPECT_FALSE(level->handPointer()->isVisible());
    // The gate is closed only while the food travels home; a quarter of a second covers that.
    wait(0.25);
    EXPECT_TRUE(gate());
    EXPECT_EQ(level->food(1)->getPosition(), home);
    EXPECT_EQ(level->backgroundTimeline()->getCurrentAnimation(), "foodAni1");
    EXPECT_TRUE(level->backgroundTimeline()->isPlaying());
    EXPECT_EQ(errorsText(), "");
}

TEST_F(CareFeedingTest, AWholePlayThroughEndsOnTheLevelCompleteOverlay) {
    auto* level = enterFeeding();
    ASSERT_TRUE(level);
    struct Meal {
        int eater;
        const char* sound;
    };
    // The eater is the number of the friend's action timeline, 4 or 5, so 9 minus it gives the
    // other friend.
    const Meal meals[] = {{4, "sounds/level1/eat1.mp3"}, {5, "sounds/level1/eat2.mp3"},
                          {4, "sounds/level1/eat1.mp3"}, {5, "sounds/level1/eat2.mp3"},
                          {5, "sounds/level1/eat2.mp3"}, {4, "sounds/level1/drink.mp3"}};
    for (int k = 1; k <= 6; ++k) {
        ASSERT_TRUE(level->foodEnabled(k)) << k;
        const int sounds = effects(meals[k - 1].sound);
        // Parking both timelines clears the animation name left by an earlier meal. At the second
        // meal friend 5 eats, and friend 4 would otherwise still be able to show "ani1" from the
        // first.
        level->actionTimeline(4)->gotoFrameAndPause(0);
        level->actionTimeline(5)->gotoFrameAndPause(0);
        feed(k);
        EXPECT_EQ(effects(meals[k - 1].sound), sounds + 1) << k;
        EXPECT_EQ(level->actionTimeline(meals[k - 1].eater)->getCurrentAnimation(), "ani1") << k;
        EXPECT_EQ(level->actionTimeline(9 - meals[k - 1].eater)->getCurrentAnimation(), "") << k;
        if (k < 6) wait(3.4);
    }
    // Read before the last wait, since the completion chime sounds within it; the overlay then
    // needs up to a second more.
    const int completions = effects("sounds/completion.mp3");
    wait(3.4);
    EXPECT_EQ(effects("sounds/completion.mp3"), completions + 1);
    EXPECT_FALSE(overlay());
    wait(1.0);
    ASSERT_TRUE(overlay());
    EXPECT_EQ(overlay()->getLocalZOrder(), 20);
    EXPECT_EQ(effects("sounds/star-particles-2.mp3"), 1);
    EXPECT_EQ(effects("sounds/when-sparkles-drop.mp3"), 1);
    EXPECT_FLOAT_EQ(level->homeButton()->getScale(), 0.0f);
    EXPECT_FLOAT_EQ(level->nextButton()->getScale(), 0.0f);
    EXPECT_FLOAT_EQ(level->cameraButton()->getScale(), 0.0f);
    EXPECT_FALSE(level->music().soundButtonMenu()->isVisible());
    for (int k = 1; k <= 6; ++k) EXPECT_FALSE(level->foodEnabled(k)) << k;
    EXPECT_EQ(errorsText(), "");
}

}  // namespace
}  // namespace care_tests
