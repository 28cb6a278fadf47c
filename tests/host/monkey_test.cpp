#include "host/monkey.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/temp_dir.hpp"

namespace {

host::HostOptions monkeyOptions(const std::string& dataDir, const std::string& contentDir = "") {
    host::HostOptions o;
    o.dataDir = dataDir;
    o.contentDir = contentDir.empty() ? std::getenv("GAME_CONTENT_DIR") : contentDir;
    // Nothing listens there: the feeds fail at once and the run stays the same from run to run.
    o.feedUrl = "http://127.0.0.1:9/";
    return o;
}

// The test command's share of the campaign: a few thousand inputs for each of ten seeds.
class MonkeyRunTest : public ::testing::TestWithParam<uint32_t> {};

TEST_P(MonkeyRunTest, FindsNoEngineErrorAndNoLockUp) {
    testing_support::TempDir data;
    host::Monkey monkey(monkeyOptions(data.path()), GetParam());
    EXPECT_TRUE(monkey.play(4000))
        << monkey.finding()
        << "\n(last input: " << (monkey.inputs().empty() ? "" : monkey.inputs().back()) << ")";
    EXPECT_EQ(monkey.eventsPlayed(), 4000);
}

INSTANTIATE_TEST_SUITE_P(Seeds, MonkeyRunTest, ::testing::Range(uint32_t(1), uint32_t(11)));

// From points of the built-in player's play-through: mid-task in the care level, on its level-
// complete panel, in the cleaning level.
class MonkeyFromPlayTest : public ::testing::TestWithParam<double> {};

TEST_P(MonkeyFromPlayTest, FindsNoEngineErrorAndNoLockUp) {
    testing_support::TempDir data;
    host::Monkey monkey(monkeyOptions(data.path()), 3);
    EXPECT_TRUE(monkey.play(2000, GetParam())) << monkey.finding();
}

INSTANTIATE_TEST_SUITE_P(Points, MonkeyFromPlayTest, ::testing::Values(20.0, 140.0, 200.0));

TEST(MonkeyTest, TheSameSeedPlaysTheSameInputs) {
    auto inputsOf = [](uint32_t seed) {
        testing_support::TempDir data;
        host::Monkey monkey(monkeyOptions(data.path()), seed);
        monkey.play(300);
        return monkey.inputs();
    };
    const auto first = inputsOf(7);
    EXPECT_EQ(first.size(), 300u);
    EXPECT_EQ(inputsOf(7), first);
    EXPECT_NE(inputsOf(8), first);
}

// The built content but for a garbled touch trail, which the main menu loads at once.
TEST(MonkeyTest, AnEngineErrorIsAFinding) {
    testing_support::TempDir content;
    const std::filesystem::path built = std::getenv("GAME_CONTENT_DIR");
    for (const auto& entry : std::filesystem::directory_iterator(built)) {
        if (entry.path().filename() == "particles") continue;
        std::filesystem::create_symlink(entry.path(), content.file(entry.path().filename()));
    }
    std::filesystem::create_directory(content.file("particles"));
    for (const auto& entry : std::filesystem::directory_iterator(built / "particles"))
        std::filesystem::create_symlink(
            entry.path(), content.file("particles/") + entry.path().filename().string());
    std::filesystem::remove(content.file("particles/moveParticle.plist"));
    std::ofstream(content.file("particles/moveParticle.plist")) << "{ not particles";

    testing_support::TempDir data;
    host::Monkey monkey(monkeyOptions(data.path(), content.path()), 1);
    EXPECT_FALSE(monkey.play(2000));
    EXPECT_NE(monkey.finding().find("moveParticle.plist"), std::string::npos) << monkey.finding();
    EXPECT_LT(monkey.eventsPlayed(), 2000);
}

}  // namespace
