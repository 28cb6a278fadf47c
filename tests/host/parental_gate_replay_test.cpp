// Every link out of the game, tapped as a user reaches it through the headless host with the
// parental gate on: nothing leaves until the gate is answered, the answer opens exactly that
// link, and a cancel, a wrong digit or the back key leave the report as the tap found it.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "engine/store/user_default.hpp"
#include "frame/parental_gate.hpp"
#include "host/state_report.hpp"
#include "support/headless_host_fixture.hpp"
#include "support/http_test_server.hpp"
#include "support/png_bytes.hpp"

namespace {

enum class Answer { Passed, Cancelled, WrongDigit, BackKey };

struct LinkCase {
    const char* name;
    bool firstRun;           // reached before the cookie notice is acknowledged
    const char* toTheLink;   // script from the menu (or, on a first run, the notice) to the link
    const char* tap;         // the tap on the link
    const char* storeLink;   // what the answer hands to the opener, or null
    const char* webPage;     // what the answer shows in a web view, or null
    const char* pressSound;  // what the layer tapped plays at every touch of its own, or null
};

const char* const kAnswers[] = {"Passed", "Cancelled", "WrongDigit", "BackKey"};

void PrintTo(const LinkCase& c, std::ostream* os) {
    *os << c.name;
}
void PrintTo(Answer a, std::ostream* os) {
    *os << kAnswers[int(a)];
}

std::string caseName(const ::testing::TestParamInfo<std::tuple<LinkCase, Answer>>& info) {
    return std::string(std::get<0>(info.param).name) + kAnswers[int(std::get<1>(info.param))];
}

// Past the loading scene and the first run's cookie notice: the menu takes touches, and its
// greeting has been said and the music, lowered under it, is back up.
constexpr const char* kMenu = "wait 4\ntap @cookiesOk\nwait 3\n";
constexpr const char* kPrivacyPage = "https://www.example.com/privacy-mobile.html";

class ParentalGateReplay : public testing_support::HeadlessHostTest,
                           public ::testing::WithParamInterface<std::tuple<LinkCase, Answer>> {
protected:
    void adjust(host::HostOptions& o) override {
        o.parentalGate = true;
        o.feedUrl =
            "http://127.0.0.1:" + std::to_string(testing_support::HttpTestServer::unusedPort()) +
            "/";
    }
    void SetUp() override {
        HeadlessHostTest::SetUp();
        game::setGateQuestionSource([] { return game::GateQuestion{{7, 2, 4}, {7, 2}}; });
        // What the feed client leaves once both feeds have arrived (the run's start has cleared
        // the flags of the run before): the banner and the tiles take links.
        auto& store = eng::UserDefault::instance();
        store.setString("gameName0", "Puzzle Party");
        store.setString("BiggBannerlinkget0", "market://details?id=com.example.puzzleparty");
        // The screens open a game only while they show its downloaded picture.
        store.setString("ImagePathgameName1.png", picture("gameName1.png", 640, 400));
        store.setBool("downloadBigBanner", true);
        for (const char* n : {"0", "1", "2"}) {
            store.setString(std::string("moregameName") + n, std::string("Game ") + n);
            store.setString(std::string("moregamelinkget") + n,
                            std::string("market://details?id=com.example.game") + n);
            store.setString(std::string("ImagePathmoregameName") + n + ".jpg",
                            picture(std::string("moregameName") + n + ".png", 180, 120));
        }
        store.setBool("downloadmoreapps", true);
    }

    // A picture in the data directory, as a finished download leaves it.
    std::string picture(const std::string& file, uint32_t w, uint32_t h) const {
        const std::string path = data_.file(file);
        std::ofstream(path, std::ios::binary) << testing_support::pngPicture(w, h);
        return path;
    }
    nlohmann::json report() const { return host::buildStateReport(*session_); }
    static bool gateShown(const nlohmann::json& report) {
        for (const auto& n : report["nodes"])
            if (n["path"].get<std::string>().ends_with("/parentalGate")) return true;
        return false;
    }
    // The entries of a list of the report added between two reports, by their `field`.
    static std::vector<std::string> added(const nlohmann::json& before, const nlohmann::json& after,
                                          const char* list, const char* field) {
        std::vector<std::string> out;
        for (size_t i = before[list].size(); i < after[list].size(); ++i)
            out.push_back(after[list][i][field].get<std::string>());
        return out;
    }
    static std::vector<std::string> heard(const nlohmann::json& before,
                                          const nlohmann::json& after) {
        std::vector<std::string> out;
        const auto& events = after["audio"]["events"];
        for (size_t i = before["audio"]["events"].size(); i < events.size(); ++i)
            out.push_back(events[i]["op"].get<std::string>() + " " +
                          events[i]["path"].get<std::string>());
        return out;
    }
    static std::vector<std::string> only(const char* entry) {
        return entry ? std::vector<std::string>{entry} : std::vector<std::string>{};
    }
};

TEST_P(ParentalGateReplay, NothingLeavesUntilTheGateIsPassed) {
    const auto& [c, answer] = GetParam();
    ASSERT_EQ(run(std::string(c.firstRun ? "wait 4\n" : kMenu) + c.toTheLink), "");
    const auto before = report();
    ASSERT_EQ(run(std::string(c.tap) + "wait 1\n"), "");
    const auto atGate = report();
    ASSERT_TRUE(gateShown(atGate));
    EXPECT_EQ(atGate["urlsOpened"], before["urlsOpened"]);
    EXPECT_EQ(atGate["webPages"], before["webPages"]);
    EXPECT_EQ(atGate["store"], before["store"]);
    EXPECT_EQ(atGate["scenes"], before["scenes"]);
    EXPECT_EQ(heard(before, atGate), only(c.pressSound));

    const char* answers[] = {"tap @gateDigit7\ntap @gateDigit2\nwait 1\n",
                             "tap @gateCancel\nwait 3\n", "tap @gateDigit4\nwait 3\n",
                             "key back\nwait 3\n"};
    ASSERT_EQ(run(answers[int(answer)]), "");
    const auto after = report();
    EXPECT_FALSE(gateShown(after));
    EXPECT_TRUE(after["errors"].empty()) << after["errors"].dump();
    if (answer == Answer::Passed) {
        EXPECT_EQ(added(before, after, "urlsOpened", "url"), only(c.storeLink));
        EXPECT_EQ(added(before, after, "webPages", "url"), only(c.webPage));
        return;
    }
    // The scene, the store (the exit dialog's keys among it) and the sound are as the tap on
    // the link found them, and the link leads to the gate again.
    EXPECT_EQ(after["scene"], before["scene"]);
    EXPECT_EQ(after["scenes"], before["scenes"]);
    EXPECT_EQ(after["urlsOpened"], before["urlsOpened"]);
    EXPECT_EQ(after["webPages"], before["webPages"]);
    EXPECT_EQ(after["store"], before["store"]);
    EXPECT_EQ(after["audio"]["music"], before["audio"]["music"]);
    EXPECT_EQ(heard(atGate, after), std::vector<std::string>{});
    ASSERT_EQ(run(std::string(c.tap) + "wait 1\n"), "");
    EXPECT_TRUE(gateShown(report()));
}

INSTANTIATE_TEST_SUITE_P(
    EveryLink, ParentalGateReplay,
    ::testing::Combine(
        ::testing::Values(
            LinkCase{"RateUsYes", false, "tap @rateusbtn\nwait 0.6\n", "tap @rateusRoot/yes\n",
                     "market://details?id=com.brambleton.hazelgrove", nullptr, nullptr},
            LinkCase{"PrivacyButton", false, "", "tap @privacybtn\n", nullptr, kPrivacyPage,
                     nullptr},
            // Past the menu's welcome, which plays once the menu has come in.
            LinkCase{"CookieNotice", true, "wait 3\n", "tap @cookiesBg\n", nullptr, kPrivacyPage,
                     nullptr},
            LinkCase{"MoreAppsTile", false, "tap @moreFun\nwait 1\n", "tap @exitAd_1\n",
                     "market://details?id=com.example.game1", nullptr, nullptr},
            // Level selection, once its entry's loading overlay has gone from over the banner.
            LinkCase{"BigBannerPicture", false, "tap @playBtn\nwait 4.5\n",
                     "tap @BigBanner/white\n", "market://details?id=com.example.puzzleparty",
                     nullptr, "playEffect sounds/selection.mp3"}),
        ::testing::Values(Answer::Passed, Answer::Cancelled, Answer::WrongDigit, Answer::BackKey)),
    caseName);

}  // namespace
