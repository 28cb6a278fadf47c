// The synthesizer behind the generated sounds: every kind makes a clean sound of the asked
// length, the same entry always makes the same samples, and different names never collide.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "sounds.hpp"

namespace {

int peak(const std::vector<std::int16_t>& s) {
    int p = 0;
    for (std::int16_t v : s) p = std::max(p, std::abs(static_cast<int>(v)));
    return p;
}

// The peak each kind is normalised to: effects at 80 % of full scale, a spoken line at 58 % and
// the music at 38 %, so that a line over the music at full volume stays below full scale.
int expectedPeak(std::string_view kind) {
    if (kind == "speech") return 19005;
    if (kind == "jingle" || kind == "tune") return 12451;
    return 26214;
}

class EverySoundKind : public testing::TestWithParam<std::string_view> {};

TEST_P(EverySoundKind, IsAudibleUnclippedAndAsLongAsAsked) {
    gen::SoundEntry entry{"sounds/x.mp3", std::string(GetParam()), {{"seconds", 0.5}}};
    auto samples = gen::synthesize(entry);
    EXPECT_EQ(samples.size(), static_cast<size_t>(0.5 * gen::kSampleRate));
    EXPECT_NEAR(peak(samples), expectedPeak(GetParam()), 2);
    // Starts and ends near silence, so effects never click on and off.
    EXPECT_LT(std::abs(samples.front()), 2000);
    EXPECT_LT(std::abs(samples.back()), 2000);
    EXPECT_EQ(samples, gen::synthesize(entry));
}

INSTANTIATE_TEST_SUITE_P(Sounds, EverySoundKind, testing::ValuesIn(gen::soundKinds()));

TEST(Sounds, KindsAreDistinctAndNamesSeedTheirOwnVariant) {
    std::vector<std::vector<std::int16_t>> made;
    for (std::string_view kind : gen::soundKinds())
        made.push_back(gen::synthesize({"sounds/x.mp3", std::string(kind), {{"seconds", 0.5}}}));
    for (size_t i = 0; i < made.size(); ++i)
        for (size_t j = i + 1; j < made.size(); ++j) EXPECT_NE(made[i], made[j]) << i << " " << j;
    EXPECT_NE(gen::synthesize({"sounds/a.mp3", "chime", {}}),
              gen::synthesize({"sounds/b.mp3", "chime", {}}));
}

// Loudness in dB of full scale over `window` samples from `from`, reading on from the start
// past the end, as the mixer does when it loops the sound.
double windowDb(const std::vector<std::int16_t>& s, size_t from, size_t window) {
    double sum = 0;
    for (size_t i = 0; i < window; ++i) {
        const double v = s[(from + i) % s.size()] / 32768.0;
        sum += v * v;
    }
    return 10 * std::log10(sum / static_cast<double>(window) + 1e-12);
}

// A loop the game plays while a tool works runs steadily: 50 ms windows everywhere, the wrap
// included, stay within 3 dB of each other.
TEST(Sounds, AFlowLoopIsSteadyAllRoundItsWrap) {
    for (int hum : {0, 180}) {
        SCOPED_TRACE(hum);
        gen::SoundEntry entry{"sounds/level1/shower.mp3",
                              "flow",
                              {{"seconds", 1.4}, {"low", 1800}, {"high", 6000}, {"hum", hum}}};
        const auto s = gen::synthesize(entry);
        const size_t window = gen::kSampleRate / 20;
        double quietest = 0, loudest = -200;
        for (size_t at = 0; at < s.size(); at += window / 4) {
            const double db = windowDb(s, at, window);
            quietest = std::min(quietest, db);
            loudest = std::max(loudest, db);
        }
        EXPECT_LT(loudest - quietest, 3.0);
        EXPECT_GT(quietest, -20.0);  // and it is a hiss all through, not a stroke
    }
}

// The music and the tool loops join their end to their start as smoothly as any two samples
// inside them follow each other.
TEST(Sounds, LoopsStepNoFurtherAtTheirWrapThanInside) {
    for (const char* kind : {"tune", "flow"}) {
        SCOPED_TRACE(kind);
        const auto s = gen::synthesize({"sounds/loop.mp3", kind, {}});
        int inside = 0;
        for (size_t i = 1; i < s.size(); ++i)
            inside = std::max(inside, std::abs(int(s[i]) - int(s[i - 1])));
        EXPECT_LE(std::abs(int(s.front()) - int(s.back())), inside);
    }
}

struct BadSound {
    const char* kind;
    double seconds;
    int count;
};

class RejectedSound : public testing::TestWithParam<BadSound> {};

TEST_P(RejectedSound, Throws) {
    const BadSound& b = GetParam();
    gen::SoundEntry entry{"s.mp3", b.kind, {{"seconds", b.seconds}, {"count", b.count}}};
    EXPECT_THROW(gen::synthesize(entry), std::invalid_argument);
}

// Effects stay under 1.5 s (a tool's loop under 3 s), a jingle under 8 s and a tune under a
// minute, so the files stay small.
INSTANTIATE_TEST_SUITE_P(Sounds, RejectedSound,
                         testing::Values(BadSound{"pop", 1.6, 1}, BadSound{"jingle", 8.5, 1},
                                         BadSound{"chime", 0.0, 1}, BadSound{"click", 0.5, 0},
                                         BadSound{"kazoo", 0.5, 1}, BadSound{"flow", 3.5, 1},
                                         BadSound{"tune", 61.0, 1}));

TEST(Sounds, WavFileHeaderDescribesMonoPcm) {
    std::string w = gen::wavFile({0, 1000, -1000});
    ASSERT_EQ(w.size(), 44u + 6u);
    EXPECT_EQ(w.substr(0, 4), "RIFF");
    EXPECT_EQ(w.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(w.substr(36, 4), "data");
    EXPECT_EQ(static_cast<unsigned char>(w[22]), 1);     // one channel
    EXPECT_EQ(static_cast<unsigned char>(w[34]), 16);    // bits per sample
    EXPECT_EQ(static_cast<unsigned char>(w[40]), 6);     // data bytes
    EXPECT_EQ(static_cast<unsigned char>(w[46]), 0xe8);  // 1000, little-endian
    EXPECT_EQ(static_cast<unsigned char>(w[47]), 0x03);
}

}  // namespace
