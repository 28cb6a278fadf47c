// The built-in player finishes the cleaning level through touches alone.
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
#include "host/autoplay.hpp"
#include "host/host_options.hpp"
#include "host/host_session.hpp"
#include "host/state_report.hpp"
#include "levels/cleaning/game_play_scene_cleaning.hpp"
#include "support/headless_host_fixture.hpp"

namespace cleaning_tests {
namespace {

// Runs the cleaning level on the headless host, starting from an empty list of created levels.
class CleaningAutoplayTest : public testing_support::HeadlessHostTest {
protected:
    void SetUp() override {
        // The list is reached without an object and outlives a single test, so levels left by an
        // earlier one in this process would break the exact comparison with {2}.
        game::LevelUp::resetCreatedLevels();
        HeadlessHostTest::SetUp();
    }
};

TEST_F(CleaningAutoplayTest, PlaysEveryTaskToTheOverlay) {
    host::HostSession& session = *session_;
    // Straight into the level, as level selection may not lead there yet.
    eng::Director::instance().replaceScene(game::GamePlaySceneCleaning::createScene());
    // The player is asked for level 2 only, the one whose scene was just put in place.
    host::AutoPlayer player(session, {2}, host::AutoPlayer::headlessPace());
    player.playHeadless();
    EXPECT_EQ(player.error(), "");
    EXPECT_EQ(player.levelsPlayed(), std::vector<int>{2});
    // Completion is checked from three sides: the player's own list, the overlays created and the
    // state report.
    EXPECT_EQ(game::LevelUp::createdLevels(), std::vector<int>{2});
    const auto report = host::buildStateReport(session);
    EXPECT_EQ(report["levelsCompleted"], nlohmann::json::array({2}));
    int sewing = 0;
    for (const auto& e : eng::AudioEngine::instance().events())
        if (e.op == "playEffect" && e.path == "sounds/level1/needle-sound.mp3") ++sewing;
    // An exact count, so a sound started again on each touch or frame fails as surely as a missing
    // one.
    EXPECT_EQ(sewing, 1);
    // The messages are joined so that a failure prints their text, not just a number.
    std::string errors;
    for (const auto& e : eng::Diagnostics::errors()) errors += e.message + "\n";
    EXPECT_EQ(errors, "");
}

}  // namespace
}  // namespace cleaning_tests
