// What the hosts read of the running game through the session's face, against the game itself.
#include <vector>

#include "completion/level_up.hpp"
#include "frame/scene_router.hpp"
#include "frame/touch_gate.hpp"
#include "root/game_session.hpp"
#include "support/game_fixture.hpp"

namespace {

using Face = game::GameSession;

class GameSessionFaceTest : public testing_support::GameTest {};

TEST_F(GameSessionFaceTest, PromotionBlockingIsTheRunningScreensOwn) {
    EXPECT_FALSE(Face::promotionBlocking());
    start(game::buildScene(game::Destination::levelSelection()));
    // The selection screen comes up with the big banner over it, and that banner is what blocks;
    // closing it flips the answer without a change of scene.
    EXPECT_TRUE(Face::promotionBlocking());
    closeBigBanner();
    EXPECT_FALSE(Face::promotionBlocking());
}

TEST_F(GameSessionFaceTest, TouchGateOpenFollowsTheGate) {
    start(game::buildScene(game::Destination::mainMenu()));
    game::touch_gate::close();
    EXPECT_FALSE(Face::touchGateOpen());
    game::touch_gate::open();
    EXPECT_TRUE(Face::touchGateOpen());
}

TEST_F(GameSessionFaceTest, LevelsCompletedAreThePanelsShownInOrder) {
    start(game::buildScene(game::Destination::playLevel(1)));
    EXPECT_EQ(Face::levelsCompleted(), std::vector<int>{});
    // The scene's first child is the level layer, which serves as both parent and argument for the
    // panels.
    auto* level = running()->getChildren().front().get();
    // Both panels share z-order 20, so the expected {2, 4} is the order in which they were added.
    for (int n : {2, 4}) level->addChild(game::LevelUp::createLevelUp(nullptr, level, n), 20);
    EXPECT_EQ(Face::levelsCompleted(), (std::vector<int>{2, 4}));
}

}  // namespace
