/*
 * Checks that host::InputRecorder writes inputs down as a script that replays to the same state.
 * It is driven in two ways: inputs handed to the recorder wait there until its frame calls pass
 * them to the session, or the recorder is attached with setRecorder and notes what the session is
 * fed directly. A frame lasts a thirtieth of a second, so idle frames come out as waits of that
 * many thirtieths.
 */
#include "host/input_recorder.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>

#include "host/host_session.hpp"
#include "host/input_script.hpp"
#include "host/script_runner.hpp"
#include "host/state_report.hpp"
#include "support/headless_host_fixture.hpp"
#include "support/temp_dir.hpp"

namespace {

// Uses EXPECT because ASSERT can't be used in a function that returns a value, so a session that
// failed to start is reported but still returned. Callers declare the data directory before the
// session, so it is removed after the session has ended.
std::unique_ptr<host::HostSession> startSession(const std::string& dataDir) {
    host::HostOptions o = testing_support::headlessOptions(dataDir);
    auto session = std::make_unique<host::HostSession>(o);
    EXPECT_TRUE(session->start());
    return session;
}

// Waiting inputs use up these frames one by one, so the count must cover them as well as the idle
// time wanted.
void idle(host::InputRecorder& recorder, host::HostSession& session, int frames) {
    for (int i = 0; i < frames; ++i) recorder.frame(session);
}

TEST(InputRecorderTest, WritesOneInputAFrameWithTheWaitsBetween) {
    testing_support::TempDir data;
    auto session = startSession(data.path());
    host::InputRecorder recorder;
    idle(recorder, *session, 3);
    recorder.touch(eng::TouchPhase::Began, {100, 200});
    // Three moves within one frame, then the finger up and the back key: one a frame.
    recorder.touch(eng::TouchPhase::Moved, {110, 200});
    // Replaces the waiting move to 110, 200 and is itself replaced by the next, so one move line
    // is written, with the last position.
    recorder.touch(eng::TouchPhase::Moved, {120, 205});
    recorder.touch(eng::TouchPhase::Moved, {130.5f, 210.25f});
    // Comes out as "up" when handed to the recorder; fed to the session directly, as in the next
    // test, it is written as "cancel".
    recorder.touch(eng::TouchPhase::Cancelled, {130.5f, 210.25f});
    recorder.key(eng::KeyCode::Back);
    // Down, move, up and key take four of the six frames; the two left over make the closing wait
    // of 2/30, or 0.0666666667.
    idle(recorder, *session, 6);
    EXPECT_EQ(recorder.script(),
              "# recorded in the window; replays with --headless --script\n"
              "wait 0.1\n"
              "down 100 200\n"
              "move 130.5 210.25\n"
              "up 130.5 210.25\n"
              "key back\n"
              "wait 0.0666666667\n");
}

// A player that feeds the session itself: each input is written as it goes in, a cancelled
// touch as such, and a second input before a frame has run makes the recording unfaithful.
TEST(InputRecorderTest, WritesWhatAPlayerFedTheSessionFrameByFrame) {
    testing_support::TempDir data;
    auto session = startSession(data.path());
    host::InputRecorder recorder("by the built-in player");
    session->setRecorder(&recorder);
    session->frame();
    session->frame();
    session->touch(eng::TouchPhase::Began, {100, 200});
    session->frame();
    session->touch(eng::TouchPhase::Moved, {130.5f, 210.25f});
    session->frame();
    session->touch(eng::TouchPhase::Cancelled, {130.5f, 210.25f});
    session->frame();
    session->key(eng::KeyCode::Back);
    // Belongs to the key, so just the frame after it counts as waiting: 1/30, the closing
    // 0.0333333333.
    session->frame();
    session->frame();
    EXPECT_TRUE(recorder.faithful());
    EXPECT_EQ(recorder.script(),
              "# recorded by the built-in player; replays with --headless --script\n"
              "wait 0.0666666667\n"
              "down 100 200\n"
              "move 130.5 210.25\n"
              "cancel 130.5 210.25\n"
              "key back\n"
              "wait 0.0333333333\n");
    session->touch(eng::TouchPhase::Began, {1, 2});
    // No frame has run since the touch began, and a script gives each input a frame of its own.
    session->touch(eng::TouchPhase::Ended, {1, 2});
    EXPECT_FALSE(recorder.faithful());
    // The recorder was declared after the session and is destroyed first, so it is detached before
    // the session could be left pointing at it.
    session->setRecorder(nullptr);
}

// A session played through the recorder, then its script replayed headless from the same
// start: the two end in the same state, frame for frame.
TEST(InputRecorderTest, TheRecordingReplaysHeadlessToTheSameState) {
    std::string script;
    nlohmann::json played;
    {
        testing_support::TempDir data;
        auto session = startSession(data.path());
        host::InputRecorder recorder;
        idle(recorder, *session, 120);
        // Finds the node's centre at the moment of the call, so the frames before it must have
        // brought the node into the scene. Both touches then wait in the recorder and take two of
        // the frames that follow.
        auto press = [&](const char* node) {
            const std::optional<eng::Vec2> at = session->nodeCentre(node);
            ASSERT_TRUE(at) << node;
            recorder.touch(eng::TouchPhase::Began, *at);
            recorder.touch(eng::TouchPhase::Ended, *at);
        };
        press("cookiesOk");
        idle(recorder, *session, 45);
        press("rateusbtn");
        idle(recorder, *session, 20);
        press("no");
        idle(recorder, *session, 30);
        recorder.touch(eng::TouchPhase::Began, {300, 300});
        // The moves run from x 300 to 400 and merge into the last. The single frame after them
        // takes the began touch, so the move is still waiting when the finger goes up.
        for (int i = 0; i < 6; ++i) recorder.touch(eng::TouchPhase::Moved, {300.0f + 20 * i, 310});
        idle(recorder, *session, 1);
        recorder.touch(eng::TouchPhase::Ended, {400, 310});
        press("playBtn");
        idle(recorder, *session, 90);
        script = recorder.script();
        played = host::buildStateReport(*session);
    }
    // A fresh directory, so the replay doesn't start with the store the first run saved.
    testing_support::TempDir data;
    auto session = startSession(data.path());
    std::istringstream in(script);
    const auto parsed = host::parseScript(in);
    ASSERT_EQ(parsed.error, "");
    ASSERT_EQ(host::runScript(*session, parsed.commands), "");
    const auto replayed = host::buildStateReport(*session);
    // Makes sure the presses really led somewhere: two runs stuck in the menu could also match.
    ASSERT_EQ(played["scene"], "GamePlayScenceSelection");
    for (const char* field : {"time", "frames", "scene", "scenes", "store", "audio", "urlsOpened",
                              "webPages", "hostCalls", "errors"})
        EXPECT_EQ(replayed[field], played[field]) << field;
}

}  // namespace
