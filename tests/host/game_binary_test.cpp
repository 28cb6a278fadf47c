#include <elf.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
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

// The libraries the game's executable names for the system's loader to open before its main
// (its DT_NEEDED entries), read from the file itself: the same on every processor, the
// emulator's included. Empty when the file is not a 64-bit ELF executable.
std::vector<std::string> librariesNamedForTheLoader() {
    std::ifstream in(GAME_BINARY, std::ios::binary | std::ios::ate);
    std::string file(size_t(std::max<std::streamoff>(0, in.tellg())), '\0');
    in.seekg(0);
    in.read(file.data(), std::streamsize(file.size()));
    Elf64_Ehdr header{};
    if (file.size() < sizeof header) return {};
    std::memcpy(&header, file.data(), sizeof header);
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64)
        return {};
    std::vector<Elf64_Phdr> segments(header.e_phnum);
    for (size_t i = 0; i < segments.size(); ++i) {
        const size_t at = header.e_phoff + i * sizeof(Elf64_Phdr);
        if (at + sizeof(Elf64_Phdr) > file.size()) return {};
        std::memcpy(&segments[i], file.data() + at, sizeof(Elf64_Phdr));
    }
    // Where an address of the loaded program lies in the file.
    auto offsetOf = [&segments](uint64_t address) -> uint64_t {
        for (const Elf64_Phdr& s : segments)
            if (s.p_type == PT_LOAD && address >= s.p_vaddr && address < s.p_vaddr + s.p_filesz)
                return address - s.p_vaddr + s.p_offset;
        return 0;
    };
    std::vector<Elf64_Dyn> entries;
    for (const Elf64_Phdr& s : segments) {
        if (s.p_type != PT_DYNAMIC) continue;
        for (uint64_t at = s.p_offset; at + sizeof(Elf64_Dyn) <= s.p_offset + s.p_filesz &&
                                       at + sizeof(Elf64_Dyn) <= file.size();
             at += sizeof(Elf64_Dyn)) {
            Elf64_Dyn entry{};
            std::memcpy(&entry, file.data() + at, sizeof entry);
            if (entry.d_tag == DT_NULL) break;
            entries.push_back(entry);
        }
    }
    uint64_t strings = 0;
    for (const Elf64_Dyn& e : entries)
        if (e.d_tag == DT_STRTAB) strings = offsetOf(e.d_un.d_ptr);
    std::vector<std::string> named;
    for (const Elf64_Dyn& e : entries)
        if (e.d_tag == DT_NEEDED && strings && strings + e.d_un.d_val < file.size())
            named.emplace_back(file.c_str() + strings + e.d_un.d_val);
    return named;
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

// The first picture waits for every library the loader opens before main. The sound mixer and
// the transfer library, with the dozens each brings, are opened by the game itself later, off
// the main thread: they are not among them.
TEST(GameBinary, StartsWithoutTheMixerOrTheTransferLibrary) {
    std::string listed;
    for (const std::string& name : librariesNamedForTheLoader()) listed += name + "\n";
    EXPECT_NE(listed.find("libSDL2-2.0.so"), std::string::npos) << listed;
    EXPECT_EQ(listed.find("libSDL2_mixer"), std::string::npos) << listed;
    EXPECT_EQ(listed.find("libcurl"), std::string::npos) << listed;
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
