/*
 * Checks what the loading scene does to the stored keys, how long it stays and what it lets
 * through. The reset cases only create the scene, so the values they read back come from its
 * creation and not from a running frame. The other cases put it on the stage and step it in frames
 * of 1/30 s, watching "touchState", the stored gate that is false while loading and true once the
 * fade to the menu begins.
 */
#include "scenes/splash.hpp"

#include <set>

#include "scenes/main_menu.hpp"
#include "support/game_fixture.hpp"

namespace {

using testing_support::GameTest;

constexpr const char* kStringKeys[] = {"rulesMetaResponce", "rulesExitMetaResponce",
                                       "exitImagePath", "adImagePath", "newImagePath"};
constexpr const char* kClearedFlags[] = {"downloadAdImageComplete", "downloadExitImageComplete",
                                         "downloadThumbImageComplete", "status"};

// What an earlier run may have left: nothing at all, or the opposite of every reset value.
struct Leftover {
    const char* label;
    bool written;
};

class SplashResetTest : public GameTest, public ::testing::WithParamInterface<Leftover> {};

TEST_P(SplashResetTest, PerRunKeysAreResetWhateverTheStoreHeld) {
    if (GetParam().written) {
        for (const char* key : kStringKeys) store().setString(key, "<feed>cached</feed>");
        store().setBool("laodingImages", false);
        for (const char* key : kClearedFlags) store().setBool(key, true);
        store().setBool("touchState", true);
    }
    auto scene = game::Splash::createScene();
    // The fallback in each of these reads differs from the expected value, so a key the scene
    // never wrote fails even in the fresh case.
    for (const char* key : kStringKeys) EXPECT_EQ(store().getString(key, "?"), "NULL") << key;
    EXPECT_TRUE(store().getBool("laodingImages", false));
    for (const char* key : kClearedFlags) EXPECT_FALSE(store().getBool(key, true)) << key;
    // The loading screen holds the gate closed from its set-up on.
    EXPECT_FALSE(store().getBool("touchState", true));
    EXPECT_EQ(errorsText(), "");
}

INSTANTIATE_TEST_SUITE_P(Stores, SplashResetTest,
                         ::testing::Values(Leftover{"fresh", false}, Leftover{"leftover", true}),
                         [](const auto& info) { return std::string(info.param.label); });

class SplashTest : public GameTest {};

TEST_F(SplashTest, LoadsForThreeAndAHalfSecondsThenFadesToTheMenuWithTheGateOpen) {
    start(game::Splash::createScene());
    auto* splash = layer<game::Splash>();
    ASSERT_TRUE(splash);
    EXPECT_EQ(eng::EventDispatcher::instance().listenerCount(), 0u);
    ASSERT_TRUE(find("loadingRoot"));

    wait(3.4);
    EXPECT_EQ(layer<game::Splash>(), splash);
    EXPECT_FALSE(eng::Director::instance().isInTransition());
    EXPECT_FALSE(store().getBool("touchState", true));

    // 3.4 s is 102 frames and this adds 6, so the checks stand at 3.4 s and 3.6 s, one on each
    // side of the 3.5 s change.
    wait(0.2);
    EXPECT_TRUE(eng::Director::instance().isInTransition());
    EXPECT_TRUE(store().getBool("touchState", false));

    wait(0.5);
    EXPECT_FALSE(eng::Director::instance().isInTransition());
    EXPECT_TRUE(layer<game::MainMenu>());
    EXPECT_TRUE(store().getBool("touchState", false));
    // The menu's listeners came after the loading scene's clean-up, so the menu hears touches.
    wait(3.0);
    tap("title");
    // Counted from the first recorded event, so this means a single play over the whole run,
    // loading and fade included.
    EXPECT_EQ(audioCalls("playEffect", "welcome.mp3"), 1);
    EXPECT_EQ(errorsText(), "");
}

TEST_F(SplashTest, LoopsTheLoadingAnimationThenEmptiesItAtThreeSeconds) {
    start(game::Splash::createScene());
    eng::Node* dot = find("loadingRoot/dot2");
    ASSERT_TRUE(dot);
    std::set<float> heights;
    // 60 frames are the first 2 s. The set keeps each height once, so a dot that stood still would
    // leave one entry.
    for (int i = 0; i < 60; ++i) {
        frame();
        heights.insert(dot->getPositionY());
    }
    EXPECT_GT(heights.size(), 3u) << "the dots should hop while loading";
    EXPECT_EQ(dot->getOpacity(), 255);

    wait(1.0);  // 3 s in
    // 12 more frames reach 3.4 s: the fade-out is under way, but the scene change at 3.5 s has not
    // come, so dot still points into the running scene.
    wait(0.4);
    EXPECT_LT(dot->getOpacity(), 255) << "\"Empty\" fades the loading screen out";
    EXPECT_EQ(errorsText(), "");
}

TEST_F(SplashTest, TouchesOnTheLoadingScreenChangeNothing) {
    start(game::Splash::createScene());
    tap(eng::Vec2(480, 320));
    tap(eng::Vec2(20, 600));
    EXPECT_FALSE(store().getBool("touchState", true));
    EXPECT_TRUE(layer<game::Splash>());
    for (const auto& e : audio().events()) EXPECT_NE(e.op, "playEffect") << e.path;
    EXPECT_EQ(errorsText(), "");
}

}  // namespace
