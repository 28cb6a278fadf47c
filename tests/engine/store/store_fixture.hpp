#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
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
    // Lines the store itself wrote at the given priority.
    std::vector<std::string> storeLog(LogPriority priority) const;

    std::string dir;
    std::vector<LogLine> log;
};

}  // namespace eng::testing
