// The back key or more games pressed in the last second before a level's complete panel comes
// up, played as a child plays through the headless host: the panel then comes up beneath the
// layer already open, which stays on top and alone hears the child, and nothing the panel holds
// answers through it (its buttons, its reward, its label).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>

#include "completion/level_up.hpp"
#include "engine/base/game_clock.hpp"
#include "engine/scene/node.hpp"
#include "host/autoplay.hpp"
#include "host/drawn_cover.hpp"
#include "host/host_session.hpp"
#include "host/state_report.hpp"
#include "support/headless_host_fixture.hpp"
#include "support/temp_dir.hpp"

namespace {

struct PanelCase {
    const char* name;
    int level;
    bool moreGames;  // else the back key
    const char* onTop;
};

void PrintTo(const PanelCase& c, std::ostream* os) {
    *os << c.name;
}

class CoveredPanelReplayTest : public ::testing::TestWithParam<PanelCase> {
protected:
    std::unique_ptr<host::HostSession> startGame(const testing_support::TempDir& data) {
        host::HostOptions o = testing_support::headlessOptions(data.path());
        auto session = std::make_unique<host::HostSession>(o);
        EXPECT_TRUE(session->start());
        return session;
    }
    // Plays the level from the first scene up to `until` game seconds, or until its panel is
    // there; answers the time it stopped at.
    static double playTo(host::HostSession& session, int level, double until) {
        host::AutoPlayer player(session, {level}, host::AutoPlayer::headlessPace());
        while (!session.ended() && !player.done() && game::LevelUp::createdLevels().empty() &&
               eng::GameClock::now() + host::HostSession::kFrame / 2 < until) {
            player.step();
            session.frame();
        }
        EXPECT_EQ(player.error(), "");
        if (session.fingerDown()) session.touch(eng::TouchPhase::Ended, session.fingerAt());
        return eng::GameClock::now();
    }
    static void wait(host::HostSession& session, double seconds) {
        for (int i = 0; i < int(seconds * 30 + 0.5); ++i) session.frame();
    }
};

TEST_P(CoveredPanelReplayTest, TheLayerOpenedFirstStaysOnTopOfThePanel) {
    const PanelCase& c = GetParam();
    double panelAt = 0;
    {
        testing_support::TempDir data;
        auto first = startGame(data);
        panelAt = playTo(*first, c.level, host::AutoPlayer::kTimeLimit);
        ASSERT_EQ(host::buildStateReport(*first)["levelsCompleted"], nlohmann::json({c.level}));
    }
    // The same play again, one second short of the panel: every run replays from its inputs.
    testing_support::TempDir data;
    auto session = startGame(data);
    playTo(*session, c.level, panelAt - 1.0);
    ASSERT_TRUE(host::buildStateReport(*session)["levelsCompleted"].empty());
    if (c.moreGames) {
        const auto at = session->nodeCentre("moreGames");
        ASSERT_TRUE(at);
        session->touch(eng::TouchPhase::Began, *at);
        session->frame();
        session->touch(eng::TouchPhase::Ended, *at);
    } else {
        session->key(eng::KeyCode::Back);
    }
    wait(*session, 3.0);
    auto before = host::buildStateReport(*session);
    ASSERT_EQ(before["levelsCompleted"], nlohmann::json({c.level}));

    for (const char* part : {"levelUpMenu/toy", "levelUpMenu/popup", "levelUpMenu/home",
                             "levelUpMenu/replay", "levelUpMenu/Text"}) {
        const auto at = session->nodeCentre(part);
        ASSERT_TRUE(at) << part;
        const eng::Node* top = host::drawnCoverAt(*at);
        ASSERT_TRUE(top) << part;
        EXPECT_EQ(top->getName(), c.onTop) << part;
        session->touch(eng::TouchPhase::Began, *at);
        session->frame();
        session->touch(eng::TouchPhase::Ended, *at);
        wait(*session, 1.0);
    }
    wait(*session, 1.0);
    auto after = host::buildStateReport(*session);
    EXPECT_TRUE(after["exit"].is_null()) << "the game quit";
    EXPECT_EQ(after["scenes"], before["scenes"]);
    EXPECT_EQ(after["urlsOpened"], before["urlsOpened"]);
    EXPECT_EQ(after["levelsCompleted"], before["levelsCompleted"]);
    EXPECT_TRUE(after["errors"].empty()) << after["errors"].dump();
}

INSTANTIATE_TEST_SUITE_P(AsPlayed, CoveredPanelReplayTest,
                         ::testing::Values(PanelCase{"CareBack", 1, false, "exitMenu"},
                                           PanelCase{"CleaningBack", 2, false, "exitMenu"},
                                           PanelCase{"DressUpBack", 3, false, "exitMenu"},
                                           PanelCase{"DressUpTwoBack", 4, false, "exitMenu"},
                                           PanelCase{"CareMoreGames", 1, true, "GamePlay"},
                                           PanelCase{"CleaningMoreGames", 2, true, "GamePlay"},
                                           PanelCase{"DressUpMoreGames", 3, true, "GamePlay"},
                                           PanelCase{"DressUpTwoMoreGames", 4, true, "GamePlay"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
