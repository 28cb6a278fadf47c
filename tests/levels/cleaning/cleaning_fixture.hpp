#pragma once

#include <string>

#include "engine/particles/particle_system.hpp"
#include "levels/cleaning/game_play_scene_cleaning.hpp"
#include "support/level_fixture.hpp"

namespace cleaning_tests {

using game::GamePlaySceneCleaning;
using game::cleaning::Group;
using game::cleaning::kGroups;
using game::cleaning::kRubs;
using game::cleaning::kStuff;
using game::cleaning::Rub;
using game::cleaning::Stuff;

// The stages of the level, in their order; reach(s) plays every stage before s.
enum class Stage {
    Shelf,
    Table,
    BasketButton,
    Basket,
    Floor,
    TableDust,
    Spider,
    Glue,
    Toy,
    Cotton,
    Needle,
    Vase,
    Done
};

// The cleaning level run as the first scene, without the menus before it.
class CleaningTest : public testing_support::LevelTest<GamePlaySceneCleaning, 2> {
protected:
    // Moves on the dirt that fill the bar from empty; the next one finishes the task.
    static constexpr int kFullBar = 250;

    // The first shelf item waits by the time the banner has gone.
    void settleIntoPlay() override { EXPECT_TRUE(level_->group(Group::Shelf).available[0]); }

    eng::Node* item(Group g, int k) const { return level_->group(g).items[size_t(k - 1)]; }
    static eng::Vec2 at(const eng::Node* n) { return eng::worldCentre(*n); }
    eng::Vec2 targetOf(Group g) const { return at(level_->group(g).target); }
    eng::Vec2 buttonOf(int b) const { return at(level_->toolButton(b)); }
    // Where a rubbing tool is taken: its button, or the glue itself.
    eng::Vec2 takeOf(Rub r) const {
        const int b = kRubs[size_t(r)].button;
        return b > 0 ? buttonOf(b) : at(level_->rubTool(r));
    }
    // A point of the floor well away from every target and button.
    static eng::Vec2 offTarget() { return {620, 300}; }

    // Down on the item and moved onto its place; the finger stays down.
    void carryOnto(Group g, int k) {
        down(at(item(g, k)));
        slide(at(item(g, k)), targetOf(g));
    }
    void slide(eng::Vec2 from, eng::Vec2 to, int moves = 8) {
        for (int i = 1; i <= moves; ++i) {
            const float f = float(i) / float(moves);
            move({from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f});
        }
    }
    void placeItem(Group g, int k) {
        carryOnto(g, k);
        up(targetOf(g));
    }
    // Every item of a group placed, with the 1 s each takes to settle.
    void playGroup(Group g) {
        for (int k = 1; k <= level_->group(g).count; ++k) {
            ASSERT_TRUE(level_->group(g).available[size_t(k - 1)])
                << "group " << int(g) << " item " << k;
            placeItem(g, k);
            wait(1.1);
        }
    }
    // Takes the tool and rubs it on its dirt for the given number of moves; the finger stays
    // down.
    void takeAndRub(Rub r, int moves) {
        down(takeOf(r));
        rubOn(r, moves);
    }
    void rubOn(Rub r, int moves) {
        const eng::Vec2 p = at(level_->rubTarget(r));
        for (int i = 0; i < moves; ++i) move({p.x + (i % 2 ? 6.0f : -6.0f), p.y});
    }
    void finishRub(Rub r) {
        ASSERT_TRUE(level_->rubEnabled(r)) << "rub " << int(r);
        takeAndRub(r, kFullBar + 1);
        up(at(level_->rubTarget(r)));
        ASSERT_FALSE(level_->rubEnabled(r));
    }
    void dropStuff(Stuff s) {
        ASSERT_TRUE(level_->stuffEnabled(s));
        const eng::Vec2 from = at(level_->stuffTool(s));
        down(from);
        slide(from, at(level_->pillowTarget()));
        up(at(level_->pillowTarget()));
    }

    // Plays one stage and waits for the chain that opens the next.
    void playStage(Stage s) {
        switch (s) {
            case Stage::Shelf:
                playGroup(Group::Shelf);
                wait(1.1);
                break;
            case Stage::Table:
                playGroup(Group::Table);
                wait(2.4);
                break;
            case Stage::BasketButton:
                tap(buttonOf(1));
                wait(1.1);
                break;
            case Stage::Basket:
                playGroup(Group::Basket);
                wait(2.1);
                break;
            case Stage::Floor:
                finishRub(Rub::Floor);
                wait(1.7);
                break;
            case Stage::TableDust:
                finishRub(Rub::TableDust);
                wait(1.5);
                break;
            case Stage::Spider:
                finishRub(Rub::Spider);
                wait(2.5);
                break;
            case Stage::Glue:
                finishRub(Rub::Glue);
                wait(1.5);
                break;
            case Stage::Toy:
                tap(at(level_->toyTarget()));
                wait(3.2);
                break;
            case Stage::Cotton:
                dropStuff(Stuff::Cotton);
                wait(2.1);
                break;
            case Stage::Needle:
                dropStuff(Stuff::Needle);
                wait(8.4);
                break;
            case Stage::Vase:
                playGroup(Group::Vase);
                wait(1.8);
                break;
            case Stage::Done:
                break;
        }
    }
    void reach(Stage s) {
        for (int i = 0; i < int(s); ++i) {
            playStage(Stage(i));
            if (testing::Test::HasFatalFailure()) return;
        }
    }

    // The hand bobs by 5 points; it is put at its place in whatever phase the bob is.
    void expectPointerAt(eng::Vec2 p) const {
        const eng::Vec2 now = level_->handPointer()->getPosition();
        EXPECT_TRUE(level_->handPointer()->isVisible());
        EXPECT_FLOAT_EQ(now.x, p.x);
        EXPECT_NEAR(now.y, p.y, 5.5f);
    }
    int cheers() const {
        int n = 0;
        for (int i = 0; i < 9; ++i)
            n += effects("sounds/expressions/" + std::to_string(i) + ".mp3");
        return n;
    }
    std::string sceneAnimation() const { return level_->sceneTimeline()->getCurrentAnimation(); }
    std::string panelAnimation() const { return level_->buttonsTimeline()->getCurrentAnimation(); }
};

}  // namespace cleaning_tests
