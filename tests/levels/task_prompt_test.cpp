// Every task of the four levels has its spoken prompt in its table, and the content holds it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "frame/sound_paths.hpp"
#include "levels/care/care_tables.hpp"
#include "levels/cleaning/cleaning_tables.hpp"
#include "levels/dressup/dress_up_tables.hpp"

namespace {

using game::sounds::SpokenLine;

// Flattens the task tables of all four levels into pairs of a label and a prompt, so that one loop
// can check them alike. The labels serve only to name the row in a failure message; care rows
// count from 1, the others from 0.
std::vector<std::pair<std::string, SpokenLine>> everyTaskPrompt() {
    std::vector<std::pair<std::string, SpokenLine>> rows;
    for (size_t k = 0; k < game::care::kTasks.size(); ++k)
        rows.push_back({"care task " + std::to_string(k + 1), game::care::kTasks[k].prompt});
    for (size_t k = 0; k < game::care::kFoods.size(); ++k)
        rows.push_back({"care food " + std::to_string(k + 1), game::care::kFoods[k].prompt});
    for (size_t k = 0; k < game::cleaning::kGroups.size(); ++k)
        rows.push_back({"cleaning group " + std::to_string(k), game::cleaning::kGroups[k].prompt});
    for (size_t k = 0; k < game::cleaning::kRubs.size(); ++k)
        rows.push_back({"cleaning rub " + std::to_string(k), game::cleaning::kRubs[k].prompt});
    for (size_t k = 0; k < game::cleaning::kStuff.size(); ++k)
        rows.push_back({"cleaning pillow " + std::to_string(k), game::cleaning::kStuff[k].prompt});
    for (size_t k = 0; k < game::cleaning::kTaps.size(); ++k)
        rows.push_back({"cleaning tap " + std::to_string(k), game::cleaning::kTaps[k].prompt});
    // Each dress-up level adds its categories and then its tick, whose prompt lies outside the
    // category table: 5 + 1 rows, 12 for both.
    for (const auto* level : {&game::dressup::kLevel3, &game::dressup::kLevel4}) {
        const std::string name = "dress-up level " + std::to_string(level->level);
        for (size_t k = 0; k < level->categories.size(); ++k)
            rows.push_back({name + " category " + std::to_string(k), level->categories[k].prompt});
        rows.push_back({name + " tick", level->donePrompt});
    }
    return rows;
}

TEST(TaskPromptTable, EveryTaskRowHasASpokenPromptTheContentHolds) {
    const auto rows = everyTaskPrompt();
    // Nine tools and six foods; twelve cleaning tasks; five categories and the tick, twice.
    EXPECT_EQ(rows.size(), 15u + 12u + 12u);
    // GAME_CONTENT_DIR must be set before the test runs, since getenv returns null for an unset
    // variable and a path cannot be built from that.
    const std::filesystem::path content = std::getenv("GAME_CONTENT_DIR");
    for (const auto& [row, prompt] : rows) {
        // Stops the test at a null path, because the lines below read it as text. The later checks
        // use EXPECT, so one run reports every faulty row.
        ASSERT_NE(prompt.path, nullptr) << row;
        bool listed = false;
        // One side is made a std::string so that the text is compared and not the pointers; equal
        // paths stored at different addresses still match.
        for (SpokenLine line : game::sounds::kEverySpokenLine)
            listed = listed || std::string(line.path) == prompt.path;
        EXPECT_TRUE(listed) << row << ": " << prompt.path << " is no spoken line";
        EXPECT_TRUE(std::filesystem::is_regular_file(content / prompt.path))
            << row << ": " << prompt.path;
    }
}

}  // namespace
