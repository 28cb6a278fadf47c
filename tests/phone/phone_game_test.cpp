/*
 * Drives a whole game through the calls a phone activity would make: start, frame, touch,
 * background, foreground and stop. start() answers an empty string or an error text. frame() moves
 * the game clock by a held time step, draws into the picture and answers kRunning, the status the
 * game quit with, or -3 where no game is started. The clock, the renderer, the platform and the
 * key store are reached through static access and not through the game object, so the tests read
 * the effects there.
 */
#include "phone/phone_game.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>

#include "engine/base/game_clock.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/renderer.hpp"
#include "engine/store/user_default.hpp"
#include "support/drawn_frame.hpp"
#include "support/temp_dir.hpp"

namespace {

// Each test gets its own game and data directory, but the built content is shared:
// GAME_CONTENT_DIR has to be set before the tests run.
class PhoneGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        settings_.dataDir = data_.path();
        settings_.contentRoot = std::getenv("GAME_CONTENT_DIR");
    }
    // An empty string is success. A failed ASSERT here leaves only this helper, so the calling
    // test goes on with a game that did not start.
    void start() { ASSERT_EQ(game_.start(settings_, attach()), ""); }
    // Counts its calls, so a test can tell a start that got as far as attaching from one that
    // failed earlier.
    std::function<void()> attach() {
        return [this] { ++attached_; };
    }
    bool pictureIsBlank() const {
        const uint8_t* p = game_picture();
        return std::all_of(p, p + game_.pictureBytes(), [](uint8_t b) { return b == 0; });
    }
    const uint8_t* game_picture() const { return const_cast<phone::PhoneGame&>(game_).picture(); }

    testing_support::TempDir data_;
    game::LaunchSettings settings_;
    phone::PhoneGame game_;
    int attached_ = 0;
};

TEST_F(PhoneGameTest, StartsOnTheFirstSceneAndDrawsEachFrameIntoThePicture) {
    EXPECT_EQ(game_.frame(1.0 / 30), -3);
    EXPECT_EQ(game_.runningScene(), "");
    start();
    EXPECT_EQ(attached_, 1);
    EXPECT_EQ(game_.pictureBytes(), 960u * 640 * 4);
    EXPECT_EQ(game_.scenesEntered(), 1);
    EXPECT_FALSE(game_.runningScene().empty());
    EXPECT_TRUE(pictureIsBlank());
    // The address is kept to show that drawing a frame fills the same block and does not replace
    // it.
    const uint8_t* block = game_.picture();
    EXPECT_EQ(game_.frame(1.0 / 30), phone::PhoneGame::kRunning);
    EXPECT_FALSE(pictureIsBlank());
    EXPECT_EQ(game_.picture(), block);
}

// The activity shows the picture as ARGB: a pixel left a little see-through by the soft edges
// blended into the frame would let what lies behind the view show through.
TEST_F(PhoneGameTest, ThePictureIsOpaqueWithTheColoursOfTheFrameDrawn) {
    start();
    for (int i = 0; i < 45; ++i) game_.frame(1.0 / 30);
    eng::Renderer* renderer = eng::Renderer::current();
    ASSERT_TRUE(renderer);
    const eng::SurfacePtr drawn = testing_support::drawnFrame(*renderer);
    ASSERT_TRUE(drawn);
    const auto c = testing_support::comparePicture(game_.picture(), 960 * 4, 960, 640, *drawn);
    EXPECT_EQ(c.pixels, 960 * 640);
    // The frame itself must hold see-through pixels, or finding none in the picture would prove
    // nothing.
    EXPECT_GT(c.drawnSeeThrough, 1000);
    EXPECT_EQ(c.seeThrough, 0);
    EXPECT_EQ(c.otherColour, 0);
}

TEST_F(PhoneGameTest, FollowsTheFirstFingerThroughTheSurfacesStretch) {
    game_.setSurfaceSize(1920, 960);  // before the start: kept for the view
    start();
    struct Step {
        eng::TouchPhase phase;
        int pointer;
        float x, y;
        std::optional<eng::Vec2> finger;
    };
    using P = eng::TouchPhase;
    // The steps share one game, so each expects what the earlier ones left. On a surface of 1920
    // by 960, x is halved, y is scaled by 640/960 and turned to count from the bottom: (200, 300)
    // gives 100 and 640 - 200 = 440. Once finger 3 is up, pointer 4 is followed only from a new
    // Began.
    const Step steps[] = {
        {P::Began, 3, 200, 300, eng::Vec2{100, 440}},
        {P::Began, 4, 0, 0, eng::Vec2{100, 440}},    // a second finger is not followed
        {P::Moved, 4, 50, 50, eng::Vec2{100, 440}},  // nor are its moves
        {P::Moved, 3, 960, 480, eng::Vec2{480, 320}},
        {P::Ended, 4, 0, 0, eng::Vec2{480, 320}},
        {P::Ended, 3, 960, 480, std::nullopt},
        {P::Moved, 3, 10, 10, std::nullopt},  // a lifted finger moves nothing
        {P::Began, 4, 1920, 0, eng::Vec2{960, 640}},
        {P::Cancelled, 4, 1920, 0, std::nullopt},
    };
    for (const Step& s : steps) {
        game_.touch(s.phase, s.pointer, s.x, s.y);
        const auto at = game_.finger();
        ASSERT_EQ(at.has_value(), s.finger.has_value()) << s.pointer << " at " << s.x;
        if (at) {
            EXPECT_FLOAT_EQ(at->x, s.finger->x);
            EXPECT_FLOAT_EQ(at->y, s.finger->y);
        }
    }
}

TEST_F(PhoneGameTest, TheBackgroundStopsTheClockAndTheForegroundRestartsIt) {
    start();
    game_.frame(1.0 / 30);
    const double before = eng::GameClock::now();
    game_.enterBackground();
    for (int i = 0; i < 10; ++i) EXPECT_EQ(game_.frame(1.0 / 30), phone::PhoneGame::kRunning);
    EXPECT_DOUBLE_EQ(eng::GameClock::now(), before);
    game_.enterForeground();
    game_.frame(0.05);
    // Exactly one step of 0.05 is added: the ten background frames are not made up for.
    EXPECT_DOUBLE_EQ(eng::GameClock::now(), before + 0.05);
    // A stall (the app held in a debugger) is no fast-forward, and time does not run back.
    game_.frame(30);
    game_.frame(-1);
    // The step of 30 counts as 0.1 and the step of -1 as 0, so with the earlier 0.05 the clock is
    // 0.15 on.
    EXPECT_DOUBLE_EQ(eng::GameClock::now(), before + 0.15);
}

TEST_F(PhoneGameTest, AFrameAnswersTheStatusTheGameQuitWith) {
    start();
    eng::Platform::instance().requestExit(3);
    EXPECT_EQ(game_.frame(1.0 / 30), 3);
    EXPECT_EQ(game_.frame(1.0 / 30), 3);
    // Quitting with 0 is not the same as there being no game.
    start();
    eng::Platform::instance().requestExit(0);
    EXPECT_EQ(game_.frame(1.0 / 30), 0);
    game_.stop();
    EXPECT_EQ(game_.frame(1.0 / 30), -3);
}

// A frame time from a broken clock (NaN, infinity) once read past the end of a timeline's keys
// and froze the game for good.
TEST_F(PhoneGameTest, EveryTimeStepIsHeldToATenthOfASecondAndNanIsNone) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double dt, held;
    };
    // Large steps and plus infinity come down to 0.1, while negative ones, minus infinity and NaN
    // of either sign become 0. NaN compares false with every number, so a plain minimum and
    // maximum could let it through.
    const Case cases[] = {{0.05, 0.05}, {0.1, 0.1},  {0.25, 0.1}, {-0.5, 0.0}, {0.0, 0.0},
                          {nan, 0.0},   {-nan, 0.0}, {inf, 0.1},  {-inf, 0.0}};
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(phone::PhoneGame::heldTimeStep(c.dt), c.held) << c.dt;
    start();
    game_.frame(1.0 / 30);
    const double before = eng::GameClock::now();
    EXPECT_EQ(game_.frame(nan), phone::PhoneGame::kRunning);
    EXPECT_EQ(game_.frame(-inf), phone::PhoneGame::kRunning);
    EXPECT_DOUBLE_EQ(eng::GameClock::now(), before);
    EXPECT_EQ(game_.frame(inf), phone::PhoneGame::kRunning);
    EXPECT_DOUBLE_EQ(eng::GameClock::now(), before + 0.1);
    // And the game still moves: the menu's timelines play on.
    for (int i = 0; i < 60; ++i) EXPECT_EQ(game_.frame(nan), phone::PhoneGame::kRunning);
    for (int i = 0; i < 30; ++i) game_.frame(1.0 / 30);
    // After the infinite step only the 30 frames of 1/30 s add time: 0.1 + 1.0 = 1.1, the 60 NaN
    // frames adding 0.
    EXPECT_DOUBLE_EQ(eng::GameClock::now(), before + 1.1);
}

TEST_F(PhoneGameTest, TheScenesEnteredAreCountedFromEachStart) {
    start();
    for (int i = 0; i < 150; ++i) game_.frame(1.0 / 30);
    // In 5 s the game may have gone on to another scene, so only the lower bound is fixed here;
    // after the restart the count must be exactly 1 again.
    EXPECT_GE(game_.scenesEntered(), 1);
    game_.stop();
    start();
    EXPECT_EQ(game_.scenesEntered(), 1);
}

// Each would have let the game run with a black screen or nothing saved.
TEST_F(PhoneGameTest, AStartWithNoContentOrNoWritableDirectoryFails) {
    testing_support::TempDir empty;
    struct Case {
        std::string dataDir, contentRoot, error;
    };
    const Case cases[] = {
        {data_.path(), empty.path() + "/missing", "no content in"},
        {data_.path(), empty.path(), "no content in"},
        {data_.path(), "", "no content in"},
        // There even root cannot write.
        {"/proc", settings_.contentRoot, "cannot write in the data directory \"/proc\""},
    };
    for (const Case& c : cases) {
        settings_.dataDir = c.dataDir;
        settings_.contentRoot = c.contentRoot;
        const std::string error = game_.start(settings_, attach());
        // Only the start of the message is compared, as the text may go on with a path.
        EXPECT_EQ(error.substr(0, c.error.size()), c.error) << c.dataDir << " " << c.contentRoot;
        EXPECT_FALSE(game_.started());
        EXPECT_EQ(game_.frame(1.0 / 30), -3);
    }
    EXPECT_EQ(attached_, 0);
    EXPECT_TRUE(std::filesystem::is_empty(empty.path()));
}

TEST_F(PhoneGameTest, StoredKeysReadAsText) {
    start();
    auto& store = eng::UserDefault::instance();
    // The store is open once start() has succeeded. A flag reads back as a word, a number in
    // decimal, and a key that was not set as nullopt.
    store.setBool("phoneFlag", true);
    store.setInt("phoneCount", -7);
    store.setString("phoneName", "a b");
    EXPECT_EQ(game_.storedValue("phoneFlag"), "true");
    EXPECT_EQ(game_.storedValue("phoneCount"), "-7");
    EXPECT_EQ(game_.storedValue("phoneName"), "a b");
    EXPECT_EQ(game_.storedValue("phoneMissing"), std::nullopt);
}

TEST_F(PhoneGameTest, AnUnwritableDirectoryIsAClearErrorAndNothingElseBreaks) {
    settings_.dataDir = "/proc/no-such-dir/data";
    const std::string error = game_.start(settings_, attach());
    EXPECT_NE(error.find("cannot make the data directory"), std::string::npos) << error;
    EXPECT_EQ(attached_, 0);
    EXPECT_FALSE(game_.started());
    EXPECT_EQ(game_.frame(1.0 / 30), -3);
    // None of these calls has a started game to work on, and each must simply return.
    game_.touch(eng::TouchPhase::Began, 0, 10, 10);
    game_.backKey();
    game_.enterBackground();
    EXPECT_EQ(game_.storedValue("cookiesShow"), std::nullopt);
    // And the same object starts once the directory is right.
    settings_.dataDir = data_.path();
    start();
    EXPECT_EQ(game_.frame(1.0 / 30), phone::PhoneGame::kRunning);
}

TEST_F(PhoneGameTest, StopClosesTheStoreAndAStartAgainBeginsAfresh) {
    start();
    game_.frame(1.0 / 30);
    // The finger is still down when the game stops; neither stop() nor the next start may keep it.
    game_.touch(eng::TouchPhase::Began, 0, 10, 10);
    game_.stop();
    EXPECT_FALSE(game_.started());
    EXPECT_FALSE(eng::UserDefault::instance().isOpen());
    EXPECT_EQ(game_.finger(), std::nullopt);
    start();
    EXPECT_TRUE(eng::UserDefault::instance().isOpen());
    EXPECT_EQ(game_.finger(), std::nullopt);
    EXPECT_EQ(game_.frame(1.0 / 30), phone::PhoneGame::kRunning);
}

}  // namespace
