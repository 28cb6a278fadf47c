#include "host/host_session.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "engine/base/game_clock.hpp"
#include "engine/input/event_dispatcher.hpp"
#include "engine/input/event_listener.hpp"
#include "host/input_script.hpp"
#include "host/script_runner.hpp"
#include "host/state_report.hpp"
#include "support/http_test_server.hpp"
#include "support/temp_dir.hpp"

namespace {

class HostSessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        host::HostOptions o;
        o.headless = true;
        o.dataDir = data_.path();
        o.contentDir = std::getenv("GAME_CONTENT_DIR");
        session_ = std::make_unique<host::HostSession>(o);
        ASSERT_TRUE(session_->start());
    }

    std::string run(const std::string& text) {
        std::istringstream in(text);
        auto parsed = host::parseScript(in);
        EXPECT_EQ(parsed.error, "");
        return host::runScript(*session_, parsed.commands);
    }

    testing_support::TempDir data_;
    std::unique_ptr<host::HostSession> session_;
};

TEST_F(HostSessionTest, TapOnANamedNodeReachesTheGame) {
    EXPECT_EQ(run("wait 0.5\ntap @button\ntap @firstScene/button\ntap 10 10\n"), "");
    const auto report = host::buildStateReport(*session_);
    EXPECT_EQ(report["scene"], "FirstScene");
    ASSERT_EQ(report["scenes"].size(), 1u);
    EXPECT_EQ(report["scenes"][0]["name"], "FirstScene");
    // The tap on the background misses the button: two presses, two chimes.
    EXPECT_EQ(report["store"]["firstScenePresses"], 2);
    int chimes = 0;
    for (const auto& e : report["audio"]["events"])
        if (e["op"] == "playEffect" && e["path"] == "sounds/selection.mp3") ++chimes;
    EXPECT_EQ(chimes, 2);
    // 15 frames of waiting, then two frames per tap.
    EXPECT_NEAR(report["time"].get<double>(), 0.5 + 6.0 / 30, 1e-9);
    EXPECT_EQ(report["touchGate"], true);
    EXPECT_TRUE(report["exit"].is_null());
}

TEST_F(HostSessionTest, ReportListsNamedNodesWithWorldPlaces) {
    session_->frame();
    const auto nodes = host::buildStateReport(*session_)["nodes"];
    ASSERT_GE(nodes.size(), 3u);
    EXPECT_EQ(nodes[0]["path"], "firstScene");
    bool sawButton = false;
    for (const auto& n : nodes) {
        if (n["path"] != "firstScene/button") continue;
        sawButton = true;
        EXPECT_EQ(n["x"], 400);
        EXPECT_EQ(n["y"], 240);
        EXPECT_EQ(n["visible"], true);
        EXPECT_EQ(n["shown"], true);
        EXPECT_EQ(n["opacity"], 255);
        EXPECT_EQ(n["scaleX"], 1);
    }
    EXPECT_TRUE(sawButton);
}

TEST_F(HostSessionTest, UnknownNodeStopsTheScriptThere) {
    EXPECT_EQ(run("tap @button\ntap @nothingHere\ntap @button\n"),
              "line 2: no node \"nothingHere\" in the running scene");
    EXPECT_EQ(host::buildStateReport(*session_)["store"]["firstScenePresses"], 1);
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
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "began 0,0", "moved 10,20", "moved 20,40", "moved 30,60", "ended 30,60",
                        "began 10,10", "moved 20,20", "moved 10,10", "moved 20,20", "ended 20,20",
                        "key 6", "key 7"}));
    // One frame after every touch event and every key.
    EXPECT_NEAR(eng::GameClock::now() - before, 12.0 / 30, 1e-9);
}

// The virtual clock never waits for the network; settle does, and the answers land on the main
// thread before the next frame.
TEST(HostSessionNetwork, SettleWaitsForTheFeedsAndCountsTheWait) {
    testing_support::TempDir data;
    testing_support::HttpTestServer server;
    server.route("/mobileGameAd2.xml",
                 testing_support::HttpReply::file(std::string(FEED_SAMPLES_DIR) +
                                                  "/mobileGameAd2.xml"));
    host::HostOptions o;
    o.headless = true;
    o.dataDir = data.path();
    o.contentDir = std::getenv("GAME_CONTENT_DIR");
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

}  // namespace
