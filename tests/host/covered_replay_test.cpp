// The covering cases replayed as a user plays them, through the headless host from a fresh data
// directory: what the report shows beneath the cover is the same after the touch as before it.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <ostream>
#include <set>
#include <sstream>
#include <string>

#include "host/host_session.hpp"
#include "host/input_script.hpp"
#include "host/script_runner.hpp"
#include "host/state_report.hpp"
#include "support/headless_host_fixture.hpp"

namespace {

struct ReplayCase {
    const char* name;
    const char* toTheCover;  // script from the start of the game to the cover shown
    const char* touch;       // the touch on what the cover hides, and the time it is given
    std::set<std::string> ownSounds;
    std::set<std::string> ownKeys;  // what the cover's own answer stores
    bool ownPage = false;           // the cover's own answer shows a page
    bool firstRun = false;          // reached before the cookie notice is acknowledged
};

void PrintTo(const ReplayCase& c, std::ostream* os) {
    *os << c.name;
}

// Past the loading scene and the first run's cookie notice: the menu takes touches, and its
// greeting has been said and the music, lowered under it, is back up.
constexpr const char* kMenu = "wait 4\ntap @cookiesOk\nwait 3\n";

class CoveredReplayTest : public testing_support::HeadlessHostTest,
                          public ::testing::WithParamInterface<ReplayCase> {};

TEST_P(CoveredReplayTest, TheReportBeneathTheCoverDoesNotChange) {
    const ReplayCase& c = GetParam();
    ASSERT_EQ(run((c.firstRun ? std::string("wait 4\n") : std::string(kMenu)) + c.toTheCover), "");
    auto before = host::buildStateReport(*session_);
    ASSERT_EQ(run(c.touch), "");
    auto after = host::buildStateReport(*session_);
    for (const std::string& key : c.ownKeys) {
        before["store"].erase(key);
        after["store"].erase(key);
    }
    EXPECT_EQ(after["scene"], before["scene"]);
    EXPECT_EQ(after["scenes"], before["scenes"]);
    EXPECT_EQ(after["urlsOpened"], before["urlsOpened"]);
    if (!c.ownPage) {
        EXPECT_EQ(after["webPages"], before["webPages"]);
    }
    EXPECT_EQ(after["store"], before["store"]);
    const auto& events = after["audio"]["events"];
    for (size_t i = before["audio"]["events"].size(); i < events.size(); ++i) {
        const std::string heard =
            events[i]["op"].get<std::string>() + " " + events[i]["path"].get<std::string>();
        EXPECT_TRUE(c.ownSounds.count(heard)) << "beneath the cover: " << heard;
    }
    EXPECT_TRUE(after["errors"].empty()) << after["errors"].dump();
}

INSTANTIATE_TEST_SUITE_P(
    AsPlayed, CoveredReplayTest,
    ::testing::Values(
        // No closes the dialog: that much is the dialog's own.
        ReplayCase{"ExitDialogLeftOfNo",
                   "key back\nwait 1\n",
                   "tap 545 300\nwait 2\n",
                   {},
                   {"exitVisible", "touchState"}},
        ReplayCase{"ExitDialogMiddle", "key back\nwait 1\n", "tap 480 320\nwait 2\n", {}, {}},
        ReplayCase{
            "ExitDialogOverPrivacy", "key back\nwait 1\n", "tap @privacybtn\nwait 2\n", {}, {}},
        ReplayCase{
            "RatePopupOverMoreFun", "tap @rateusbtn\nwait 0.6\n", "tap @moreFun\nwait 2\n", {}, {}},
        // Play, then level selection's entry: its loading overlay lies over the big banner.
        ReplayCase{"LoadingOverTheBanner",
                   "tap @playBtn\nwait 2.5\n",
                   "tap 300 450\ntap @cross\nwait 0.5\n",
                   {},
                   {}},
        // The notice's own answer to any touch is the privacy page; the sound stays as it was.
        ReplayCase{"CookieNoticeOverSound",
                   "wait 3\n",  // past the menu's welcome
                   "tap 650 40\nwait 2\n",
                   {"stopAllEffects ", "playEffect sounds/selection.mp3", "musicVolume bg.mp3"},
                   {"cookiesShow", "touchState", "privacyload"},
                   true,
                   true},
        ReplayCase{"MenuMoreAppsOverSound",
                   "tap @moreFun\nwait 1\n",
                   "tap 650 40\nwait 2\n",
                   {"playEffect sounds/selection.mp3"},
                   {}},
        ReplayCase{"SelectionMoreAppsOverSound",
                   "tap @playBtn\nwait 4.5\ntap @cross\nwait 2.5\ntap @moreGames\nwait 1\n",
                   "tap 460 40\nwait 2\n",
                   {"playEffect sounds/selection.mp3"},
                   {}},
        // An item of the cleaning level held when the back key brings the exit dialog: letting
        // it go opens nothing, and next beneath the dialog does nothing.
        // Taken once the level's start line and first prompt have been said.
        ReplayCase{"CleaningItemLetGoUnderTheExitDialog",
                   "tap @playBtn\nwait 4.5\ntap @cross\nwait 2.5\ntap @btns/btn2\nwait 4.5\n"
                   "tap @cross\nwait 6.5\ndown @item1\nmove 600 300\nkey back\nwait 0.2\n",
                   "up 600 300\nwait 3\ntap @next\nwait 1\n",
                   {},
                   {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
