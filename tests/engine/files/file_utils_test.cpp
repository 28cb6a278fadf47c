/*
 * Checks how the shared file utilities normalise the writable directory, resetting them after each
 * test so the path does not carry over.
 */
#include "engine/files/file_utils.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "support/temp_dir.hpp"

namespace {

TEST(WritablePathTest, ARelativeDirectoryIsMadeAbsoluteOnceFromTheWorkingDirectory) {
    testing_support::TempDir work;
    auto& files = eng::FileUtils::instance();
    {
        // The working directory is changed only within this block, so a path resolved lazily at
        // the later read would come out wrong.
        testing_support::InDirectory in(work.path());
        files.setWritablePath("saves/../data");
    }
    // Read from elsewhere, the path still names the directory made under the old one.
    const std::string expected = (std::filesystem::path(work.path()) / "data").string() + "/";
    EXPECT_EQ(files.writablePath(), expected);
    EXPECT_TRUE(std::filesystem::is_directory(expected));
    files.reset();
}

TEST(WritablePathTest, AnAbsoluteDirectoryKeepsItsNameWithOneSlash) {
    testing_support::TempDir work;
    auto& files = eng::FileUtils::instance();
    // The given trailing slash must not be doubled.
    files.setWritablePath(work.path() + "/store/");
    EXPECT_EQ(files.writablePath(), work.path() + "/store/");
    files.reset();
}

}  // namespace
