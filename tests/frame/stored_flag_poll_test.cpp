/*
 * Checks the polling of a stored flag by counting two callbacks, one for a look that finds it
 * false and one for the end. The polling runs as an action on a layer in the running scene, so the
 * fixture's clock drives it and stopping the layer's actions ends it.
 */
#include "frame/stored_flag_poll.hpp"

#include "engine/scene/layer.hpp"
#include "frame/stored_keys.hpp"
#include "support/game_fixture.hpp"

namespace {

class StoredFlagPollTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        auto scene = eng::Scene::create();
        owner_ = eng::Layer::create();
        scene->addChild(owner_);
        start(scene);
    }
    void poll() {
        game::pollUntilStored(
            *owner_, game::keys::kMoreAppsClosed, [this] { ++done_; }, [this] { ++looks_; });
    }

    std::shared_ptr<eng::Layer> owner_;
    int done_ = 0;
    int looks_ = 0;  // the looks that found the flag still false
};

TEST_F(StoredFlagPollTest, AFlagAlreadyStoredIsDoneAtOnce) {
    store().setBool("MoreAppClick", true);
    poll();
    EXPECT_EQ(done_, 1);
    EXPECT_EQ(looks_, 0);
    EXPECT_EQ(owner_->getNumberOfRunningActions(), 0);
}

TEST_F(StoredFlagPollTest, LooksEveryTwoSecondsUntilTheFlagIsStored) {
    store().setBool("MoreAppClick", false);
    poll();
    EXPECT_EQ(looks_, 1);
    wait(1.9);
    EXPECT_EQ(looks_, 1);
    wait(0.2);
    EXPECT_EQ(looks_, 2);
    store().setBool("MoreAppClick", true);
    // The clock stands at 1.9 + 0.2 + 1.7 = 3.8 s: the flag is already true, but the next look
    // comes only at 4 s.
    wait(1.7);
    EXPECT_EQ(done_, 0);
    wait(0.2);  // 4 s
    EXPECT_EQ(done_, 1);
    EXPECT_EQ(looks_, 2);
    wait(5);
    EXPECT_EQ(done_, 1);
    EXPECT_EQ(owner_->getNumberOfRunningActions(), 0);
}

TEST_F(StoredFlagPollTest, StoppingTheOwnersActionsEndsTheLooking) {
    store().setBool("MoreAppClick", false);
    poll();
    // The first look has already happened, so looks_ stays at 1.
    owner_->stopAllActions();
    store().setBool("MoreAppClick", true);
    wait(5);
    EXPECT_EQ(done_, 0);
    EXPECT_EQ(looks_, 1);
}

}  // namespace
