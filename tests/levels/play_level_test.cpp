// What the four play levels share through their rows: home, next and leaving everything behind.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "engine/scene/sprite.hpp"
#include "levels/dressup/dress_up_level.hpp"
#include "support/dress_up_probe.hpp"
#include "support/level_fixture.hpp"

namespace levels_tests {
namespace {

struct CornerCase {
    int level;
    // Whether the level still claims a touch that pressed home (its other checks run on).
    bool homeClaims;
    // What home leaves under "HandPointerPosition" when 7 was there.
    int pointerAfterHome;
    const char* nextLayer;
};

void PrintTo(const CornerCase& c, std::ostream* os) {
    *os << "level " << c.level;
}

class CornerButtonsTest : public testing_support::LevelTest<game::PlayLevel, 1>,
                          public ::testing::WithParamInterface<CornerCase> {
protected:
    std::string runningLayer() const {
        return running() ? running()->getChildren().front()->className() : "";
    }
    // Every action still running in the node's branch: idle loops, chains, timelines.
    static size_t actionsIn(const eng::Node& node) {
        size_t n = node.getNumberOfRunningActions();
        for (const auto& child : node.getChildren()) n += actionsIn(*child);
        return n;
    }
};

TEST_P(CornerButtonsTest, HomeLeadsToLevelSelectionAndStopsEverythingTheLevelStarted) {
    const CornerCase& c = GetParam();
    store().setInt("HandPointerPosition", 7);
    ASSERT_TRUE(enterPlaying(c.level));
    ASSERT_GT(actionsIn(*level_), 0u);
    EXPECT_EQ(touchBeganAt(level_->homeButton()->getPosition()), c.homeClaims);
    EXPECT_FALSE(gate());
    EXPECT_EQ(effects("sounds/selection.mp3"), 1);
    EXPECT_EQ(store().getInt("HandPointerPosition", 0), c.pointerAfterHome);
    // Nothing the level set going plays on over the fade: not a chain, a loop or a timeline.
    EXPECT_EQ(actionsIn(*level_), 0u);
    wait(0.6);
    EXPECT_EQ(runningLayer(), "GamePlayScenceSelection");
    EXPECT_EQ(errorsText(), "");
}

TEST_P(CornerButtonsTest, NextLeavesAtOnceForTheNextLevelAndRefusesTheTouch) {
    const CornerCase& c = GetParam();
    ASSERT_TRUE(enterPlaying(c.level));
    const int stopsBefore = audioCalls("stopAllEffects", "");
    EXPECT_FALSE(touchBeganAt(level_->nextButton()->getPosition()));
    EXPECT_EQ(effects("sounds/selection.mp3"), 1);
    EXPECT_EQ(audioCalls("stopAllEffects", ""), stopsBefore + 1);
    EXPECT_EQ(actionsIn(*level_), 0u);
    wait(0.6);
    EXPECT_EQ(runningLayer(), c.nextLayer);
    // The next level comes in under its own big banner.
    ASSERT_TRUE(layer<game::PlayLevel>());
    EXPECT_TRUE(layer<game::PlayLevel>()->promotionBlocking());
    EXPECT_EQ(errorsText(), "");
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, CornerButtonsTest,
                         ::testing::Values(CornerCase{1, true, 7, "GamePlaySceneCleaning"},
                                           CornerCase{2, true, 1, "GamePlaySceneLevel3"},
                                           CornerCase{3, false, 2, "GamePlaySceneLevel4"},
                                           CornerCase{4, false, 2, "GamePlaySceneLevel4"}),
                         [](const auto& info) {
                             return "Level" + std::to_string(info.param.level);
                         });

class HeldUnderTheExitDialogTest : public testing_support::LevelTest<game::PlayLevel, 1>,
                                   public ::testing::WithParamInterface<int> {
protected:
    // Puts the finger down on something the level lets the child carry, and answers where to
    // let it go: where the level's own steps after the release end by opening the gate.
    eng::Vec2 takeSomething(int level) {
        switch (level) {
            case 1:
                down(centreOf("btns/btn1"));  // the shampoo, let go off the friend
                return {600, 300};
            case 2:
                down(centreOf("item1"));  // the first thing for the shelf, let go on the floor
                return {600, 300};
            default: {
                // A dress, let go above the grid, well away from the friend.
                auto* dressUp = dynamic_cast<game::DressUpLevel*>(level_);
                if (!dressUp) return {};
                tap(eng::worldCentre(*game::DressUpLevel::Probe{*dressUp}.categoryButton(0)));
                down(eng::worldCentre(*dressUp->itemPicture(0, 0, 0)));
                return {200, 600};
            }
        }
    }
};

TEST_P(HeldUnderTheExitDialogTest, LettingGoDoesNotOpenWhatTheDialogClosed) {
    const int n = GetParam();
    ASSERT_TRUE(enterPlaying(n));
    const eng::Vec2 to = takeSomething(n);
    const eng::Vec2 from = finger_.position();
    for (int i = 1; i <= 8; ++i)
        move({from.x + (to.x - from.x) * float(i) / 8, from.y + (to.y - from.y) * float(i) / 8});
    key(eng::KeyCode::Back);
    wait(0.2);
    up(to);
    // Whatever the level's own steps after a release, the dialog keeps the gate closed...
    wait(3.0);
    EXPECT_FALSE(gate());
    // ...and next, beneath it, does nothing.
    tap(level_->nextButton()->getPosition());
    wait(0.6);
    EXPECT_EQ(layer<game::PlayLevel>(), level_);
    // Closed with the back key, the dialog opens the gate again once it has slid away.
    key(eng::KeyCode::Back);
    wait(1.6);
    EXPECT_TRUE(gate());
    EXPECT_EQ(errorsText(), "");
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, HeldUnderTheExitDialogTest, ::testing::Values(1, 2, 3, 4),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}  // namespace
}  // namespace levels_tests
