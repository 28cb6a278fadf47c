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
};

void PrintTo(const ReplayCase& c, std::ostream* os) {
    *os << c.name;
}

// Past the loading scene and the first run's cookie notice: the menu takes touches.
constexpr const char* kMenu = "wait 4\ntap @cookiesOk\nwait 1.5\n";

class CoveredReplayTest : public testing_support::HeadlessHostTest,
                          public ::testing::WithParamInterface<ReplayCase> {};

TEST_P(CoveredReplayTest, TheReportBeneathTheCoverDoesNotChange) {
    const ReplayCase& c = GetParam();
    ASSERT_EQ(run(std::string(kMenu) + c.toTheCover), "");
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
    EXPECT_EQ(after["webPages"], before["webPages"]);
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
                   {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
