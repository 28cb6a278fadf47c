/*
 * Checks how autoplay reads its levels and how it plays the game. The first tests feed strings to
 * the level list parser and the option parser and need no session. The others let an auto player
 * drive the fixture's headless session to its end and only then judge the run by what it left
 * behind: the audio engine's event log, the levels whose overlays were created, the recorded
 * errors and the state report. The last test rebuilds a timeline of sounds and music volume from
 * that report.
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
#include "engine/audio/sound_file.hpp"
#include "engine/base/diagnostics.hpp"
#include "engine/base/game_clock.hpp"
#include "engine/director/director.hpp"
#include "frame/sound_paths.hpp"
#include "host/host_options.hpp"
#include "host/host_session.hpp"
#include "host/state_report.hpp"
#include "levels/care/game_play_scene_level1.hpp"
#include "support/headless_host_fixture.hpp"
#include "support/temp_dir.hpp"

namespace completion_tests {
namespace {

// One parser case. The expected levels count only when ok is true, so the rejected cases leave
// them empty.
struct LevelList {
    const char* text;
    bool ok;
    std::vector<int> levels;
};

class LevelListTest : public ::testing::TestWithParam<LevelList> {};

TEST_P(LevelListTest, ReadsLevelNumbersOneToFour) {
    std::vector<int> levels;
    EXPECT_EQ(host::parseLevelList(GetParam().text, levels), GetParam().ok) << GetParam().text;
    // What a rejected list leaves in the output vector is not checked, only that it was refused.
    if (GetParam().ok) {
        EXPECT_EQ(levels, GetParam().levels);
    }
}

// The order given is kept, so "3,1" yields 3 then 1. An empty item is refused wherever it stands,
// as in "1," and "1,,2", and so is a number with anything after it, as in "2x".
INSTANTIATE_TEST_SUITE_P(Lists, LevelListTest,
                         ::testing::Values(LevelList{"1", true, {1}},
                                           LevelList{"1,2,3,4", true, {1, 2, 3, 4}},
                                           LevelList{"3,1", true, {3, 1}}, LevelList{"", false, {}},
                                           LevelList{"0", false, {}}, LevelList{"5", false, {}},
                                           LevelList{"1,", false, {}}, LevelList{"1,,2", false, {}},
                                           LevelList{"one", false, {}},
                                           LevelList{"2x", false, {}}));

TEST(AutoplayOptionTest, TakesTheLevelsOrEveryLevel) {
    // Answers nothing whatever it is asked, so the results below rest on the arguments alone.
    auto none = [](const char*) -> std::optional<std::string> { return std::nullopt; };
    auto all = host::parseOptions({"--headless", "--autoplay"}, none);
    EXPECT_EQ(all.error, "");
    EXPECT_TRUE(all.options.autoplay);
    // An empty list without an error is how a bare --autoplay asks for every level.
    EXPECT_TRUE(all.options.autoplayLevels.empty());
    auto some = host::parseOptions({"--autoplay=2,1"}, none);
    EXPECT_EQ(some.error, "");
    EXPECT_EQ(some.options.autoplayLevels, (std::vector<int>{2, 1}));
    EXPECT_NE(host::parseOptions({"--autoplay=9"}, none).error, "");
    // Autoplay and a script cannot be combined: giving both is an error.
    EXPECT_NE(host::parseOptions({"--autoplay", "--script", "s.txt"}, none).error, "");
    EXPECT_FALSE(host::parseOptions({"--headless"}, none).options.autoplay);
}

// The game as the host runs it, from its first scene, with the player at the finger.
class AutoplayRunTest : public testing_support::HeadlessHostTest {
protected:
    void SetUp() override {
        // The list of created levels is static and outlives a session. It is emptied before the
        // base class sets up, so that levels from an earlier test in the same process don't count
        // here.
        game::LevelUp::resetCreatedLevels();
        HeadlessHostTest::SetUp();
    }
    int effects(const std::string& path) const {
        int n = 0;
        for (const auto& e : eng::AudioEngine::instance().events())
            if (e.op == "playEffect" && e.path == path) ++n;
        return n;
    }
    // Joins the messages one to a line. No errors gives an empty string, so comparing with ""
    // prints the messages themselves when a test fails.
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
    // The player's own account and the game's record of overlays must agree; either alone could
    // claim a level that was not completed.
    EXPECT_EQ(player.levelsPlayed(), std::vector<int>{1});
    EXPECT_EQ(game::LevelUp::createdLevels(), std::vector<int>{1});
    for (const char* sound :
         {"sounds/level1/drop.mp3", "sounds/level1/shower.mp3", "sounds/level1/towel.mp3",
          "sounds/level1/teeth-brush.mp3", "sounds/level1/combing.mp3", "sounds/level1/scissor.mp3",
          "sounds/level1/steamer.mp3", "sounds/level1/spray.mp3", "sounds/level1/colour-rubing.mp3",
          "sounds/level1/eat1.mp3", "sounds/level1/eat2.mp3", "sounds/level1/drink.mp3",
          "sounds/star-particles-2.mp3", "sounds/when-sparkles-drop.mp3",
          "sounds/congratulation.mp3"})
        EXPECT_GE(effects(sound), 1) << sound;
    EXPECT_EQ(effects("sounds/completion.mp3"), 8 + 1);  // eight rubbed tools and the meal
    EXPECT_EQ(errorsText(), "");
}

TEST_F(AutoplayRunTest, ReportsLevelsCompletedFromTheOverlaysCreated) {
    eng::Director::instance().replaceScene(game::GamePlaySceneLevel1::createScene());
    host::AutoPlayer player(*session_, {1}, host::AutoPlayer::headlessPace());
    player.playHeadless();
    const auto report = host::buildStateReport(*session_);
    // Stops the test here if the key is absent, because indexing a const json object with a
    // missing key is not allowed.
    ASSERT_TRUE(report.contains("levelsCompleted"));
    EXPECT_EQ(report["levelsCompleted"], nlohmann::json::array({1}));
}

TEST_F(AutoplayRunTest, FromTheStartReachesTheLevelAskedFor) {
    host::AutoPlayer player(*session_, {1}, host::AutoPlayer::headlessPace());
    player.playHeadless();
    EXPECT_EQ(player.error(), "");
    const auto report = host::buildStateReport(*session_);
    std::vector<std::string> scenes;
    for (const auto& s : report["scenes"]) scenes.push_back(s["name"]);
    // Guards the indexing below and asks for at least one scene beyond the three checked by name.
    ASSERT_GE(scenes.size(), 4u);
    EXPECT_EQ(scenes[0], "Splash");
    EXPECT_EQ(scenes[1], "MainMenu");
    EXPECT_EQ(scenes[2], "GamePlayScenceSelection");
    // The cookie notice was accepted with its OK button.
    EXPECT_EQ(report["store"]["cookiesShow"], true);
    EXPECT_EQ(errorsText(), "");
}

// A sound heard in the report: when it started and until when it sounded (its file's length,
// or less when the effects were stopped meanwhile).
struct Heard {
    std::string path;
    // The end starts out as from + length and only moves earlier, so to - from below length means
    // the sound was cut.
    double from, to, length;
};

// True for the single lines and for the numbered families, whose first and last numbers are both
// included.
bool spoken(const std::string& path) {
    for (game::sounds::SpokenLine line : game::sounds::kEverySpokenLine)
        if (path == line.path) return true;
    for (const auto& family : game::sounds::kEveryNumberedSpokenLine)
        for (int n = family.names.first; n <= family.names.last; ++n)
            if (path == family.names.at(n)) return true;
    return false;
}

TEST_F(AutoplayRunTest, EveryLineIsHeardWholeAloneOverLoweredMusicWhenNothingCoversTheLevel) {
    host::AutoPlayer player(*session_, {1, 2, 3, 4}, host::AutoPlayer::headlessPace());
    player.playHeadless();
    ASSERT_EQ(player.error(), "");
    const auto report = host::buildStateReport(*session_);
    const std::string content = std::getenv("GAME_CONTENT_DIR");

    std::vector<Heard> lines, chimes;
    std::vector<std::pair<double, float>> volume;
    // One pass in recorded order is enough, since a stop can only shorten sounds already gathered.
    // A sound from 10 to 13 stopped at 11 ends at 11; stopped at 20 it keeps 13.
    for (const auto& e : report["audio"]["events"]) {
        const std::string op = e["op"];
        const double t = e["t"];
        if (op == "musicVolume") volume.push_back({t, e["value"].get<float>()});
        if (op == "stopAllEffects")
            for (auto* heard : {&lines, &chimes})
                for (Heard& h : *heard) h.to = std::min(h.to, std::max(h.from, t));
        if (op != "playEffect" || !e.contains("file")) continue;
        const std::string path = e["path"];
        const double length = eng::soundFileSeconds(content + "/" + e["file"].get<std::string>());
        if (spoken(path)) lines.push_back({path, t, t + length, length});
        if (path == "sounds/completion.mp3") chimes.push_back({path, t, t + length, length});
    }
    // Keeps the loops below from passing merely because hardly any lines were found.
    ASSERT_GT(lines.size(), 60u);
    // No line is cut, and none starts while another is said or the chime sounds.
    for (size_t i = 0; i < lines.size(); ++i) {
        const Heard& a = lines[i];
        EXPECT_NEAR(a.to - a.from, a.length, 1e-9) << a.path << " at " << a.from << " is cut";
        // Lines are in order of their start, so only the later one's start needs checking. After a
        // line ending at 12.5, one starting at 12.5 passes and one at 12.4 fails.
        for (size_t j = i + 1; j < lines.size(); ++j)
            EXPECT_FALSE(lines[j].from < a.to - 1e-6)
                << lines[j].path << " at " << lines[j].from << " over " << a.path;
        // A chime may start before or after the line, so both ends are compared.
        for (const Heard& chime : chimes)
            EXPECT_FALSE(a.from < chime.to - 1e-6 && chime.from < a.to - 1e-6)
                << a.path << " at " << a.from << " over the chime at " << chime.from;
    }
    // One praise is expected for each of the four levels played.
    int praises = 0;
    for (const Heard& h : lines) praises += h.path == "sounds/congratulation.mp3";
    EXPECT_EQ(praises, 4);

    // Each level's start line comes within a frame of the level being uncovered.
    const std::pair<const char*, const char*> starts[] = {
        {"GamePlaySceneLevel1", "sounds/level1/speaking/start.mp3"},
        {"GamePlaySceneCleaning", "sounds/level2/speaking/start.mp3"},
        {"GamePlaySceneLevel3", "sounds/level3/speaking/start.mp3"},
        {"GamePlaySceneLevel4", "sounds/level4/speaking/start.mp3"},
    };
    for (const auto& [scene, start] : starts) {
        SCOPED_TRACE(scene);
        // Without a break the last visit to the scene wins, and the start line is then looked for
        // from that visit's time on.
        const nlohmann::json* visit = nullptr;
        for (const auto& s : report["scenes"])
            if (s["name"] == scene) visit = &s;
        ASSERT_TRUE(visit && visit->contains("uncovered"));
        const double uncovered = (*visit)["uncovered"];
        // The loading overlay alone stays 2.2 s.
        EXPECT_GT(uncovered - (*visit)["t"].get<double>(), 2.2);
        const Heard* line = nullptr;
        for (const Heard& h : lines)
            if (h.path == start && h.from >= (*visit)["t"].get<double>()) {
                line = &h;
                break;
            }
        ASSERT_TRUE(line);
        EXPECT_GE(line->from, uncovered);
        EXPECT_LT(line->from, uncovered + 0.05);
        // The music: down to 30 % under the line, not up before its end, and back to full
        // within 0.4 s of the end of the lines said one after another with it.
        double saidUntil = line->to;
        // Extends the end through lines that follow within 0.45 s. If the start line ends at 12.0
        // and another runs from 12.3 to 14.0, the end becomes 14.0; a line at 14.6 is past 14.45
        // and doesn't count.
        for (const Heard& h : lines)
            if (h.from > line->from && h.from <= saidUntil + 0.45) saidUntil = h.to;
        float lowest = 1;
        bool upTooSoon = false;
        // Stays -1 if full volume never returns, which fails the check against saidUntil.
        double backAt = -1;
        for (const auto& [t, v] : volume) {
            if (t >= line->from && t <= line->to) lowest = std::min(lowest, v);
            // A full volume set at the very instant the line starts is allowed; one during the
            // line or at its end is not.
            if (t > line->from && t <= line->to && v >= 1.0f) upTooSoon = true;
            if (t > line->to && v >= 1.0f && backAt < 0) backAt = t;
        }
        EXPECT_NEAR(lowest, 0.3f, 1e-4);
        EXPECT_FALSE(upTooSoon);
        // With speech until 14.0, music back at 12.2, between two lines, fails; 14.4 passes and
        // 14.5 is too late.
        EXPECT_GT(backAt, saidUntil);
        EXPECT_LE(backAt, saidUntil + 0.45);
    }
    EXPECT_EQ(errorsText(), "");
}

}  // namespace
}  // namespace completion_tests
