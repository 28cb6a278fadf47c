#pragma once

#include <string>

#include "engine/particles/particle_system.hpp"
#include "levels/care/game_play_scene_level1.hpp"
#include "promotion/exit_menu.hpp"
#include "scenes/game_play_scence_selection.hpp"
#include "support/level_fixture.hpp"

namespace care_tests {

using game::GamePlaySceneLevel1;
using game::care::Fx;
using game::care::kTasks;
using game::care::Look;
using game::care::Target;

// The care level run as the first scene, without the menus before it.
class CareTest : public testing_support::LevelTest<GamePlaySceneLevel1, 1> {
protected:
    // The first task opens 1.3 s after the entry transition.
    static constexpr double kIntro = 1.3;
    // Moves on the target that fill the bar from empty.
    static constexpr int kFullBar = 250;

    // The first task is open by the time the banner has gone.
    void settleIntoPlay() override { EXPECT_TRUE(level_->toolEnabled(1)); }

    eng::Vec2 buttonOf(int task) const {
        return centreOf("btns/btn" + std::to_string(kTasks[size_t(task - 1)].button));
    }
    eng::Vec2 targetOf(int task) const {
        return eng::worldCentre(*level_->target(kTasks[size_t(task - 1)].target));
    }
    // A point well away from every target.
    static eng::Vec2 offTarget() { return {300, 100}; }

    // Takes the tool and rubs it on its target for the given number of moves; the finger stays
    // down.
    void pickAndRub(int task, int moves) {
        down(buttonOf(task));
        rub(task, moves);
    }
    void rub(int task, int moves) {
        const eng::Vec2 at = targetOf(task);
        for (int i = 0; i < moves; ++i) move({at.x + (i % 2 ? 6.0f : -6.0f), at.y});
    }
    // The whole task from its button, then the wait for its completion sequence.
    void finishTask(int task) {
        ASSERT_TRUE(level_->toolEnabled(task)) << "task " << task;
        if (task == 6) {
            pickAndRub(task, 1);
        } else {
            pickAndRub(task, kFullBar + 1);
        }
        up(targetOf(task));
        ASSERT_FALSE(level_->toolEnabled(task)) << "task " << task;
        wait(sequenceSeconds(task) + 0.1);
    }
    static double sequenceSeconds(int task) {
        switch (task) {
            case 4:
                return 0.6 + 1.0 + 0.5 + 1.0;
            case 6:
                return 4.0 + 0.2 + 1.0;
            case 9:
                return 0.6 + 0.5 + 0.5 + 1.5;
            default:
                return 0.6 + 1.0;
        }
    }
    void finishTasksUpTo(int last) {
        for (int k = 1; k <= last; ++k) finishTask(k);
    }

    // The hand bobs by 5 points; it is put at its place in whatever phase the bob is, so it
    // stays within 5 points of that place either way.
    void expectPointerAt(eng::Vec2 p) const {
        const eng::Vec2 at = level_->handPointer()->getPosition();
        EXPECT_TRUE(level_->handPointer()->isVisible());
        EXPECT_FLOAT_EQ(at.x, p.x);
        EXPECT_NEAR(at.y, p.y, 5.5f);
    }
    int cheers() const {
        int n = 0;
        for (int i = 0; i < 9; ++i)
            n += effects("sounds/expressions/" + std::to_string(i) + ".mp3");
        return n;
    }
};

}  // namespace care_tests
