// Entry point of every test program. Tests must behave the same whether ctest or a developer
// starts them, so the environment they need is set here rather than by the runner.
#include <gtest/gtest.h>

#include <cstdlib>

extern "C" {
// Leaks inside system libraries that SDL loads (display and sound drivers) are not ours.
const char* __lsan_default_suppressions() {
    return "leak:libdbus\nleak:libX11\nleak:libpulse\nleak:libasound\nleak:libfontconfig\n";
}
const char* __ubsan_default_options() {
    return "print_stacktrace=1:halt_on_error=1";
}
}

int main(int argc, char** argv) {
    // No display or sound device is needed, nor wanted, by any test.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("GAME_CONTENT_DIR", GAME_TEST_CONTENT_DIR, 0);
    setenv("GAME_TEST_DATA", GAME_TEST_DATA_DIR, 0);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
