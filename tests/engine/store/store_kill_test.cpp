// The store against the way a phone ends a game: the process killed at any moment, mid-write
// included. A writer process writes through the store and acknowledges each step once its call
// has returned; it is killed after a random number of acknowledgements, and the file it leaves
// must hold every acknowledged step, nothing that was never written, and pass SQLite's own check.
//
// STORE_KILL_COUNT (kills, default 300) and STORE_KILL_SEED (default 1) make a longer campaign,
// replayable by its seed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "kill_plan.hpp"
#include "support/temp_dir.hpp"

extern char** environ;

namespace eng::testing {
namespace {

using State = std::map<std::string, UserDefault::Value>;

uint64_t fromEnvironment(const char* name, uint64_t fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::strtoull(text, nullptr, 10) : fallback;
}

std::string show(const UserDefault::Value& value) {
    if (const bool* b = std::get_if<bool>(&value)) return *b ? "true" : "false";
    if (const int32_t* i = std::get_if<int32_t>(&value)) return std::to_string(*i);
    const std::string& s = std::get<std::string>(value);
    return "\"" + (s.size() > 40 ? s.substr(0, 40) + "...(" + std::to_string(s.size()) + ")" : s) +
           "\"";
}

std::string show(const State& state) {
    std::string text;
    for (const auto& [key, value] : state) text += "  " + key + " = " + show(value) + "\n";
    return text;
}

void applyTo(State& state, const KillStep& step) {
    for (const auto& entry : step.writes) state[entry.key] = entry.value;
}

// Runs the writer on dir until `acks` steps are acknowledged, kills it, and returns how many
// steps it acknowledged in all (those still in the pipe included), or -1 with why in failure.
int runAndKill(const std::string& dir, uint64_t seed, int acks, std::string& failure) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        failure = "pipe failed";
        return -1;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    const std::string seedText = std::to_string(seed);
    char* argv[] = {const_cast<char*>(STORE_KILL_WRITER), const_cast<char*>(dir.c_str()),
                    const_cast<char*>(seedText.c_str()), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, STORE_KILL_WRITER, &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (spawned != 0) {
        ::close(fds[0]);
        failure = "cannot start " + std::string(STORE_KILL_WRITER);
        return -1;
    }
    int lines = 0;
    bool killed = false;
    char buffer[4096];
    auto killNow = [&] {
        ::kill(pid, SIGKILL);
        killed = true;
    };
    if (acks == 0) killNow();
    for (;;) {
        const ssize_t got = ::read(fds[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        for (ssize_t i = 0; i < got; ++i) {
            if (buffer[i] == '\n' && ++lines >= acks && !killed) killNow();
        }
    }
    ::close(fds[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!killed || !WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL) {
        std::ostringstream why;
        why << "the writer ended by itself (status " << status << ") after " << lines << " steps";
        failure = why.str();
        return -1;
    }
    return lines;
}

// SQLite's full check of the file as it lies, write-ahead log included.
std::string integrityOf(const std::string& file) {
    sqlite3* db = nullptr;
    std::string verdict = "cannot open";
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &stmt, nullptr) == SQLITE_OK) {
            verdict.clear();
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                const unsigned char* text = sqlite3_column_text(stmt, 0);
                verdict += text ? reinterpret_cast<const char*>(text) : "";
            }
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return verdict;
}

// Copies what the kill left (the file and its log, not the index SQLite rebuilds) to `to`, so
// that checking it leaves the store as it was for the next writer to recover.
void copyStore(const std::string& from, const std::string& to) {
    namespace fs = std::filesystem;
    for (const auto& entry : fs::directory_iterator(to)) fs::remove_all(entry.path());
    for (const char* name : {"userdefault.sqlite", "userdefault.sqlite-wal"}) {
        if (fs::exists(from + "/" + name)) fs::copy_file(from + "/" + name, to + "/" + name);
    }
}

TEST(StoreKill, EveryAcknowledgedWriteSurvivesAKillAtAnyMoment) {
    const uint64_t kills = fromEnvironment("STORE_KILL_COUNT", 300);
    const uint64_t seed = fromEnvironment("STORE_KILL_SEED", 1);
    testing_support::TempDir storeDir;
    testing_support::TempDir checkDir;
    ASSERT_FALSE(storeDir.path().empty());
    ASSERT_FALSE(checkDir.path().empty());

    uint64_t random = seed;
    State file;  // what the store holds after the last kill
    uint64_t acknowledgedWrites = 0;
    uint64_t lost = 0;
    uint64_t integrityFailures = 0;
    uint64_t survived = 0;  // kills checked and passed
    for (uint64_t kill = 0; kill < kills; ++kill) {
        const uint64_t writerSeed = nextRandom(random);
        // Now and then at once, so that kills also land in opening a store left mid-write.
        const int acks = nextRandom(random) % 8 == 0 ? 0 : int(nextRandom(random) % 40);
        const std::string replay = "kill " + std::to_string(kill) +
                                   " of STORE_KILL_SEED=" + std::to_string(seed) +
                                   ", writer seed " + std::to_string(writerSeed);
        std::string failure;
        const int acknowledged = runAndKill(storeDir.path(), writerSeed, acks, failure);
        ASSERT_GE(acknowledged, 0) << failure << "; " << replay;

        // The writer may also have committed the step it was killed in, before acknowledging it;
        // never more, as steps are written one after another.
        State expected = file;
        for (int step = 0; step < acknowledged; ++step) {
            const KillStep done = killStep(writerSeed, uint64_t(step));
            acknowledgedWrites += done.writes.size();
            applyTo(expected, done);
        }
        State withNext = expected;
        applyTo(withNext, killStep(writerSeed, uint64_t(acknowledged)));

        copyStore(storeDir.path(), checkDir.path());
        const std::string copy = checkDir.file("userdefault.sqlite");
        if (std::filesystem::exists(copy)) {
            const std::string verdict = integrityOf(copy);
            if (verdict != "ok") ++integrityFailures;
            ASSERT_EQ(verdict, "ok") << replay;
        }
        UserDefault& store = UserDefault::instance();
        ASSERT_TRUE(store.open(checkDir.path())) << replay;
        State found;
        for (auto& entry : store.entries()) found[entry.key] = entry.value;
        store.close();
        // A store that reads as damaged would have been moved aside and started empty.
        for (const auto& entry : std::filesystem::directory_iterator(checkDir.path())) {
            ASSERT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos)
                << replay;
        }

        if (found != expected && found != withNext) {
            ++lost;
            ADD_FAILURE() << replay << ": " << acknowledged << " steps acknowledged, the store "
                          << "holds\n"
                          << show(found) << "expected\n"
                          << show(expected) << "or, with the step killed in\n"
                          << show(withNext);
            break;
        }
        file = std::move(found);
        ++survived;
    }
    std::cout << "kills " << survived << " of " << kills << ", acknowledged writes "
              << acknowledgedWrites << ", lost writes " << lost << ", integrity failures "
              << integrityFailures << " (STORE_KILL_SEED=" << seed << ")\n";
}

}  // namespace
}  // namespace eng::testing
