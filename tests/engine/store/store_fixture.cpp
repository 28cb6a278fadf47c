/*
 * Gives store tests a private directory, raw looks at the files in it, and faults to run the store
 * against. SetUp points the shared store, the log sink and the busy wait at the running test, and
 * TearDown detaches them again. The two fault guards change state of the process or thread itself,
 * so their destructors must run before the test goes on to anything that needs normal access.
 */
#include "store_fixture.hpp"

#include <linux/capability.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/base/diagnostics.hpp"

namespace eng::testing {

// A file that cannot be opened reads as an empty string; fileExists tells the two apart.
std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

bool fileExists(const std::string& path) {
    return std::filesystem::exists(path);
}

int rowsInFile(const std::string& file) {
    sqlite3* db = nullptr;
    // Stays -1 when the file cannot be opened or has no such table, so a failure never passes for
    // an empty table's 0.
    int rows = -1;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT count(*) FROM user_default", -1, &stmt, nullptr) ==
                SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW) {
            rows = sqlite3_column_int(stmt, 0);
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return rows;
}

namespace {

// This thread's capabilities; the raw calls, as the C library has no wrapper for them.
bool capabilities(__user_cap_data_struct (&data)[2], bool set) {
    // Version 3 splits the capability set over two 32-bit words, hence the array of two; pid 0
    // means the calling thread.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(set ? SYS_capset : SYS_capget, &header, data) == 0;
}

}  // namespace

ReadOnlyDirectory::ReadOnlyDirectory(std::string dir) : dir_(std::move(dir)) {
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
        struct stat st {};
        const std::string path = entry.path().string();
        if (::stat(path.c_str(), &st) != 0) continue;
        // The full mode is kept before the write bits go: 0644 becomes 0444 and later returns as
        // 0644.
        modes_.emplace_back(path, unsigned(st.st_mode & 07777));
        ::chmod(path.c_str(), st.st_mode & 0555);
    }
    ::chmod(dir_.c_str(), 0555);
    __user_cap_data_struct data[2] = {};
    if (::geteuid() == 0 && capabilities(data, false)) {
        // Only the effective bit is cleared. The permitted one stays, without which the destructor
        // could not raise it again.
        data[0].effective &= ~(1u << CAP_DAC_OVERRIDE);
        dropped_ = capabilities(data, true);
        EXPECT_TRUE(dropped_) << "cannot give up CAP_DAC_OVERRIDE";
    }
}

ReadOnlyDirectory::~ReadOnlyDirectory() {
    if (dropped_) {
        __user_cap_data_struct data[2] = {};
        // Still permitted, so it can be taken up again.
        if (capabilities(data, false)) {
            data[0].effective |= 1u << CAP_DAC_OVERRIDE;
            capabilities(data, true);
        }
    }
    ::chmod(dir_.c_str(), 0700);
    for (const auto& [path, mode] : modes_) ::chmod(path.c_str(), mode);
}

FileSizeLimit::FileSizeLimit(unsigned long bytes) {
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    saved_[0] = limit.rlim_cur;
    saved_[1] = limit.rlim_max;
    // Ignored before the limit drops, since the signal's default action would end the process at
    // the first oversized write.
    savedSignal_ = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit moves; an unprivileged process could not raise a lowered hard limit
    // again.
    limit.rlim_cur = bytes;
    EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
}

FileSizeLimit::~FileSizeLimit() {
    rlimit limit{saved_[0], saved_[1]};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, savedSignal_);
}

void StoreTest::SetUp() {
    char pattern[] = "/tmp/store-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    Diagnostics::clear();
    Log::setSink([this](LogPriority priority, std::string_view tag, std::string_view text) {
        log.push_back({priority, std::string(tag), std::string(text)});
    });
    // A lock that outlasts 20 waits of 10 ms leaves busyWaits at 20 and waitedMs at 200, with no
    // time spent.
    store().setBusyWait([this](int milliseconds) {
        ++busyWaits;
        waitedMs += milliseconds;
    });
    store().close();
    ASSERT_TRUE(store().open(dir));
}

void StoreTest::TearDown() {
    // Closed first, while the sink and the wait callback still point to a living fixture and the
    // directory still exists.
    store().close();
    store().setBusyWait({});
    Log::setSink({});
    Diagnostics::clear();
    std::filesystem::remove_all(dir);
}

bool StoreTest::writeInAProcessThatNeverCloses(const std::function<void(UserDefault&)>& write) {
    const pid_t child = fork();
    if (child == -1) return false;
    if (child == 0) {
        // The child touches nothing but the store.
        UserDefault& s = UserDefault::instance();
        const bool ok = s.open(dir);
        write(s);
        // Skips destructors and exit handlers, so nothing closes the store. The status reports
        // only whether open succeeded, not how the writes went.
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void StoreTest::reopen() {
    store().close();
    ASSERT_TRUE(store().open(dir));
}

std::vector<std::string> StoreTest::storeLog(LogPriority priority) const {
    std::vector<std::string> lines;
    for (const LogLine& line : log) {
        if (line.tag == "UserDefault" && line.priority == priority) lines.push_back(line.text);
    }
    return lines;
}

}  // namespace eng::testing
