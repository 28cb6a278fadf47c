/*
 * Checks which files removePartialDownloads deletes, by comparing its returned count and the names
 * left in a temporary directory, and that a path which does not exist gives 0.
 */
#include "engine/net/partial_files.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "support/temp_dir.hpp"

namespace {

void touchFile(const std::string& path) {
    // The unnamed stream closes at the end of this statement, so the file is complete before the
    // directory is scanned.
    std::ofstream(path) << "x";
}

std::set<std::string> namesIn(const std::string& dir) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir))
        names.insert(std::filesystem::relative(entry.path(), dir).string());
    return names;
}

// A regular file ending in .part- and six letters or digits goes; five, seven or an underscore
// keep it, as does being a directory or lying in a subdirectory.
TEST(PartialDownloadsTest, OnlyTheLeftoversOfADownloadInTheDirectoryItselfGo) {
    testing_support::TempDir data;
    for (const char* name :
         {"gameName1.png.part-Ab12Cd", "moregameName3.jpg.part-000000", "gameName1.png",
          "userdefault.sqlite", "notes.part-12345", "notes.part-1234567", "odd.part-ab_12c"})
        touchFile(data.file(name));
    std::filesystem::create_directory(data.file("shots"));
    touchFile(data.file("shots/picture.png.part-Zz9Zz9"));
    std::filesystem::create_directory(data.file("dir.part-ABCDEF"));

    EXPECT_EQ(eng::net::removePartialDownloads(data.path()), 2);
    EXPECT_EQ(namesIn(data.path()),
              (std::set<std::string>{"gameName1.png", "userdefault.sqlite", "notes.part-12345",
                                     "notes.part-1234567", "odd.part-ab_12c", "shots",
                                     "shots/picture.png.part-Zz9Zz9", "dir.part-ABCDEF"}));
}

TEST(PartialDownloadsTest, AMissingDirectoryRemovesNothing) {
    testing_support::TempDir data;
    EXPECT_EQ(eng::net::removePartialDownloads(data.file("absent")), 0);
}

}  // namespace
