#include "host/host_session.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/diagnostics.hpp"
#include "engine/base/game_clock.hpp"
#include "engine/csb/scene_reader.hpp"
#include "engine/files/file_utils.hpp"
#include "engine/input/event_dispatcher.hpp"
#include "engine/input/event_listener.hpp"
#include "engine/platform/platform.hpp"
#include "engine/store/user_default.hpp"
#include "frame/game_settings.hpp"
#include "host/input_script.hpp"
#include "host/script_runner.hpp"
#include "host/state_report.hpp"
#include "promotion/promotion.hpp"
#include "support/headless_host_fixture.hpp"
#include "support/http_test_server.hpp"
#include "support/temp_dir.hpp"

namespace {

using HostSessionTest = testing_support::HeadlessHostTest;

TEST_F(HostSessionTest, TapOnANamedNodeReachesTheGame) {
    EXPECT_EQ(run("wait 4\ntap @cookiesOk\n"), "");
    const auto report = host::buildStateReport(*session_);
    EXPECT_EQ(report["scene"], "MainMenu");
    ASSERT_EQ(report["scenes"].size(), 2u);
    EXPECT_EQ(report["scenes"][0]["name"], "Splash");
    EXPECT_EQ(report["scenes"][1]["name"], "MainMenu");
    EXPECT_EQ(report["store"]["cookiesShow"], true);
    EXPECT_EQ(report["audio"]["music"]["path"], "bg.mp3");
    EXPECT_EQ(report["audio"]["music"]["playing"], true);
    // 120 frames of waiting, then two frames for the tap.
    EXPECT_NEAR(report["time"].get<double>(), 4.0 + 2.0 / 30, 1e-9);
    EXPECT_EQ(report["touchGate"], true);
    EXPECT_TRUE(report["exit"].is_null());
    EXPECT_TRUE(report["errors"].empty()) << report["errors"].dump();
}

TEST_F(HostSessionTest, ReportListsNamedNodesWithWorldPlaces) {
    EXPECT_EQ(run("wait 4\n"), "");
    const auto nodes = host::buildStateReport(*session_)["nodes"];
    bool sawCover = false;
    for (const auto& n : nodes) {
        if (n["path"].get<std::string>().find('/') == std::string::npos) continue;
        if (!n["path"].get<std::string>().ends_with("/cover")) continue;
        sawCover = true;
        EXPECT_EQ(n["type"], "Sprite");
        EXPECT_EQ(n["x"], 0);
        EXPECT_EQ(n["y"], 640);
        EXPECT_EQ(n["visible"], true);
        EXPECT_EQ(n["shown"], true);
        // The menu's corner box is drawn clear.
        EXPECT_EQ(n["opacity"], 0);
        EXPECT_EQ(n["scaleX"], 1);
    }
    EXPECT_TRUE(sawCover);
}

// The desktop has no web view: the card drawn where the phone shows a page tells the grown-up
// reading it, in plain words, where the page is read.
struct PageNoteCase {
    const char* name;
    bool openUrls;
    std::vector<std::string> note;
};
class WebPageNoteTest : public testing_support::HeadlessHostTest,
                        public ::testing::WithParamInterface<PageNoteCase> {
    void adjust(host::HostOptions& o) override { o.openUrls = GetParam().openUrls; }
};

TEST_P(WebPageNoteTest, TheWebPagesStandInSaysPlainlyWhereThePageIsRead) {
    EXPECT_EQ(eng::Platform::instance().webViewStandInNote(), GetParam().note);
}

INSTANTIATE_TEST_SUITE_P(
    OpenerOrNot, WebPageNoteTest,
    ::testing::Values(PageNoteCase{"Opened", true, {"This page opens in your web browser."}},
                      PageNoteCase{
                          "NotOpened",
                          false,
                          {"To read this page, visit the address", "above in your web browser."}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HostSessionTest, UnknownNodeStopsTheScriptThere) {
    EXPECT_EQ(run("wait 4\ntap @nothingHere\nkey back\n"),
              "line 2: no node \"nothingHere\" in the running scene");
    // The back key after the bad line never came: the exit dialog stayed closed.
    EXPECT_FALSE(eng::UserDefault::instance().getBool("exitVisible", false));
}

TEST_F(HostSessionTest, GestureShapesAndKeysArriveAsWritten) {
    std::vector<std::string> seen;
    auto touches = eng::EventListenerTouchOneByOne::create();
    auto note = [&](const char* what, eng::Touch* t) {
        seen.push_back(std::string(what) + " " + std::to_string(int(t->getLocation().x)) + "," +
                       std::to_string(int(t->getLocation().y)));
    };
    touches->onTouchBegan = [&](eng::Touch* t, eng::Event*) {
        note("began", t);
        return true;
    };
    touches->onTouchMoved = [&](eng::Touch* t, eng::Event*) { note("moved", t); };
    touches->onTouchEnded = [&](eng::Touch* t, eng::Event*) { note("ended", t); };
    eng::EventDispatcher::instance().addEventListenerWithFixedPriority(touches, -10);
    auto keys = eng::EventListenerKeyboard::create();
    keys->onKeyReleased = [&](eng::KeyCode code, eng::Event*) {
        seen.push_back("key " + std::to_string(int(code)));
    };
    eng::EventDispatcher::instance().addEventListenerWithFixedPriority(keys, 1);

    session_->frame();
    const double before = eng::GameClock::now();
    EXPECT_EQ(run("drag 0 0 30 60 3\nrub 10 10 20 20 3\nkey back\nkey backspace\n"), "");
    EXPECT_EQ(seen,
              (std::vector<std::string>{"began 0,0", "moved 10,20", "moved 20,40", "moved 30,60",
                                        "ended 30,60", "began 10,10", "moved 20,20", "moved 10,10",
                                        "moved 20,20", "ended 20,20", "key 6", "key 7"}));
    // One frame after every touch event and every key.
    EXPECT_NEAR(eng::GameClock::now() - before, 12.0 / 30, 1e-9);
}

// The store keeps a feed's names byte for byte and engine errors quote damaged files: neither is
// always UTF-8, and the report is written all the same, with U+FFFD for each bad byte.
TEST_F(HostSessionTest, TextThatIsNotUtf8StillGivesAReport) {
    eng::UserDefault::instance().setString("moregameName0",
                                           "Sun\xFF"
                                           "flower");
    const std::string scene = data_.file("damaged.csb");
    std::ofstream(scene) << "{\"format\": \"scene-1\", \"root\": {\"name\": \"a\xFF\"}}";
    eng::SceneReader::createNode(scene);
    const std::string file = data_.file("report.json");

    ASSERT_TRUE(host::writeStateReport(*session_, file));
    EXPECT_FALSE(std::filesystem::exists(file + ".tmp"));
    std::ifstream in(file);
    const auto report = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(report.is_object());
    EXPECT_EQ(report["store"]["moregameName0"], "Sun\uFFFDflower");
    int quoted = 0;
    for (const auto& e : report["errors"]) {
        const auto message = e["message"].get<std::string>();
        quoted += message.find("damaged.csb") != std::string::npos &&
                  message.find("\uFFFD") != std::string::npos;
    }
    EXPECT_EQ(quoted, 1) << report["errors"].dump();
}

// The virtual clock never waits for the network; settle does, and the answers land on the main
// thread before the next frame.
TEST(HostSessionNetwork, SettleWaitsForTheFeedsAndCountsTheWait) {
    testing_support::TempDir data;
    testing_support::HttpTestServer server;
    server.route("/mobileGameAd2.xml", testing_support::HttpReply::file(
                                           std::string(FEED_SAMPLES_DIR) + "/mobileGameAd2.xml"));
    host::HostOptions o = testing_support::headlessOptions(data.path());
    o.feedUrl = server.base();
    host::HostSession session(o);
    ASSERT_TRUE(session.start());
    std::istringstream script("settle 10\n");
    auto parsed = host::parseScript(script);
    ASSERT_EQ(host::runScript(session, parsed.commands), "");
    const auto report = host::buildStateReport(session);
    ASSERT_EQ(report["settled"].size(), 1u);
    EXPECT_LT(report["settled"][0].get<double>(), 10.0);
    EXPECT_EQ(server.requests("/mobileGameAd2.xml"), 1);
    EXPECT_EQ(server.requests("/mobileGameAd.xml"), 1);
    EXPECT_NE(report["store"].value("rulesloadMoreAppResponce", ""), "");
}

// A process may run one session after another (the tests do): the game's own process-wide
// objects (its settings, the feed client, the ad bridge) start afresh in each, as the engine's
// do.
TEST(HostSessionSequence, TheGameKeepsNothingOfTheSessionBefore) {
    testing_support::HttpTestServer feeds;
    feeds.route("/mobileGameAd2.xml", testing_support::HttpReply::file(
                                          std::string(FEED_SAMPLES_DIR) + "/mobileGameAd2.xml"));
    testing_support::HttpTestServer noFeeds;
    testing_support::TempDir firstData, secondData;
    auto options = [](const std::string& dataDir, const std::string& feedUrl) {
        host::HostOptions o = testing_support::headlessOptions(dataDir);
        o.feedUrl = feedUrl;
        o.privacyUrl = "https://privacy.example.org/kids";
        return o;
    };
    // Up to the main menu, which shows the banner through the ad bridge, and its feeds answered.
    auto play = [](host::HostSession& session) {
        std::istringstream script("wait 4\nsettle 10\n");
        auto parsed = host::parseScript(script);
        EXPECT_EQ(host::runScript(session, parsed.commands), "");
    };
    auto deviceQueries = [] {
        int n = 0;
        for (const auto& call : eng::Platform::instance().hostCalls())
            if (call.method == "getUniqueID") ++n;
        return n;
    };

    {
        host::HostSession first(options(firstData.path(), feeds.base()));
        ASSERT_TRUE(first.start());
        play(first);
        ASSERT_EQ(Promotion::getInstance()->moreAppNames.size(), 11u);
        ASSERT_EQ(deviceQueries(), 1);
    }
    EXPECT_EQ(game::GameSettings::instance().feedUrl, "http://127.0.0.1:8765/");
    EXPECT_EQ(game::GameSettings::instance().privacyUrl,
              "https://www.example.com/privacy-mobile.html");

    host::HostSession second(options(secondData.path(), noFeeds.base()));
    ASSERT_TRUE(second.start());
    play(second);
    EXPECT_EQ(noFeeds.requests("/mobileGameAd2.xml"), 2);
    // This session's feed server has no feed: the first session's list must not show instead.
    EXPECT_TRUE(Promotion::getInstance()->moreAppNames.empty());
    // The bridge asks this session's host for the device, not the first one's.
    EXPECT_EQ(deviceQueries(), 1);
}

// The data directory as the session finds it: named relative to where the game was started, or
// holding what a run killed in the middle of a download left.
TEST(HostSessionDataDir, ARelativeDirectoryIsTakenFromWhereTheGameStarted) {
    testing_support::TempDir work;
    host::HostOptions o = testing_support::headlessOptions("saves");
    auto session = std::make_unique<host::HostSession>(o);
    bool started = false;
    {
        testing_support::InDirectory in(work.path());
        started = session->start();
    }
    ASSERT_TRUE(started);
    // Pictures are stored under this name and looked up by it from any working directory.
    EXPECT_EQ(eng::FileUtils::instance().writablePath(), work.path() + "/saves/");
    EXPECT_EQ(eng::UserDefault::instance().path(), work.path() + "/saves/userdefault.sqlite");
}

TEST(HostSessionDataDir, PartialDownloadsOfAnEarlierRunAreGoneAtStart) {
    testing_support::TempDir data;
    std::ofstream(data.file("gameName1.png.part-Ab12Cd")) << "half a picture";
    std::ofstream(data.file("gameName1.png")) << "a whole one";
    host::HostOptions o = testing_support::headlessOptions(data.path());
    host::HostSession session(o);
    ASSERT_TRUE(session.start());
    EXPECT_FALSE(std::filesystem::exists(data.file("gameName1.png.part-Ab12Cd")));
    EXPECT_TRUE(std::filesystem::exists(data.file("gameName1.png")));
}

}  // namespace
