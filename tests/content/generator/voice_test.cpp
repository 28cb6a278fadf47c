// The spoken lines and the programs the generator hands them to.
#include <gtest/gtest.h>

#include <filesystem>

#include "external_tool.hpp"
#include "sounds.hpp"
#include "support/temp_dir.hpp"
#include "voice.hpp"

namespace {

// Exit status zero reads as true and any other as false. A failed lookup gives a false value that
// runTool accepts and answers with false, so the two calls can be chained without a check between
// them.
TEST(ExternalTool, RunsAProgramAndReportsItsExitStatus) {
    EXPECT_TRUE(gen::runTool(gen::findOnPath("true"), {}));
    EXPECT_FALSE(gen::runTool(gen::findOnPath("false"), {}));
    EXPECT_FALSE(gen::findOnPath("no-such-program-here"));
    EXPECT_FALSE(gen::runTool(gen::findOnPath("no-such-program-here"), {}));
}

TEST(ReadWav, TakesItsOwnFilesAndResamplesOthers) {
    const std::vector<std::int16_t> samples{0, 1000, -1000, 32767};
    EXPECT_EQ(gen::readWav(gen::wavFile(samples)), samples);

    // The same header at 44100 Hz: half as many samples come back.
    std::string fast = gen::wavFile(std::vector<std::int16_t>(400, 500));
    // Sixteen-bit mono takes two bytes a sample, so the byte rate is 44100 * 2 = 88200.
    const std::uint32_t rate = 44100, bytesPerSecond = 88200;
    for (int i = 0; i < 4; ++i) {
        // A WAV header keeps the sample rate at byte 24 and the byte rate at byte 28, both
        // little-endian, so the lowest byte goes in first.
        fast[24 + size_t(i)] = static_cast<char>((rate >> (8 * i)) & 0xff);
        fast[28 + size_t(i)] = static_cast<char>((bytesPerSecond >> (8 * i)) & 0xff);
    }
    std::vector<std::int16_t> halved = gen::readWav(fast);
    EXPECT_EQ(halved.size(), 200u);
    // A steady level must come through the resampling unchanged.
    EXPECT_EQ(halved[100], 500);

    EXPECT_THROW(gen::readWav("ID3\x04 not a wave"), std::runtime_error);
    std::string stereo = gen::wavFile(samples);
    // Byte 22 holds the low byte of the channel count. Two channels are refused, not mixed down.
    stereo[22] = 2;
    EXPECT_THROW(gen::readWav(stereo), std::runtime_error);
}

// Each synthesizer the generator can hand a line to: flite, and espeak-ng where flite is missing.
class Voice : public testing::TestWithParam<gen::Speaker::Engine> {
protected:
    void SetUp() override {
        const bool flite = GetParam() == gen::Speaker::Engine::Flite;
        speaker_ = {GetParam(), gen::findOnPath(flite ? "flite" : "espeak-ng")};
        // Skipping here keeps the test body from running, so a machine without this synthesizer
        // reports a skip and not a failure.
        if (!speaker_)
            GTEST_SKIP() << speaker_.name() << " is not installed (tools/setup.sh installs it)";
    }
    gen::Speaker speaker_;
    testing_support::TempDir scratch_;
};

TEST_P(Voice, SaysTheWordsTrimmedToTheirSound) {
    gen::SoundEntry entry{"sounds/hello.mp3", "speech", {{"words", "Hello!"}, {"seconds", 1.5}}};
    ASSERT_TRUE(gen::hasWords(entry));
    std::vector<std::int16_t> said = gen::speakWords(speaker_, entry, scratch_.path());
    // The entry's 1.5 seconds are a ceiling, not a length to fill; the lower bound of a fifth of a
    // second catches a line that came out empty or cut off.
    EXPECT_GT(said.size(), size_t(gen::kSampleRate) / 5);
    EXPECT_LE(said.size(), size_t(gen::kSampleRate) * 3 / 2);
    // Normalised to the spoken lines' level (58 % of full scale), no silence left at the ends.
    int peak = 0;
    for (std::int16_t s : said) peak = std::max(peak, std::abs(int(s)));
    // 0.58 * 32767 is 19004.9, and the tolerance of 2 covers rounding.
    EXPECT_NEAR(peak, 19005, 2);
    EXPECT_EQ(said.front(), 0);
    // speakWords has to remove whatever it wrote to the scratch directory before it returns.
    EXPECT_TRUE(std::filesystem::is_empty(scratch_.path()));
}

TEST_P(Voice, SpeaksFasterToFitItsTimeAndRefusesWhatCannotFit) {
    const char* words = "Let's tidy up the whole room together!";
    gen::SoundEntry slow{"a.mp3", "speech", {{"words", words}, {"seconds", 3.0}}};
    gen::SoundEntry tight{"b.mp3", "speech", {{"words", words}, {"seconds", 1.8}}};
    const size_t relaxed = gen::speakWords(speaker_, slow, scratch_.path()).size();
    const size_t hurried = gen::speakWords(speaker_, tight, scratch_.path()).size();
    // Shows that the unhurried line really overruns 1.8 seconds; without this the next check could
    // pass with no speeding up at all.
    EXPECT_GT(relaxed, size_t(gen::kSampleRate * 1.8));
    EXPECT_LE(hurried, size_t(gen::kSampleRate * 1.8));
    gen::SoundEntry impossible{"c.mp3", "speech", {{"words", words}, {"seconds", 0.3}}};
    // A line that cannot be hurried enough throws; it is not cut short.
    EXPECT_THROW(gen::speakWords(speaker_, impossible, scratch_.path()), std::runtime_error);
}

// A short line with time to spare is said slower, by a fifth, unless its entry says not to.
TEST_P(Voice, SlowsAShortLineIntoTheTimeItHas) {
    gen::SoundEntry calm{"a.mp3", "speech", {{"words", "Well done!"}, {"seconds", 3.0}}};
    gen::SoundEntry brisk{"b.mp3", "speech", {{"words", "Well done!"}, {"seconds", 3.0}}};
    brisk.params["slowest"] = 1.0;
    // Both entries share words and time, so the ratio isolates the slowing: a fifth slower gives
    // about 1.2, midway between the bounds.
    const double slowed = double(gen::speakWords(speaker_, calm, scratch_.path()).size()) /
                          double(gen::speakWords(speaker_, brisk, scratch_.path()).size());
    EXPECT_GT(slowed, 1.1);
    EXPECT_LT(slowed, 1.3);
}

INSTANTIATE_TEST_SUITE_P(Sounds, Voice,
                         testing::Values(gen::Speaker::Engine::Flite, gen::Speaker::Engine::Espeak),
                         [](const auto& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so the hyphen of espeak-ng cannot appear.
                             return info.param == gen::Speaker::Engine::Flite ? "flite" : "espeak";
                         });

// Both conditions are needed: the first entry is speech without words, the second has words but is
// a chime.
TEST(SpeechEntries, OnlyThoseWithWordsAreSpoken) {
    EXPECT_FALSE(gen::hasWords({"a.mp3", "speech", {{"vowels", "aeo"}}}));
    EXPECT_FALSE(gen::hasWords({"a.mp3", "chime", {{"words", "Hello"}}}));
}

}  // namespace
