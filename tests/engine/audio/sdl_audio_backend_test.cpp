/*
 * Runs the SDL audio backend against a live mixer: the tests write short WAV files into a scratch
 * directory, start sounds under ids they choose, and ask the backend by id what is playing or
 * paused. Refused music and a mixer that will not load show up in Diagnostics, which outlives a
 * test and so is cleared before errors are counted. Only one backend can be open at a time, so
 * each test must let go of its own before another opens.
 */
#include "engine/audio/sdl_audio_backend.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/base/diagnostics.hpp"
#include "engine/base/main_queue.hpp"
#include "wav_fixture.hpp"

namespace {

using audio_test::TempDir;
using audio_test::writeBytes;
using audio_test::writeToneWav;

// The dummy driver mixes in real time, so a sound ending is something to wait for.
template <typename Pred>
bool eventually(Pred pred, std::chrono::milliseconds limit = std::chrono::milliseconds(3000)) {
    // Taken from the steady clock, so a change of the system time cannot stretch or cut the wait.
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (pred()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // One last look after the deadline: a condition that came true during the final sleep still
    // counts.
    return pred();
}

class SdlAudioBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Diagnostics::clear();
        // Two seconds outlasts the checks that expect a sound to be playing, while 0.03 s, 661
        // samples at 22.05 kHz, ends almost at once.
        writeToneWav(dir.file("x.mp3"), 2.0);
        writeToneWav(dir.file("short.mp3"), 0.03, 880.0);
        backend = eng::SdlAudioBackend::open();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests use backend
        // without a null check.
        ASSERT_NE(backend, nullptr);
    }

    // Members are destroyed in reverse order, so the backend goes before the directory its sounds
    // came from is removed.
    TempDir dir;
    std::unique_ptr<eng::SdlAudioBackend> backend;
};

TEST(SdlAudioBackendOpen, OnlyOneBackendAtATime) {
    auto first = eng::SdlAudioBackend::open();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(eng::SdlAudioBackend::open(), nullptr);
    first.reset();
    // The backend opened here is a temporary, gone at the end of the statement, so it does not
    // block the next test.
    EXPECT_NE(eng::SdlAudioBackend::open(), nullptr);
}

// The mixer is opened with the device, not by the loader: one that is missing, or is not the
// mixer, is an engine error and no backend (the game plays silently), and leaves the way open
// for the real one.
TEST(SdlAudioBackendOpen, AnUnusableMixerLibraryIsAnEngineErrorAndNoBackend) {
    // The first library cannot be loaded at all; the second loads but lacks the mixer's functions.
    const struct {
        const char* library;
        const char* said;
    } cases[] = {
        {"libno-such-mixer.so.0", "libno-such-mixer.so.0"},
        {"libm.so.6", "libm.so.6 has no Mix_"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.library);
        eng::Diagnostics::clear();
        // The main queue is emptied before the open and run after it, so an error posted through
        // it is counted and work left from earlier is not.
        eng::MainQueue::instance().discard();
        EXPECT_EQ(eng::SdlAudioBackend::open(8, c.library), nullptr);
        eng::MainQueue::instance().drain();
        ASSERT_EQ(eng::Diagnostics::errors().size(), 1u);
        EXPECT_NE(eng::Diagnostics::errors()[0].message.find(c.said), std::string::npos)
            << eng::Diagnostics::errors()[0].message;
        EXPECT_NE(eng::SdlAudioBackend::open(), nullptr);
    }
    eng::Diagnostics::clear();
}

TEST_F(SdlAudioBackendTest, PlaysWavDataNamedMp3AndCachesIt) {
    ASSERT_TRUE(backend->playEffect(1, dir.file("x.mp3"), false, 1.0f, 0.0f, 1.0f));
    EXPECT_TRUE(backend->isEffectPlaying(1));
    // The last two arguments differ from the first call, yet the cache count stays at 1: they are
    // applied to the playing sound and do not make a new cached one, as a changed pitch, the
    // fourth argument, does.
    ASSERT_TRUE(backend->playEffect(2, dir.file("x.mp3"), false, 1.0f, -0.5f, 0.3f));
    EXPECT_TRUE(backend->isEffectPlaying(2));
    EXPECT_EQ(backend->cachedEffectCount(), 1u);
}

TEST_F(SdlAudioBackendTest, FinishedEffectGivesUpItsId) {
    ASSERT_TRUE(backend->playEffect(5, dir.file("short.mp3"), false, 1.0f, 0.0f, 1.0f));
    EXPECT_TRUE(eventually([&] { return !backend->isEffectPlaying(5); }));
    // Stopping or pausing an id that has ended must not touch whatever took its channel.
    ASSERT_TRUE(backend->playEffect(6, dir.file("x.mp3"), true, 1.0f, 0.0f, 1.0f));
    backend->stopEffect(5);
    backend->pauseEffect(5);
    EXPECT_TRUE(backend->isEffectPlaying(6));
    EXPECT_FALSE(backend->isEffectPaused(6));
}

TEST_F(SdlAudioBackendTest, PauseResumeAndStopById) {
    ASSERT_TRUE(backend->playEffect(7, dir.file("x.mp3"), true, 1.0f, 0.0f, 1.0f));
    ASSERT_TRUE(backend->playEffect(8, dir.file("x.mp3"), true, 1.0f, 0.0f, 1.0f));

    backend->pauseEffect(7);
    EXPECT_TRUE(backend->isEffectPaused(7));
    // A paused effect still counts as playing and keeps its id; only isEffectPaused tells the two
    // states apart.
    EXPECT_TRUE(backend->isEffectPlaying(7));
    EXPECT_FALSE(backend->isEffectPaused(8));

    backend->resumeEffect(7);
    EXPECT_FALSE(backend->isEffectPaused(7));

    backend->stopEffect(7);
    EXPECT_FALSE(backend->isEffectPlaying(7));
    EXPECT_TRUE(backend->isEffectPlaying(8));

    backend->stopAllEffects();
    EXPECT_FALSE(backend->isEffectPlaying(8));
}

TEST_F(SdlAudioBackendTest, UnknownIdsAreIgnored) {
    ASSERT_TRUE(backend->playEffect(3, dir.file("x.mp3"), true, 1.0f, 0.0f, 1.0f));
    // None of these ids was ever given to a sound. Id 3 loops meanwhile, to show that a call for
    // an unknown id does not fall through to a live one.
    for (uint32_t id : {0u, 4u, 999u}) {
        backend->pauseEffect(id);
        backend->resumeEffect(id);
        backend->stopEffect(id);
        EXPECT_FALSE(backend->isEffectPlaying(id));
    }
    EXPECT_TRUE(backend->isEffectPlaying(3));
    EXPECT_FALSE(backend->isEffectPaused(3));
}

TEST_F(SdlAudioBackendTest, UnplayableFilesReturnFalse) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The RIFF case passes its length, 16, because a string built from the bare literal would stop
    // at the first zero byte, after 5 characters.
    const Case cases[] = {
        {"empty.mp3", ""},
        {"text.mp3", "this is not a sound at all, just some words in a file\n"},
        {"riff.mp3", std::string("RIFF\x24\0\0\0WAVEfmt ", 16)},
        {"zeros.mp3", std::string(4096, '\0')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(dir.file(c.name), c.bytes);
        EXPECT_FALSE(backend->playEffect(1, dir.file(c.name), false, 1.0f, 0.0f, 1.0f));
        EXPECT_FALSE(backend->isEffectPlaying(1));
    }
    EXPECT_FALSE(backend->playEffect(2, dir.file("missing.mp3"), false, 1.0f, 0.0f, 1.0f));
    EXPECT_EQ(backend->cachedEffectCount(), 0u);
}

TEST_F(SdlAudioBackendTest, MusicPlaysStopsAndKeepsItsVolume) {
    // Set before any music exists: the volume must carry over to whatever is played next.
    backend->setMusicVolume(0.5f);
    backend->playMusic(dir.file("x.mp3"), true);
    EXPECT_TRUE(backend->isMusicPlaying());
    // SDL_mixer keeps volumes as whole steps from 0 to 128, so a value read back may be off by up
    // to one step.
    EXPECT_NEAR(backend->musicVolume(), 0.5f, 1.0f / 128);

    backend->stopMusic();
    EXPECT_FALSE(backend->isMusicPlaying());
    EXPECT_EQ(backend->cachedMusicCount(), 1u);

    backend->setMusicVolume(0.0f);
    backend->playMusic(dir.file("x.mp3"), true);
    EXPECT_TRUE(backend->isMusicPlaying());
    EXPECT_EQ(backend->musicVolume(), 0.0f);
    // Still one after the second play: stopping keeps the loaded music, and the same file is not
    // loaded twice.
    EXPECT_EQ(backend->cachedMusicCount(), 1u);
    EXPECT_TRUE(eng::Diagnostics::errors().empty());
}

TEST_F(SdlAudioBackendTest, BadMusicIsReportedAndPlaysNothing) {
    writeBytes(dir.file("bad.mp3"), "not music");
    backend->playMusic(dir.file("bad.mp3"), true);
    backend->playMusic(dir.file("missing.mp3"), true);
    EXPECT_FALSE(backend->isMusicPlaying());
    EXPECT_EQ(eng::Diagnostics::errors().size(), 2u);
    EXPECT_EQ(backend->cachedMusicCount(), 0u);
}

// SDL_mixer's music decoder trusts a WAV header that its effect loader checks: a sound that
// cannot be played must be refused before it reaches the music path, on both paths alike.
TEST_F(SdlAudioBackendTest, DamagedWavHeadersAreRefusedOnBothPaths) {
    struct Case {
        const char* name;
        audio_test::WavFormat format;
        const char* problem;
    };
    // Each case spoils one header field and leaves the others at their defaults, so the problem
    // named in the error can only come from that field.
    const Case cases[] = {
        {"no_channels.mp3", {.channels = 0}, "0 channels"},
        {"too_many_channels.mp3", {.channels = 256}, "256 channels"},
        {"no_rate.mp3", {.rate = 0}, "a sample rate of 0"},
        {"no_block.mp3", {.blockAlign = 0}, "a block size of 0"},
        {"no_bits.mp3", {.bits = 0}, "0 bits a sample"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Diagnostics::clear();
        audio_test::writeToneWav(dir.file(c.name), 0.5, c.format);
        backend->playMusic(dir.file(c.name), true);
        EXPECT_FALSE(backend->isMusicPlaying());
        // Fatal, because the next line reads the first entry.
        ASSERT_EQ(eng::Diagnostics::errors().size(), 1u);
        const std::string& message = eng::Diagnostics::errors()[0].message;
        EXPECT_NE(message.find(c.name), std::string::npos) << message;
        EXPECT_NE(message.find(c.problem), std::string::npos) << message;

        EXPECT_FALSE(backend->playEffect(1, dir.file(c.name), false, 1.0f, 0.0f, 1.0f));
    }
    EXPECT_EQ(backend->cachedMusicCount(), 0u);
    EXPECT_EQ(backend->cachedEffectCount(), 0u);

    // The game goes on: good music still plays.
    backend->playMusic(dir.file("x.mp3"), true);
    EXPECT_TRUE(backend->isMusicPlaying());
}

TEST_F(SdlAudioBackendTest, PitchedEffectIsCachedSeparately) {
    ASSERT_TRUE(backend->playEffect(1, dir.file("x.mp3"), false, 2.0f, 0.0f, 1.0f));
    EXPECT_TRUE(backend->isEffectPlaying(1));
    // The same file at the same pitch again: it must reuse the pitched copy, not add a third
    // entry.
    ASSERT_TRUE(backend->playEffect(2, dir.file("x.mp3"), false, 2.0f, 0.0f, 1.0f));
    EXPECT_EQ(backend->cachedEffectCount(), 2u);  // the file as loaded, and one pitched copy
}

TEST(SdlAudioBackendChannels, BusyMixerTakesOverTheOldestOneShotFirst) {
    TempDir dir;
    writeToneWav(dir.file("x.mp3"), 2.0);
    // Two channels only, so the third sound already has to push one out. Id 1 is the oldest but
    // loops, so id 3 takes the place of one-shot 2, and then loop 4 takes that of 3.
    auto backend = eng::SdlAudioBackend::open(2);
    ASSERT_NE(backend, nullptr);
    ASSERT_TRUE(backend->playEffect(1, dir.file("x.mp3"), true, 1.0f, 0.0f, 1.0f));
    ASSERT_TRUE(backend->playEffect(2, dir.file("x.mp3"), false, 1.0f, 0.0f, 1.0f));
    ASSERT_TRUE(backend->playEffect(3, dir.file("x.mp3"), false, 1.0f, 0.0f, 1.0f));
    EXPECT_TRUE(backend->isEffectPlaying(1));
    EXPECT_FALSE(backend->isEffectPlaying(2));
    EXPECT_TRUE(backend->isEffectPlaying(3));
    // Now only loops and the newer one-shot: the one-shot goes again.
    ASSERT_TRUE(backend->playEffect(4, dir.file("x.mp3"), true, 1.0f, 0.0f, 1.0f));
    EXPECT_TRUE(backend->isEffectPlaying(1));
    EXPECT_FALSE(backend->isEffectPlaying(3));
    // Only loops left: the oldest loop gives way.
    ASSERT_TRUE(backend->playEffect(5, dir.file("x.mp3"), true, 1.0f, 0.0f, 1.0f));
    EXPECT_FALSE(backend->isEffectPlaying(1));
    EXPECT_TRUE(backend->isEffectPlaying(4));
    EXPECT_TRUE(backend->isEffectPlaying(5));
}

}  // namespace
