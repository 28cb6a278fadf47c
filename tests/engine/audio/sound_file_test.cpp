#include "engine/audio/sound_file.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/audio/audio_engine.hpp"
#include "engine/base/diagnostics.hpp"
#include "engine/files/file_utils.hpp"
#include "wav_fixture.hpp"

namespace {

// An MPEG-1 layer III frame header: 128 kbit/s, 44.1 kHz, no padding, so 417 bytes a frame.
std::string mp3Frame(size_t length = 417) {
    // Four header bytes, then filler up to the length. A length under 417 gives a frame that stops
    // early, since the header still promises 144 * 128000 / 44100 = 417 bytes.
    std::string frame = "\xff\xfb\x90\x64";
    frame.resize(length, '\x55');
    return frame;
}

// The explicit length of 10 is needed because the header holds zero bytes, at which a plain C
// string would end. With the body the tag is 30 bytes long.
std::string id3Tag() {
    // Version 3, no flags, a body of 20 bytes (the size in 7-bit bytes).
    return std::string("ID3\x03\x00\x00\x00\x00\x00\x14", 10) + std::string(20, '\0');
}

TEST(SoundFileTest, ReadsTheKindFromTheBytesAndFindsWhatIsBroken) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* problem;  // "" for none
    };
    const Case cases[] = {
        {"two_frames", mp3Frame() + mp3Frame(), ""},
        {"tagged", id3Tag() + mp3Frame() + mp3Frame(), ""},
        {"trailing_tag", mp3Frame() + mp3Frame() + "TAG" + std::string(125, ' '), ""},
        {"last_frame_short", mp3Frame() + mp3Frame(200), "cut short: its last MP3 frame lacks 217"},
        {"tag_then_noise", id3Tag() + std::string(500, '\x12'),
         "does not start with an audio frame"},
        {"noise", std::string(300, '\x12'), "not sound data the game plays"},
        {"empty", "", "it is empty"},
        {"riff_without_chunks", std::string("RIFF\x04\x00\x00\x00WAVE", 12), "no format chunk"},
    };
    audio_test::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        audio_test::writeBytes(dir.file(c.name), c.bytes);
        const std::string problem = eng::soundFileProblem(dir.file(c.name));
        if (*c.problem == '\0') {
            EXPECT_EQ(problem, "");
        } else {
            EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;
        }
    }
    EXPECT_EQ(eng::soundFileProblem(dir.file("not_there")), "it cannot be read");
}

TEST(SoundFileTest, WavHeadersAndDataMustHold) {
    audio_test::TempDir dir;
    audio_test::writeToneWav(dir.file("tone.wav"), 0.25);
    EXPECT_EQ(eng::soundFileProblem(dir.file("tone.wav")), "");
    audio_test::writeToneWav(dir.file("mute.wav"), 0.25, audio_test::WavFormat{.channels = 0});
    EXPECT_EQ(eng::soundFileProblem(dir.file("mute.wav")), "its WAV header gives 0 channels");

    // A quarter of a second is 0.25 * 22050 = 5512 whole samples of 2 bytes, so 11024 bytes of
    // data. Cutting 100 off the end leaves 10924 while the header still says 11024.
    const auto whole = std::filesystem::file_size(dir.file("tone.wav"));
    std::filesystem::resize_file(dir.file("tone.wav"), whole - 100);
    EXPECT_EQ(eng::soundFileProblem(dir.file("tone.wav")),
              "it is cut short: its WAV data should hold 11024 bytes, the file has 10924");
}

// Only what the mixer plays, and plays at a sane cost, passes: MP3 and PCM WAV at a recording's
// sample rate. A signature alone is not a sound, and a WAV at 1 Hz would be resampled to
// gigabytes.
TEST(SoundFileTest, OnlyMp3AndPcmWavAtARecordingsRatePass) {
    struct Case {
        const char* name;
        std::string bytes;  // a tone of 0.25 s under the header below when empty
        audio_test::WavFormat wav;
        const char* problem;  // "" for a sound that plays
    };
    const Case cases[] = {
        {"mp3_frames", mp3Frame() + mp3Frame(), {}, ""},
        {"mp3_lone_frame", mp3Frame(), {}, "its MP3 data holds a single frame"},
        {"mp3_free_format",
         "\xff\xfb\x04\x64" + std::string(900, '\x55'),
         {},
         "its MP3 frames are free-format"},
        // MPEG-1 layer II at 160 kbit/s, 44.1 kHz: 522 bytes a frame.
        {"mp2_frames",
         "\xff\xfd\x90\x64" + std::string(518, '\x55') + "\xff\xfd\x90\x64" +
             std::string(518, '\x55'),
         {},
         "its MPEG audio is layer II, not MP3"},
        {"pcm_wav", "", {}, ""},
        {"pcm_wav_8khz", "", {.rate = 8000}, ""},
        {"ogg_then_garbage",
         "OggS" + std::string(60, '\x5a'),
         {},
         "it is Ogg data; the game plays MP3 and PCM WAV"},
        {"flac_then_garbage",
         "fLaC" + std::string(60, '\x5a'),
         {},
         "it is FLAC data; the game plays MP3 and PCM WAV"},
        {"wav_adpcm", "", {.tag = 2}, "its WAV header gives format 2, not PCM"},
        {"wav_1hz", "", {.rate = 1}, "its WAV header gives a sample rate of 1 Hz"},
        {"wav_192khz", "", {.rate = 192000}, "its WAV header gives a sample rate of 192000 Hz"},
        {"wav_12_bits", "", {.bits = 12}, "its WAV header gives 12 bits a sample"},
        {"wav_odd_block", "", {.blockAlign = 3}, "its WAV header gives a block size of 3"},
        {"wav_without_samples",
         std::string("RIFF\x24\x00\x00\x00WAVEfmt \x10\x00\x00\x00\x01\x00"
                     "\x01\x00\x22\x56\x00\x00\x44\xac\x00\x00\x02\x00\x10\x00"
                     "data\x00\x00\x00\x00",
                     44),
         {},
         "its WAV data holds no sound"},
    };
    audio_test::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.bytes.empty()) {
            audio_test::writeToneWav(dir.file(c.name), 0.25, c.wav);
        } else {
            audio_test::writeBytes(dir.file(c.name), c.bytes);
        }
        EXPECT_EQ(eng::soundFileProblem(dir.file(c.name)), c.problem);
    }
}

// An MPEG-2 layer III frame header at 22.05 kHz, as the generator's encoder writes them: 576
// samples a frame, 26.1 ms; 64 kbit/s, so 208 bytes a frame.
std::string mp3Frame22k(const std::string& body = "") {
    std::string frame = "\xff\xf3\x80\xc4";
    frame += body;
    frame.resize(208, '\x55');
    return frame;
}

TEST(SoundFileTest, TellsHowLongASoundPlays) {
    struct Case {
        const char* name;
        std::string bytes;
        double seconds;
    };
    const Case cases[] = {
        {"mpeg1", mp3Frame() + mp3Frame(), 2 * 1152 / 44100.0},
        {"mpeg2", mp3Frame22k() + mp3Frame22k() + mp3Frame22k(), 3 * 576 / 22050.0},
        // The encoder's first frame describes the stream and holds no sound.
        {"described", mp3Frame22k(std::string(17, '\0') + "Info") + mp3Frame22k(), 576 / 22050.0},
        {"tagged", id3Tag() + mp3Frame() + mp3Frame(), 2 * 1152 / 44100.0},
        {"flac", std::string("fLaC") + std::string(60, '\0'), 0.0},
        {"ogg", std::string("OggS") + std::string(60, '\0'), 0.0},
        {"noise", std::string(300, '\x12'), 0.0},
    };
    audio_test::TempDir dir;
    for (const auto& c : cases) {
        audio_test::writeBytes(dir.file(c.name), c.bytes);
        EXPECT_NEAR(eng::soundFileSeconds(dir.file(c.name)), c.seconds, 1e-9) << c.name;
    }
    audio_test::writeToneWav(dir.file("tone.wav"), 0.25);
    EXPECT_NEAR(eng::soundFileSeconds(dir.file("tone.wav")), 0.25, 1e-4);
    EXPECT_EQ(eng::soundFileSeconds(dir.file("not_there")), 0.0);
}

// With nothing to decode sound (the headless host), a damaged file is still refused, once, by
// name; a sound that is fine plays on.
TEST(SoundFileTest, TheAudioEngineRefusesADamagedFileWithoutABackend) {
    audio_test::TempDir dir;
    audio_test::writeBytes(dir.file("broken.mp3"), std::string(300, '\x12'));
    audio_test::writeToneWav(dir.file("fine.mp3"), 0.25);
    auto& files = eng::FileUtils::instance();
    files.clearSearchPaths();
    files.setContentRoot(dir.path().string());
    auto& audio = eng::AudioEngine::instance();
    audio.reset();
    eng::Diagnostics::clear();

    audio.playBackgroundMusic("broken.mp3", true);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.playEffect("broken.mp3");
    audio.playBackgroundMusic("fine.mp3", true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    ASSERT_EQ(eng::Diagnostics::errors().size(), 1u);
    EXPECT_EQ(eng::Diagnostics::errors()[0].message,
              "cannot play sound file \"broken.mp3\": it is not sound data the game plays (MP3 or "
              "PCM WAV)");
    audio.reset();
    files.clearSearchPaths();
}

// Every sound the build makes passes.
TEST(SoundFileTest, TheBuiltSoundsPass) {
    // The variable must be set, because a path cannot be built from a null pointer.
    const std::filesystem::path root = std::getenv("GAME_CONTENT_DIR");
    int checked = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "sounds")) {
        if (entry.path().extension() != ".mp3") continue;
        EXPECT_EQ(eng::soundFileProblem(entry.path().string()), "") << entry.path();
        ++checked;
    }
    // Without this a missing or renamed set of sounds would pass with nothing checked.
    EXPECT_GT(checked, 20);
}

}  // namespace
