#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>

#include "support/temp_dir.hpp"

namespace {

bool onPath(const char* program) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "";
    for (size_t start = 0; start <= dirs.size();) {
        const size_t end = dirs.find(':', start);
        const std::string dir = dirs.substr(start, end - start);
        if (!dir.empty() && access((dir + "/" + program).c_str(), X_OK) == 0) return true;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return false;
}

// The game in a real window, on a virtual X display: it must open, draw for the time asked and
// close cleanly, leaving a report.
TEST(Window, DrawsUnderAVirtualDisplayAndExitsCleanly) {
    if (!onPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (tools/setup.sh adds it)";
    testing_support::TempDir dir;
    pid_t pid = fork();
    if (pid == 0) {
        // The tests run SDL on its dummy drivers; this one child needs the real display.
        setenv("SDL_VIDEODRIVER", "x11", 1);
        execlp("xvfb-run", "xvfb-run", "-a", "-s", "-screen 0 960x640x24", GAME_BINARY, "--seconds",
               "2", "--data-dir", dir.file("data").c_str(), "--report",
               dir.file("window.json").c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    std::ifstream in(dir.file("window.json"));
    const auto report = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(report.is_object());
    EXPECT_GE(report["time"].get<double>(), 2.0);
    // Paced at 30 frames a second: two seconds of game time are about 60 drawn frames.
    EXPECT_GE(report["framesDrawn"].get<int>(), 30);
    EXPECT_TRUE(report["errors"].empty()) << report["errors"].dump();
}

}  // namespace
