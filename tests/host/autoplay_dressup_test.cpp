// The built-in player through each dress-up level, as the headless host runs it.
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
#include "levels/dressup/game_play_scene_level3.hpp"
#include "levels/dressup/game_play_scene_level4.hpp"
#include "support/headless_host_fixture.hpp"
#include "support/temp_dir.hpp"

namespace dressup_tests {
namespace {

// The parameter is the level number, 3 or 4. Both levels must give the same counts of sounds, so
// one test body serves them.
class DressUpAutoplay : public testing_support::HeadlessHostTest,
                        public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        // Without this the run for level 4 could still find level 3 in the list when both run in
        // one process.
        game::LevelUp::resetCreatedLevels();
        HeadlessHostTest::SetUp();
    }
    // rfind with position 0 can match only at the start of the path, so this is a prefix test. A
    // folder such as "sounds/DressUp/speaking/" thus counts whichever files in it were played.
    int effectsStartingWith(const std::string& prefix) const {
        int n = 0;
        for (const auto& e : eng::AudioEngine::instance().events())
            if (e.op == "playEffect" && e.path.rfind(prefix, 0) == 0) ++n;
        return n;
    }
    std::string errorsText() const {
        std::string all;
        for (const auto& e : eng::Diagnostics::errors()) all += e.message + "\n";
        return all;
    }
};

// Plays one level through and then judges it by the levels recorded, the number of sounds and the
// absence of errors. The event list is read after the run, so it must still hold the run's effects
// from the first item on.
TEST_P(DressUpAutoplay, DressesEveryCategoryAndPressesTheTick) {
    const int level = GetParam();
    // Straight into the level: level selection does not lead there yet.
    eng::Director::instance().replaceScene(level == 3 ? game::GamePlaySceneLevel3::createScene()
                                                      : game::GamePlaySceneLevel4::createScene());
    host::AutoPlayer player(*session_, {level}, host::AutoPlayer::headlessPace());
    player.playHeadless();
    EXPECT_EQ(player.error(), "");
    EXPECT_EQ(player.levelsPlayed(), std::vector<int>{level});
    EXPECT_EQ(game::LevelUp::createdLevels(), std::vector<int>{level});
    EXPECT_EQ(host::buildStateReport(*session_)["levelsCompleted"], nlohmann::json::array({level}));
    // Five items worn, each with its chime, and the chime of the finish.
    EXPECT_EQ(effectsStartingWith("sounds/completion.mp3"), 5 + 1);
    // One spoken line for each of the five items; the folder is given because the file may differ
    // from item to item.
    EXPECT_EQ(effectsStartingWith("sounds/DressUp/speaking/"), 5);
    EXPECT_EQ(effectsStartingWith("sounds/star-particles-2.mp3"), 1);
    EXPECT_EQ(errorsText(), "");
}

// Gives the names Level3 and Level4. A further number would also need its scene in the test, where
// whatever is not 3 gets the scene of level 4.
INSTANTIATE_TEST_SUITE_P(DressUp, DressUpAutoplay, ::testing::Values(3, 4),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}  // namespace
}  // namespace dressup_tests
