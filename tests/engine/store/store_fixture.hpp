#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/log.hpp"
#include "engine/store/user_default.hpp"

namespace eng::testing {

struct LogLine {
    LogPriority priority;
    std::string tag;
    std::string text;
};

std::string readBytes(const std::string& path);
// Every row of the store file as another connection sees it.
int rowsInFile(const std::string& file);
void writeBytes(const std::string& path, std::string_view bytes);
bool fileExists(const std::string& path);

// Every test gets its own directory under /tmp and the store singleton opened on it, with the
// log captured. The store is closed and the directory removed afterwards.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    UserDefault& store() { return UserDefault::instance(); }
    std::string file() const { return dir + "/userdefault.sqlite"; }
    // Closes and opens the store again, as a new run of the game would.
    void reopen();
    // Opens the store in a child process, writes there and leaves without closing it or running
    // any destructor, as a killed game would; true when the child got through.
    bool writeInAProcessThatNeverCloses(const std::function<void(UserDefault&)>& write);
    // Lines the store itself wrote at the given priority.
    std::vector<std::string> storeLog(LogPriority priority) const;

    std::string dir;
    std::vector<LogLine> log;
    // The store's waits for a lock, counted instead of slept: time here is virtual.
    int busyWaits = 0;
    int waitedMs = 0;
};

// Takes write access to a directory and its files away for as long as it lives, as a read-only
// mount would: their write bits go and, when the test runs as root, this thread gives up the
// capability that would let it write anyway.
class ReadOnlyDirectory {
public:
    explicit ReadOnlyDirectory(std::string dir);
    ~ReadOnlyDirectory();
    ReadOnlyDirectory(const ReadOnlyDirectory&) = delete;
    ReadOnlyDirectory& operator=(const ReadOnlyDirectory&) = delete;

private:
    std::string dir_;
    std::vector<std::pair<std::string, unsigned>> modes_;
    bool dropped_ = false;
};

// No file of this process may grow past the given size for as long as it lives, as on a disk
// with that much room left: writes past it fail (EFBIG) instead of stopping the process.
class FileSizeLimit {
public:
    explicit FileSizeLimit(unsigned long bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    unsigned long saved_[2] = {0, 0};
    void (*savedSignal_)(int) = nullptr;
};

}  // namespace eng::testing
