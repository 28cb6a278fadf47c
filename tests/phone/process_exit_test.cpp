// Android may end the app's process without onDestroy, and a desktop window's process exits when
// its display goes: the game is then still running when the static objects of the process go.
#include <gtest/gtest.h>

#include <cstdlib>

#include "phone/phone_game.hpp"
#include "support/temp_dir.hpp"

namespace {

void playThenExit(const char* data) {
    // Left to the process's end, as the activity never said stop.
    auto* game = new phone::PhoneGame;
    game::LaunchSettings settings;
    settings.dataDir = data;
    settings.contentRoot = std::getenv("GAME_CONTENT_DIR");
    if (!game->start(settings, nullptr).empty()) std::_Exit(3);
    for (int i = 0; i < 90; ++i) game->frame(1.0 / 30);
    // The exit dialog open too, whose listeners are the dispatcher's.
    game->backKey();
    for (int i = 0; i < 30; ++i) game->frame(1.0 / 30);
    std::exit(0);
}

TEST(ProcessExitTest, TheProcessEndsCleanlyWhileTheGameRuns) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    testing_support::TempDir data;
    EXPECT_EXIT(playThenExit(data.path().c_str()), testing::ExitedWithCode(0), "");
}

}  // namespace
