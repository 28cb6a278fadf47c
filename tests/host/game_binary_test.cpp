/*
 * Starts the built game as a child process and judges it from outside, by its exit status and the
 * JSON reports it leaves in a temporary directory. The tests write a script file, run the child to
 * its end and then read what it wrote. Runs given the same --data-dir share one saved store, which
 * the first test uses to check that a setting outlives the process.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "support/temp_dir.hpp"

namespace {

// Runs the real executable, as outside tools do, and returns its exit status.
int runGame(const std::vector<std::string>& args) {
    pid_t pid = fork();
    if (pid == 0) {
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(GAME_BINARY));
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(GAME_BINARY, argv.data());
        // Reached only if execv failed. _exit skips the exit handlers and stream buffers copied
        // from the test process, and 127 differs from the 0 and 2 the tests expect.
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child killed by a signal has no exit status; -1 matches no expected code, so a crash fails
    // the test.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

nlohmann::json readJson(const std::string& file) {
    std::ifstream in(file);
    // With exceptions off, a missing or malformed file gives a discarded value, for which
    // is_object() is false.
    return nlohmann::json::parse(in, nullptr, false);
}

TEST(GameBinary, ScriptRunProducesAFullReport) {
    testing_support::TempDir dir;
    {
        // The inner scope closes the stream, so the script is on disk before the child opens it.
        std::ofstream script(dir.file("play.txt"));
        script << "wait 4\ntap @cookiesOk\nreport " << dir.file("mid.json") << "\nwait 0.5\n";
    }
    ASSERT_EQ(runGame({"--headless", "--script", dir.file("play.txt"), "--data-dir",
                       dir.file("data"), "--report", dir.file("end.json")}),
              0);
    const auto report = readJson(dir.file("end.json"));
    ASSERT_TRUE(report.is_object());
    for (const char* field : {"time", "scene", "scenes", "touchGate", "store", "audio",
                              "urlsOpened", "hostCalls", "captures", "exit", "errors", "nodes"})
        EXPECT_TRUE(report.contains(field)) << field;
    // The waits give 4 + 0.5 seconds and the tap two frames of 1/30 second; the report command
    // adds no time.
    EXPECT_NEAR(report["time"].get<double>(), 4.5 + 2.0 / 30, 1e-9);
    EXPECT_TRUE(report["audio"].contains("music"));
    EXPECT_TRUE(report["audio"]["music"].contains("volume"));
    EXPECT_EQ(report["store"]["cookiesShow"], true);
    EXPECT_TRUE(report["errors"].empty()) << report["errors"].dump();
    EXPECT_TRUE(readJson(dir.file("mid.json")).is_object());

    // The store survived the process: the second run's menu remembers the notice was seen.
    std::ofstream(dir.file("again.txt")) << "wait 4\n";
    ASSERT_EQ(runGame({"--headless", "--script", dir.file("again.txt"), "--data-dir",
                       dir.file("data"), "--report", dir.file("again.json")}),
              0);
    const auto again = readJson(dir.file("again.json"));
    EXPECT_EQ(again["store"]["cookiesShow"], true);
    for (const auto& n : again["nodes"]) {
        if (n["path"].get<std::string>().ends_with("/cookiesBg")) {
            EXPECT_EQ(n["shown"], false);
        }
    }
}

TEST(GameBinary, BadScriptsAndOptionsFailClearly) {
    testing_support::TempDir dir;
    std::ofstream(dir.file("bad.txt")) << "wait 1\nfly away\n";
    EXPECT_EQ(runGame({"--headless", "--script", dir.file("bad.txt"), "--data-dir", dir.path()}),
              2);
    // This script parses and fails only when the node is looked up, so a report is still written
    // and carries the error.
    std::ofstream(dir.file("missing.txt")) << "tap @noSuchNode\n";
    EXPECT_EQ(runGame({"--headless", "--script", dir.file("missing.txt"), "--data-dir", dir.path(),
                       "--report", dir.file("r.json")}),
              2);
    const auto report = readJson(dir.file("r.json"));
    EXPECT_EQ(report["scriptError"], "line 1: no node \"noSuchNode\" in the running scene");
    EXPECT_EQ(runGame({"--bogus"}), 2);
    // Without a script the run is bounded by --seconds: 3.5 seconds are exactly 105 frames of 1/30
    // second.
    EXPECT_EQ(runGame({"--headless", "--seconds", "3.5", "--data-dir", dir.path(), "--report",
                       dir.file("timed.json")}),
              0);
    EXPECT_NEAR(readJson(dir.file("timed.json"))["time"].get<double>(), 3.5, 1e-9);
}

}  // namespace
