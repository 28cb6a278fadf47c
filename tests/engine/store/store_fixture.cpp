#include "store_fixture.hpp"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/base/diagnostics.hpp"

namespace eng::testing {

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

void StoreTest::SetUp() {
    char pattern[] = "/tmp/store-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
    Diagnostics::clear();
    Log::setSink([this](LogPriority priority, std::string_view tag, std::string_view text) {
        log.push_back({priority, std::string(tag), std::string(text)});
    });
    store().close();
    ASSERT_TRUE(store().open(dir));
}

void StoreTest::TearDown() {
    store().close();
    Log::setSink({});
    Diagnostics::clear();
    std::filesystem::remove_all(dir);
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
