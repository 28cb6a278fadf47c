/*
 * Checks the built-in player from its command line to a finished level. The first tests feed text
 * to the level-list parser and to the option parser, with no game running. The others start the
 * headless host, let the player work until playHeadless returns, and then read what the run left
 * behind: the player's own lists, the created overlays, the audio events, the diagnostics and the
 * state report. Two of them put the care level's scene in place first, while the last goes through
 * the menus from the first scene.
 */
#include "host/autoplay.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "completion/level_up.hpp"
#include "engine/audio/audio_engine.hpp"
#include "engine/base/diagnostics.hpp"
#include "engine/base/game_clock.hpp"
#include "engine/director/director.hpp"
#include "host/host_options.hpp"
#include "host/host_session.hpp"
#include "host/state_report.hpp"
#include "levels/care/game_play_scene_level1.hpp"
#include "support/headless_host_fixture.hpp"
#include "support/temp_dir.hpp"

namespace completion_tests {
namespace {

// When ok is false the levels are not compared, so the parser is free to leave anything in its
// output for a refused text.
struct LevelList {
    const char* text;
    bool ok;
    std::vector<int> levels;
};

class LevelListTest : public ::testing::TestWithParam<LevelList> {};

TEST_P(LevelListTest, ReadsLevelNumbersOneToFour) {
    std::vector<int> levels;
    EXPECT_EQ(host::parseLevelList(GetParam().text, levels), GetParam().ok) << GetParam().text;
    if (GetParam().ok) {
        EXPECT_EQ(levels, GetParam().levels);
    }
}

// The order given is kept, so "3,1" stays 3 then 1. An empty item refuses the whole text, be it at
// the end as in "1," or in the middle as in "1,,2", and so does a digit followed by a letter.
INSTANTIATE_TEST_SUITE_P(Lists, LevelListTest,
                         ::testing::Values(LevelList{"1", true, {1}},
                                           LevelList{"1,2,3,4", true, {1, 2, 3, 4}},
                                           LevelList{"3,1", true, {3, 1}}, LevelList{"", false, {}},
                                           LevelList{"0", false, {}}, LevelList{"5", false, {}},
                                           LevelList{"1,", false, {}}, LevelList{"1,,2", false, {}},
                                           LevelList{"one", false, {}},
                                           LevelList{"2x", false, {}}));

TEST(AutoplayOptionTest, TakesTheLevelsOrEveryLevel) {
    // Answers every lookup with nothing, so the arguments alone decide the results.
    auto none = [](const char*) -> std::optional<std::string> { return std::nullopt; };
    auto all = host::parseOptions({"--headless", "--autoplay"}, none);
    EXPECT_EQ(all.error, "");
    EXPECT_TRUE(all.options.autoplay);
    // The bare flag is accepted with an empty list, although an empty text is refused by
    // parseLevelList: naming no level is different from naming none correctly.
    EXPECT_TRUE(all.options.autoplayLevels.empty());
    auto some = host::parseOptions({"--autoplay=2,1"}, none);
    EXPECT_EQ(some.error, "");
    EXPECT_EQ(some.options.autoplayLevels, (std::vector<int>{2, 1}));
    EXPECT_NE(host::parseOptions({"--autoplay=9"}, none).error, "");
    // A script and the player would both drive the touches, and the parser refuses the pair.
    EXPECT_NE(host::parseOptions({"--autoplay", "--script", "s.txt"}, none).error, "");
    EXPECT_FALSE(host::parseOptions({"--headless"}, none).options.autoplay);
}

// The game as the host runs it, from its first scene, with the player at the finger.
class AutoplayRunTest : public testing_support::HeadlessHostTest {
protected:
    void SetUp() override {
        // The created levels are kept outside the test object, and several tests here finish level
        // 1, so a list not cleared would grow to {1, 1}.
        game::LevelUp::resetCreatedLevels();
        HeadlessHostTest::SetUp();
    }
    // Counts effects whose whole path matches; other audio operations on the same file are left
    // out.
    int effects(const std::string& path) const {
        int n = 0;
        for (const auto& e : eng::AudioEngine::instance().events())
            if (e.op == "playEffect" && e.path == path) ++n;
        return n;
    }
    std::string errorsText() const {
        std::string all;
        for (const auto& e : eng::Diagnostics::errors()) all += e.message + "\n";
        return all;
    }
};

TEST_F(AutoplayRunTest, WorksEveryTaskAndFoodOfTheCareLevel) {
    // Straight into the level, as its home button would not lead there.
    eng::Director::instance().replaceScene(game::GamePlaySceneLevel1::createScene());
    host::AutoPlayer player(*session_, {1}, host::AutoPlayer::headlessPace());
    player.playHeadless();
    EXPECT_EQ(player.error(), "");
    EXPECT_EQ(player.levelsPlayed(), std::vector<int>{1});
    EXPECT_EQ(game::LevelUp::createdLevels(), std::vector<int>{1});
    // Each sound must be heard at least once; how often is left open, as a tool may repeat its
    // sound while it is rubbed.
    for (const char* sound :
         {"sounds/level1/drop.mp3", "sounds/level1/shower.mp3", "sounds/level1/towel.mp3",
          "sounds/level1/teeth-brush.mp3", "sounds/level1/combing.mp3", "sounds/level1/scissor.mp3",
          "sounds/level1/steamer.mp3", "sounds/level1/spray.mp3", "sounds/level1/colour-rubing.mp3",
          "sounds/level1/eat1.mp3", "sounds/level1/eat2.mp3", "sounds/level1/drink.mp3",
          "sounds/star-particles-2.mp3", "sounds/when-sparkles-drop.mp3",
          "sounds/congratulation.mp3"})
        EXPECT_GE(effects(sound), 1) << sound;
    // An exact count: a tool skipped gives 8, and one completed twice gives 10.
    EXPECT_EQ(effects("sounds/completion.mp3"), 8 + 1);  // eight rubbed tools and the meal
    EXPECT_EQ(errorsText(), "");
}

// The report is built after the run from the same session, so it must show the finished level
// without being told by the player.
TEST_F(AutoplayRunTest, ReportsLevelsCompletedFromTheOverlaysCreated) {
    eng::Director::instance().replaceScene(game::GamePlaySceneLevel1::createScene());
    host::AutoPlayer player(*session_, {1}, host::AutoPlayer::headlessPace());
    player.playHeadless();
    const auto report = host::buildStateReport(*session_);
    ASSERT_TRUE(report.contains("levelsCompleted"));
    EXPECT_EQ(report["levelsCompleted"], nlohmann::json::array({1}));
}

TEST_F(AutoplayRunTest, FromTheStartReachesTheLevelAskedFor) {
    // No scene is put in place here, so the player has to find its own way to level 1.
    host::AutoPlayer player(*session_, {1}, host::AutoPlayer::headlessPace());
    player.playHeadless();
    EXPECT_EQ(player.error(), "");
    const auto report = host::buildStateReport(*session_);
    std::vector<std::string> scenes;
    for (const auto& s : report["scenes"]) scenes.push_back(s["name"]);
    // Guards the indexing below and asks for a fourth scene after the selection; its name is not
    // compared.
    ASSERT_GE(scenes.size(), 4u);
    EXPECT_EQ(scenes[0], "Splash");
    EXPECT_EQ(scenes[1], "MainMenu");
    EXPECT_EQ(scenes[2], "GamePlayScenceSelection");
    // The cookie notice was accepted with its OK button.
    EXPECT_EQ(report["store"]["cookiesShow"], true);
    EXPECT_EQ(errorsText(), "");
}

}  // namespace
}  // namespace completion_tests
