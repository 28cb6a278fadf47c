/*
 * Compares the output of pitchShift, sample by sample, with small tables worked out by hand. They
 * cover skipping and interpolating frames, interleaved stereo, the 16-bit limits and inputs that
 * must give no sound.
 */
#include "engine/audio/pitch_shift.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Case {
    const char* name;
    std::vector<int16_t> in;
    int channels;
    float pitch;
    std::vector<int16_t> out;
    friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

class PitchShiftTest : public ::testing::TestWithParam<Case> {};

TEST_P(PitchShiftTest, Resamples) {
    const Case& c = GetParam();
    // pitchShift counts frames, not samples: 8 stereo samples are 4 frames. The guard avoids
    // dividing by zero in the case without channels.
    const std::size_t frames =
        c.channels > 0 ? c.in.size() / static_cast<std::size_t>(c.channels) : 0;
    EXPECT_EQ(eng::pitchShift(c.in.data(), frames, c.channels, c.pitch), c.out);
}

// At pitch 0.5, 3 frames become 6, read at 0, 0.5, 1, 1.5, 2 and 2.5; past the last frame its
// value is held, hence 300 twice.
INSTANTIATE_TEST_SUITE_P(
    Cases, PitchShiftTest,
    ::testing::Values(
        Case{"unchanged", {0, 100, -200, 300}, 1, 1.0f, {0, 100, -200, 300}},
        Case{"octaveUpKeepsEveryOtherFrame", {0, 100, 200, 300, 400}, 1, 2.0f, {0, 200}},
        Case{"octaveDownInterpolates", {0, 100, 300}, 1, 0.5f, {0, 50, 100, 200, 300, 300}},
        Case{"stereoChannelsStayApart",
             {0, -10, 100, -20, 200, -30, 300, -40},
             2,
             2.0f,
             {0, -10, 200, -30}},
        Case{"extremesDoNotOverflow", {32767, -32768}, 1, 0.5f, {32767, -1, -32768, -32768}},
        Case{"zeroPitchIsSilence", {1, 2, 3}, 1, 0.0f, {}},
        Case{"negativePitchIsSilence", {1, 2, 3}, 1, -1.0f, {}},
        Case{"noChannelsIsSilence", {1, 2, 3}, 0, 1.0f, {}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
