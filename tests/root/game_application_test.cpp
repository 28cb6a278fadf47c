/*
 * Checks how the application object starts, launches, pauses and resets, against the engine's
 * shared singletons. The launch helper calls nativeStart and then applicationDidFinishLaunching on
 * the object that became current. Several tests plant state first, such as a host view, stored
 * flags or an emptied scene table, to show what the launch keeps and what it overwrites.
 */
#include "root/game_application.hpp"

#include "frame/scene_router.hpp"
#include "root/game_session.hpp"
#include "root/process_reset.hpp"
#include "support/game_fixture.hpp"

namespace {

class GameApplicationTest : public testing_support::GameTest {
protected:
    // No view, as the host starts: the launch makes its own.
    void SetUp() override {
        GameTest::SetUp();
        eng::Director::instance().setView(nullptr);
    }
    void TearDown() override {
        // This also runs after a test that never started the application, such as the process
        // reset one, so nativeStop has to cope with that.
        game::nativeStop();
        GameTest::TearDown();
    }
    static bool launch() {
        game::nativeStart();
        return game::currentApplication()->applicationDidFinishLaunching();
    }
};

TEST_F(GameApplicationTest, SecondStartReplacesTheApplicationObject) {
    game::nativeStart();
    auto* first = game::currentApplication();
    EXPECT_EQ(eng::Application::getInstance(), first);
    game::nativeStart();
    // The new pointer is not compared with the first one: once an object is freed, the allocator
    // may hand out its address again.
    EXPECT_NE(game::currentApplication(), nullptr);
    EXPECT_EQ(eng::Application::getInstance(), game::currentApplication());
}

TEST_F(GameApplicationTest, LaunchSetsTheViewAndTheSearchOrder) {
    // Emptied first, so that the six paths counted below can only come from the launch.
    eng::FileUtils::instance().clearSearchPaths();
    ASSERT_TRUE(launch());
    auto& director = eng::Director::instance();
    ASSERT_TRUE(director.getView());
    EXPECT_EQ(director.getView()->getName(), "thisGame");
    EXPECT_FALSE(director.isDisplayStats());
    EXPECT_DOUBLE_EQ(director.getAnimationInterval(), 1.0 / 30);
    EXPECT_EQ(director.getVisibleSize(), eng::Size(960, 640));
    EXPECT_EQ(director.getView()->getResolutionPolicy(), eng::ResolutionPolicy::ExactFit);
    const auto& paths = eng::FileUtils::instance().searchPaths();
    ASSERT_EQ(paths.size(), 6u);
    const char* expected[] = {"Armatures", "misc", "scenes", "sounds", "starsPop", "promotion"};
    for (size_t i = 0; i < 6; ++i)
        EXPECT_NE(paths[i].find(expected[i]), std::string::npos) << paths[i];
}

TEST_F(GameApplicationTest, AHostViewIsKept) {
    eng::Director::instance().setView(
        std::make_unique<eng::FrameView>("phone", eng::Size(1920, 960)));
    ASSERT_TRUE(launch());
    EXPECT_EQ(eng::Director::instance().getView()->getName(), "phone");
}

TEST_F(GameApplicationTest, PerRunFlagsReadFalseAfterLaunch) {
    for (const char* key : {"downloadBigBanner", "downloadmoreapps", "dDone", "exitVisible"})
        store().setBool(key, true);
    ASSERT_TRUE(launch());
    // The default is true, so a key that was merely erased would fail here: the launch has to
    // store false.
    for (const char* key : {"downloadBigBanner", "downloadmoreapps", "dDone", "exitVisible"})
        EXPECT_FALSE(store().getBool(key, true)) << key;
}

TEST_F(GameApplicationTest, BackgroundFreezesTheGameAndTouchesNoKey) {
    ASSERT_TRUE(launch());
    wait(0.5);
    const double before = now();
    const auto keysBefore = store().entries().size();
    auto* scene = running();
    game::currentApplication()->applicationDidEnterBackground();
    wait(2);
    EXPECT_DOUBLE_EQ(now(), before);
    game::currentApplication()->applicationWillEnterForeground();
    frame();
    EXPECT_GT(now(), before);
    EXPECT_EQ(running(), scene);
    EXPECT_EQ(store().entries().size(), keysBefore);
}

TEST_F(GameApplicationTest, LaunchRegistersTheScenesBeforeTheFirstIsBuilt) {
    // With the table emptied, a scene can only be built if the launch fills it again.
    game::registerScenes({});
    ASSERT_TRUE(launch());
    frame();
    EXPECT_EQ(game::sceneLayerName(running()), "Splash");
    auto menu = game::buildScene(game::Destination::mainMenu());
    ASSERT_TRUE(menu);
    EXPECT_EQ(game::sceneLayerName(menu.get()), "MainMenu");
}

TEST_F(GameApplicationTest, TheProcessResetEmptiesTheSceneTable) {
    // This test does not launch, so the table must already be filled here; otherwise the null
    // after the reset would prove nothing.
    ASSERT_TRUE(game::buildScene(game::Destination::levelSelection()));
    game::resetProcess();
    EXPECT_EQ(game::buildScene(game::Destination::levelSelection()), nullptr);
}

}  // namespace
