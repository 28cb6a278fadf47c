// The synthesizer behind the generated sounds: every kind makes a clean sound of the asked
// length, the same entry always makes the same samples, and different names never collide.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "sounds.hpp"

namespace {

int peak(const std::vector<std::int16_t>& s) {
    int p = 0;
    for (std::int16_t v : s) p = std::max(p, std::abs(static_cast<int>(v)));
    return p;
}

class EverySoundKind : public testing::TestWithParam<std::string_view> {};

TEST_P(EverySoundKind, IsAudibleUnclippedAndAsLongAsAsked) {
    gen::SoundEntry entry{"sounds/x.mp3", std::string(GetParam()), {{"seconds", 0.5}}};
    auto samples = gen::synthesize(entry);
    EXPECT_EQ(samples.size(), static_cast<size_t>(0.5 * gen::kSampleRate));
    EXPECT_GT(peak(samples), 20000);  // normalised near full scale...
    EXPECT_LE(peak(samples), 26300);  // ...with headroom left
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

// Effects stay under 1.5 s and the music under 8 s, so the files stay small.
INSTANTIATE_TEST_SUITE_P(Sounds, RejectedSound,
                         testing::Values(BadSound{"pop", 1.6, 1}, BadSound{"jingle", 8.5, 1},
                                         BadSound{"chime", 0.0, 1}, BadSound{"click", 0.5, 0},
                                         BadSound{"kazoo", 0.5, 1}));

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
