// Entry point of every test program. Tests must behave the same whether ctest or a developer
// starts them, so the environment they need is set here rather than by the runner.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/base/sanitizer_defaults.hpp"

int main(int argc, char** argv) {
    // No display or sound device is needed, nor wanted, by any test.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("GAME_CONTENT_DIR", GAME_TEST_CONTENT_DIR, 0);
    setenv("GAME_TEST_DATA", GAME_TEST_DATA_DIR, 0);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
