// The parental gate's questions come from the run's seed: a headless run asks the same questions
// every time, a script can set the seed, and a recording made through the gate replays to the
// same answer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/director/director.hpp"
#include "engine/scene/scene.hpp"
#include "frame/parental_gate.hpp"
#include "host/host_session.hpp"
#include "host/input_recorder.hpp"
#include "host/input_script.hpp"
#include "host/script_runner.hpp"
#include "host/state_report.hpp"
#include "support/headless_host_fixture.hpp"
#include "support/temp_dir.hpp"

namespace {

// Past the loading scene and the first run's cookie notice to the privacy button, whose page
// waits behind the gate.
constexpr const char* kToTheGate = "wait 4\ntap @cookiesOk\nwait 1.5\ntap @privacybtn\nwait 1\n";
// Two of the gate's three buttons, left and middle, as a child taps them: right or wrong as the
// question has it.
constexpr const char* kTwoButtons = "tap 330 244\ntap 480 244\nwait 2\n";

host::HostOptions gatedOptions(const std::string& dataDir) {
    host::HostOptions o = testing_support::headlessOptions(dataDir);
    o.parentalGate = true;
    // Nothing listens there: the feeds fail at once and the run stays the same from run to run.
    o.feedUrl = "http://127.0.0.1:9/";
    return o;
}

std::string play(host::HostSession& session, const std::string& script) {
    std::istringstream in(script);
    const auto parsed = host::parseScript(in);
    if (!parsed.error.empty()) return parsed.error;
    return host::runScript(session, parsed.commands);
}

// The digits on the gate's buttons, left to right, as the report names them.
std::vector<std::string> gateDigits(const nlohmann::json& report) {
    std::vector<std::string> digits;
    for (const auto& n : report["nodes"]) {
        const std::string path = n["path"].get<std::string>();
        const size_t at = path.rfind("/gateDigit");
        if (at != std::string::npos) digits.push_back(path.substr(at + 10));
    }
    return digits;
}

// The report with the gate up, and the report after the two taps on it.
std::pair<nlohmann::json, nlohmann::json> gatedRun(const std::string& beforeTheGate) {
    testing_support::TempDir data;
    host::HostSession session(gatedOptions(data.path()));
    EXPECT_TRUE(session.start());
    EXPECT_EQ(play(session, beforeTheGate + kToTheGate), "");
    const nlohmann::json atGate = host::buildStateReport(session);
    EXPECT_EQ(play(session, kTwoButtons), "");
    return {atGate, host::buildStateReport(session)};
}

TEST(SeededGateTest, TwoHeadlessRunsOfOneScriptAskAndAnswerAlike) {
    const auto first = gatedRun("");
    const auto second = gatedRun("");
    EXPECT_EQ(gateDigits(first.first).size(), 3u);
    EXPECT_EQ(gateDigits(second.first), gateDigits(first.first));
    // What differs, if anything, as a patch from the first run's report to the second's.
    EXPECT_EQ(nlohmann::json::diff(first.first, second.first), nlohmann::json::array());
    EXPECT_EQ(nlohmann::json::diff(first.second, second.second), nlohmann::json::array());
}

// The question a seed asks first, as the standard's minimal-standard generator draws it (worked
// out by hand from its recurrence), and the answer to it, which opens the privacy page.
struct SeedCase {
    const char* seedLine;
    std::vector<std::string> digits;
    const char* answer;
};

TEST(SeededGateTest, TheDefaultSeedAndASeedLineEachAskTheirOwnQuestion) {
    const SeedCase cases[] = {
        {"", {"5", "4", "8"}, "tap @gateDigit4\ntap @gateDigit5\n"},
        {"seed 2\n", {"9", "6", "5"}, "tap @gateDigit6\ntap @gateDigit9\n"},
        {"seed 7\n", {"2", "8", "6"}, "tap @gateDigit8\ntap @gateDigit2\n"},
    };
    for (const SeedCase& c : cases) {
        SCOPED_TRACE(c.seedLine);
        testing_support::TempDir data;
        host::HostSession session(gatedOptions(data.path()));
        ASSERT_TRUE(session.start());
        ASSERT_EQ(play(session, std::string(c.seedLine) + kToTheGate), "");
        EXPECT_EQ(gateDigits(host::buildStateReport(session)), c.digits);
        ASSERT_EQ(play(session, std::string(c.answer) + "wait 1\n"), "");
        EXPECT_EQ(host::buildStateReport(session)["webPages"].size(), 1u);
    }
}

const game::ParentalGate* shownGate() {
    eng::Node* scene = eng::Director::instance().getRunningScene();
    return scene ? dynamic_cast<const game::ParentalGate*>(scene->findDescendant("parentalGate"))
                 : nullptr;
}

// A window session with a seed of its own, recorded while a grown-up reads the gate and answers
// it: the recording names its seed, and replayed headless from the default it asks the same
// question and takes the same answer.
TEST(SeededGateTest, ARecordingThroughTheGateReplaysToTheSameAnswer) {
    std::string script;
    nlohmann::json played;
    {
        testing_support::TempDir data;
        host::HostOptions o = gatedOptions(data.path());
        o.seed = 12345;
        host::HostSession session(o);
        ASSERT_TRUE(session.start());
        host::InputRecorder recorder("in the window", session.seed());
        auto idle = [&](int frames) {
            for (int i = 0; i < frames; ++i) recorder.frame(session);
        };
        auto press = [&](const std::string& node) {
            const std::optional<eng::Vec2> at = session.nodeCentre(node);
            ASSERT_TRUE(at) << node;
            recorder.touch(eng::TouchPhase::Began, *at);
            recorder.touch(eng::TouchPhase::Ended, *at);
            idle(2);
        };
        idle(120);
        press("cookiesOk");
        idle(45);
        press("privacybtn");
        idle(30);
        const game::ParentalGate* gate = shownGate();
        ASSERT_TRUE(gate);
        const game::GateQuestion question = gate->question();
        press("gateDigit" + std::to_string(question.asked[0]));
        press("gateDigit" + std::to_string(question.asked[1]));
        idle(30);
        script = recorder.script();
        played = host::buildStateReport(session);
    }
    EXPECT_EQ(script.substr(0, script.find("wait")),
              "# recorded in the window; replays with --headless --script\nseed 12345\n");
    ASSERT_EQ(played["webPages"].size(), 1u);

    testing_support::TempDir data;
    host::HostSession session(gatedOptions(data.path()));
    ASSERT_TRUE(session.start());
    ASSERT_EQ(play(session, script), "");
    const nlohmann::json replayed = host::buildStateReport(session);
    for (const char* field :
         {"time", "frames", "scene", "scenes", "store", "webPages", "urlsOpened"})
        EXPECT_EQ(replayed[field], played[field]) << field;
}

}  // namespace
