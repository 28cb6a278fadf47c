#include "host/window_point.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <sstream>

#include "host/host_session.hpp"
#include "host/input_recorder.hpp"
#include "host/input_script.hpp"
#include "root/game_session.hpp"
#include "support/headless_host_fixture.hpp"
#include "support/temp_dir.hpp"

namespace {

// A window of any size, and a pixel in it or beyond it (the mouse held and dragged out): the
// design point the game hears and the recording writes.
struct WindowCase {
    int width, height;
    int x, y;
    float designX, designY;
};

const WindowCase kCases[] = {
    {960, 640, 100, 100, 100, 540},
    {960, 640, -300, 900, 0, 0},
    // A window of 2 by 2 pixels, its middle, and a drag 1040 pixels to the right of it.
    {2, 2, 1, 1, 480, 320},
    {2, 2, 1040, 710, 960, 0},
    {1, 1, 0, 0, 0, 640},
    {1, 1, -5, 3, 0, 0},
    {1, 1, INT_MAX, INT_MIN, 960, 640},
    {100000, 80000, 50000, 40000, 480, 320},
    {100000, 80000, 200000, -1, 960, 640},
};

TEST(WindowPointTest, EveryWindowPixelRecordsAPointTheScriptReaderTakes) {
    testing_support::TempDir data;
    host::HostOptions o = testing_support::headlessOptions(data.path());
    host::HostSession session(o);
    ASSERT_TRUE(session.start());
    for (const WindowCase& c : kCases) {
        SCOPED_TRACE(testing::Message()
                     << c.width << "x" << c.height << " at " << c.x << ", " << c.y);
        game::GameSession::setSurfaceSize(c.width, c.height);
        const eng::Vec2 at = host::windowPointToDesign(c.x, c.y);
        EXPECT_FLOAT_EQ(at.x, c.designX);
        EXPECT_FLOAT_EQ(at.y, c.designY);
        host::InputRecorder recorder;
        recorder.played(eng::TouchPhase::Moved, at);
        std::istringstream script(recorder.script());
        const host::ParsedScript parsed = host::parseScript(script);
        EXPECT_EQ(parsed.error, "") << recorder.script();
        ASSERT_EQ(parsed.commands.size(), 1u);
        EXPECT_FLOAT_EQ(parsed.commands[0].p.at.x, c.designX);
        EXPECT_FLOAT_EQ(parsed.commands[0].p.at.y, c.designY);
    }
}

}  // namespace
