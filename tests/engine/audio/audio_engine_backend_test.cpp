/*
 * Puts the audio engine on top of the SDL backend and checks each request from two sides: the
 * state the backend reports, and the events and errors the engine records. The fixture writes
 * small sound files to a temporary directory and makes it the content root, so that bare names
 * such as "bg.mp3" lead there. The engine is shared by the whole process, so each test starts and
 * ends by resetting it. The backend belongs to the engine, and the tests look at it through a
 * borrowed pointer.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_engine.hpp"
#include "engine/audio/sdl_audio_backend.hpp"
#include "engine/base/diagnostics.hpp"
#include "engine/files/file_utils.hpp"
#include "wav_fixture.hpp"

namespace {

class AudioEngineWithSdlTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The data is WAV under an .mp3 name, so playing it depends on the content and not on the
        // extension.
        audio_test::writeToneWav(dir.file("bg.mp3"), 1.0);
        audio_test::writeToneWav(dir.file("pop.mp3"), 1.0, 660.0);
        audio_test::writeBytes(dir.file("broken.mp3"), "garbage, not a sound");
        eng::FileUtils::instance().setContentRoot(dir.path().string());
        eng::Diagnostics::clear();
        engine.reset();
        auto opened = eng::SdlAudioBackend::open();
        // Ends the set-up at once if no device opened, before the pointer is used.
        ASSERT_NE(opened, nullptr);
        // Taken before the move below, which leaves opened empty.
        backend = opened.get();
        engine.setBackend(std::move(opened));
    }
    void TearDown() override {
        // Tear-down runs before dir is destroyed, so the backend is let go while its files still
        // exist.
        engine.setBackend(nullptr);
        engine.reset();
        eng::FileUtils::instance().setContentRoot("");
    }

    audio_test::TempDir dir;
    eng::AudioEngine& engine = eng::AudioEngine::instance();
    // Not owned; valid only while the engine holds the backend.
    eng::SdlAudioBackend* backend = nullptr;
};

// Music and effect both loop, so the one-second tones cannot run out between a request and the
// check that follows it.
TEST_F(AudioEngineWithSdlTest, RecordsAndPlays) {
    engine.playBackgroundMusic("bg.mp3", true);
    const uint32_t id = engine.playEffect("pop.mp3", true);
    EXPECT_TRUE(backend->isMusicPlaying());
    EXPECT_TRUE(backend->isEffectPlaying(id));

    engine.setBackgroundMusicVolume(0.25f);
    // The tolerance is one step of a scale of 128; 0.25 falls on step 32.
    EXPECT_NEAR(backend->musicVolume(), 0.25f, 1.0f / 128);
    engine.pauseEffect(id);
    EXPECT_TRUE(backend->isEffectPaused(id));
    engine.stopEffect(id);
    EXPECT_FALSE(backend->isEffectPlaying(id));
    engine.stopBackgroundMusic();
    EXPECT_FALSE(backend->isMusicPlaying());

    // Questions put to the backend leave no event; the log holds the six requests in the order
    // they were made.
    const std::vector<std::string> expected = {"playMusic",   "playEffect", "musicVolume",
                                               "pauseEffect", "stopEffect", "stopMusic"};
    std::vector<std::string> ops;
    for (const auto& e : engine.events()) ops.push_back(e.op);
    EXPECT_EQ(ops, expected);
    // The event keeps the name the game passed in, not the full path it led to.
    EXPECT_EQ(engine.events()[1].path, "pop.mp3");
    EXPECT_EQ(engine.events()[1].id, id);
    EXPECT_TRUE(eng::Diagnostics::errors().empty());
}

std::vector<std::string> opsOf(const std::vector<eng::AudioEvent>& events) {
    std::vector<std::string> ops;
    for (const auto& e : events) ops.push_back(e.op);
    return ops;
}

// The background holds what sounds and gives back only that: an effect the game had paused
// itself stays paused.
TEST_F(AudioEngineWithSdlTest, BackgroundHoldsMusicAndEffectsAndGivesBackOnlyThose) {
    engine.playBackgroundMusic("bg.mp3", true);
    const uint32_t sounding = engine.playEffect("pop.mp3", true);
    const uint32_t heldByGame = engine.playEffect("pop.mp3", true);
    engine.pauseEffect(heldByGame);

    engine.pauseAll();
    // The second call must change nothing: the expected log holds one pair of pause events and,
    // for the repeated resumeAll, one pair of resume events.
    engine.pauseAll();
    EXPECT_TRUE(engine.paused());
    EXPECT_TRUE(backend->isMusicPaused());
    EXPECT_TRUE(backend->isEffectPaused(sounding));
    // While all is held the two effects look alike; the difference shows after resumeAll, when
    // only the first one sounds again.
    EXPECT_TRUE(backend->isEffectPaused(heldByGame));

    engine.resumeAll();
    engine.resumeAll();
    EXPECT_FALSE(engine.paused());
    EXPECT_FALSE(backend->isMusicPaused());
    EXPECT_TRUE(backend->isMusicPlaying());
    EXPECT_FALSE(backend->isEffectPaused(sounding));
    EXPECT_TRUE(backend->isEffectPaused(heldByGame));

    const std::vector<std::string> expected = {"playMusic",   "playEffect",      "playEffect",
                                               "pauseEffect", "pauseMusic",      "pauseAllEffects",
                                               "resumeMusic", "resumeAllEffects"};
    EXPECT_EQ(opsOf(engine.events()), expected);
    // Events 4 and 6 are pauseMusic and resumeMusic, which carry the path of the music they act
    // on.
    EXPECT_EQ(engine.events()[4].path, "bg.mp3");
    EXPECT_EQ(engine.events()[6].path, "bg.mp3");
}

// Music that was not playing at the pause, or was stopped during it, is not started by the
// return to the foreground.
TEST_F(AudioEngineWithSdlTest, ForegroundDoesNotStartMusicThatWasNotHeld) {
    engine.playBackgroundMusic("bg.mp3", true);
    engine.pauseAll();
    engine.stopBackgroundMusic();
    engine.resumeAll();
    // By now there is no music to hold, so this second round logs the effects events alone, and no
    // resumeMusic appears anywhere in the list.
    engine.pauseAll();
    engine.resumeAll();
    EXPECT_FALSE(backend->isMusicPlaying());
    const std::vector<std::string> expected = {
        "playMusic",        "pauseMusic",      "pauseAllEffects", "stopMusic",
        "resumeAllEffects", "pauseAllEffects", "resumeAllEffects"};
    EXPECT_EQ(opsOf(engine.events()), expected);
}

TEST_F(AudioEngineWithSdlTest, BrokenAndMissingFilesAreEngineErrors) {
    const uint32_t broken = engine.playEffect("broken.mp3");
    const uint32_t missing = engine.playEffect("missing.mp3");
    // A request that fails still gets an id of its own and an event, so the caller can go on using
    // the id as usual.
    EXPECT_NE(broken, missing);
    EXPECT_FALSE(backend->isEffectPlaying(broken));
    ASSERT_EQ(eng::Diagnostics::errors().size(), 2u);
    // Errors come in the order of the requests, one for each, and name the file concerned.
    EXPECT_NE(eng::Diagnostics::errors()[0].message.find("broken.mp3"), std::string::npos);
    EXPECT_NE(eng::Diagnostics::errors()[1].message.find("missing.mp3"), std::string::npos);
    EXPECT_EQ(engine.events().size(), 2u);
}

TEST_F(AudioEngineWithSdlTest, MusicWithoutChannelsIsAnEngineErrorAndTheGameGoesOn) {
    // Overwrites the good file with one whose header claims zero channels.
    audio_test::writeToneWav(dir.file("bg.mp3"), 1.0, audio_test::WavFormat{.channels = 0});
    engine.playBackgroundMusic("bg.mp3", true);
    EXPECT_FALSE(backend->isMusicPlaying());
    ASSERT_EQ(eng::Diagnostics::errors().size(), 1u);
    EXPECT_NE(eng::Diagnostics::errors()[0].message.find("bg.mp3"), std::string::npos);

    const uint32_t id = engine.playEffect("pop.mp3", true);
    EXPECT_TRUE(backend->isEffectPlaying(id));
    audio_test::writeToneWav(dir.file("other.mp3"), 1.0);
    engine.playBackgroundMusic("other.mp3", true);
    EXPECT_TRUE(backend->isMusicPlaying());
    // Still the one error from the bad file: the effect and the other music played without adding
    // any.
    EXPECT_EQ(eng::Diagnostics::errors().size(), 1u);
}

// The window's mixer refusing music the engine let through (here a file damaged on disk after
// the engine had looked at it) is an engine error, and no music is said to play.
TEST_F(AudioEngineWithSdlTest, MusicTheMixerRefusesIsAnEngineErrorAndDoesNotPlay) {
    // This must come first: it makes the engine examine the file while it is still sound. Damaged
    // earlier, the file would not get as far as the mixer.
    engine.playEffect("pop.mp3");
    // "OggS" is the signature that opens an Ogg page; the 60 bytes after it are filler.
    audio_test::writeBytes(dir.file("pop.mp3"), "OggS" + std::string(60, '\x5a'));
    engine.playBackgroundMusic("pop.mp3", true);
    EXPECT_FALSE(engine.isBackgroundMusicPlaying());
    EXPECT_FALSE(backend->isMusicPlaying());
    // The request is still logged, but an empty file field marks that nothing was played for it.
    EXPECT_EQ(engine.events().back().file, "");
    ASSERT_EQ(eng::Diagnostics::errors().size(), 1u);
    // The message names the full path and the format found in the leading bytes, whatever the
    // extension says.
    EXPECT_EQ(eng::Diagnostics::errors()[0].message,
              "cannot play music \"" + dir.file("pop.mp3") +
                  "\": it is Ogg data; the game plays MP3 and PCM WAV");
}

}  // namespace
