/*
 * Holds the table of stored keys to a written list by turning each row into a line of text with
 * its type, name and default. The type is read from the alternative that the default's variant
 * holds, so changing a default's type changes the line even if its value looks the same.
 */
#include "frame/stored_keys.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <variant>
#include <vector>

namespace {

// "<type> <name> = <default>"; a family's prefix is followed by "*".
std::string describe(const game::StoredKeyRow& row) {
    const std::string name = std::string(row.name) + (row.family ? "*" : "");
    // The lambda is compiled once for each alternative, so the branches need "if constexpr":
    // std::to_string, for one, would not compile for a string default.
    return std::visit(
        [&](const auto& absent) {
            using T = std::decay_t<decltype(absent)>;
            if constexpr (std::is_same_v<T, bool>) {
                return "bool " + name + " = " + (absent ? "true" : "false");
            } else if constexpr (std::is_same_v<T, int32_t>) {
                return "int " + name + " = " + std::to_string(absent);
            } else {
                return "string " + name + " = \"" + std::string(absent) + "\"";
            }
        },
        row.absent);
}

// Stored files and outside tools know the keys by these names, misspellings and all.
TEST(StoredKeysTest, EveryKeyKeepsItsNameTypeAndDefault) {
    // The order counts as well as the content: a key added, removed or moved in the table needs
    // the same change here. Renaming a key would leave values saved under the old name unread, so
    // a mismatch in a name is a reason to restore the table, not to edit this list.
    const std::vector<std::string> expected = {
        "bool touchState = true",
        "bool soundState = true",
        "bool dDone = false",
        "bool exitVisible = false",
        "bool downloadBigBanner = false",
        "bool downloadmoreapps = false",
        "bool privacyload = false",
        "bool MoreAppClick = false",
        "bool BigBannerCross = false",
        "bool cookiesShow = false",
        "bool isOnMain = false",
        "bool downloadExitImageComplete = false",
        "int useCase = 2",
        "int load = 5",
        "int show = 1",
        "bool firstLoad = false",
        "bool internetoff = false",
        "bool hidetestbaanner = false",
        "bool laodingImages = false",
        "bool BigBannerload = false",
        "bool isOnLoading = false",
        "bool downloadAdImageComplete = false",
        "bool downloadThumbImageComplete = false",
        "bool status = false",
        "int HandPointerPosition = 0",
        "int handOnScene = 0",
        "string rulesMetaResponce = \"\"",
        "string rulesExitMetaResponce = \"\"",
        "string exitImagePath = \"\"",
        "string adImagePath = \"\"",
        "string newImagePath = \"\"",
        "string rulesloadBiggerBannerResponce = \"\"",
        "string rulesloadMoreAppResponce = \"\"",
        "string BiggBannerlinkget0 = \"\"",
        "string gameName* = \"\"",
        "string moregameName* = \"\"",
        "string moregamelinkget* = \"\"",
        "string ImagePath* = \"\"",
        "bool downloadComplete1* = false",
        "bool downloadComplete* = false",
    };
    std::vector<std::string> table;
    for (const game::StoredKeyRow& row : game::keys::kEveryKey) table.push_back(describe(row));
    // Element by element, so that a failure names the row that changed.
    EXPECT_THAT(table, testing::ElementsAreArray(expected));
}

}  // namespace
