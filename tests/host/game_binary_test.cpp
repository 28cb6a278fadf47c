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
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The libraries the system's loader opens for the game before its main, as it lists them when
// asked to list rather than run (what ldd asks).
std::string librariesLoadedBeforeMain() {
    int out[2];
    if (pipe(out) != 0) return "";
    pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], 1);
        close(out[0]);
        close(out[1]);
        setenv("LD_TRACE_LOADED_OBJECTS", "1", 1);
        execl(GAME_BINARY, GAME_BINARY, "--help", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);
    std::string listed;
    char buffer[4096];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
        listed.append(buffer, size_t(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return listed;
}

nlohmann::json readJson(const std::string& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in, nullptr, false);
}

TEST(GameBinary, ScriptRunProducesAFullReport) {
    testing_support::TempDir dir;
    {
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

// The first picture waits for every library the loader opens before main. The sound mixer and
// the transfer library, with the dozens each brings, are opened by the game itself later, off
// the main thread: they are not among them.
TEST(GameBinary, StartsWithoutTheMixerOrTheTransferLibrary) {
    const std::string listed = librariesLoadedBeforeMain();
    EXPECT_NE(listed.find("libSDL2-2.0.so"), std::string::npos) << listed;
    EXPECT_EQ(listed.find("libSDL2_mixer"), std::string::npos) << listed;
    EXPECT_EQ(listed.find("libcurl"), std::string::npos) << listed;
}

TEST(GameBinary, BadScriptsAndOptionsFailClearly) {
    testing_support::TempDir dir;
    std::ofstream(dir.file("bad.txt")) << "wait 1\nfly away\n";
    EXPECT_EQ(runGame({"--headless", "--script", dir.file("bad.txt"), "--data-dir", dir.path()}),
              2);
    std::ofstream(dir.file("missing.txt")) << "tap @noSuchNode\n";
    EXPECT_EQ(runGame({"--headless", "--script", dir.file("missing.txt"), "--data-dir", dir.path(),
                       "--report", dir.file("r.json")}),
              2);
    const auto report = readJson(dir.file("r.json"));
    EXPECT_EQ(report["scriptError"], "line 1: no node \"noSuchNode\" in the running scene");
    EXPECT_EQ(runGame({"--bogus"}), 2);
    EXPECT_EQ(runGame({"--headless", "--seconds", "3.5", "--data-dir", dir.path(), "--report",
                       dir.file("timed.json")}),
              0);
    EXPECT_NEAR(readJson(dir.file("timed.json"))["time"].get<double>(), 3.5, 1e-9);
}

}  // namespace
