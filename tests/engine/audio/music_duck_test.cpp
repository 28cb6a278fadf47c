// The music lowered under a voice and brought back, step by step on the game clock, through the
// music volume the backend is given and the recording reports.
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/audio_engine.hpp"
#include "engine/base/game_clock.hpp"

namespace {

class MusicDuckTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::GameClock::reset();
        audio().reset();
    }
    void TearDown() override {
        audio().reset();
        eng::GameClock::reset();
    }
    static eng::AudioEngine& audio() { return eng::AudioEngine::instance(); }
    // Frames of 1/30 s up to the time, the engine stepped after each as the director does.
    static void runTo(double t) {
        while (eng::GameClock::now() + 1e-9 < t) {
            eng::GameClock::advance(1.0 / 30);
            audio().update();
        }
    }
    // The volume the backend was last given.
    static float heard() {
        float last = -1;
        for (const auto& e : audio().events())
            if (e.op == "musicVolume") last = e.value;
        return last;
    }
};

TEST_F(MusicDuckTest, GoesDownUnderTheLineAndComesBackAfterIt) {
    audio().setBackgroundMusicVolume(1.0f);
    audio().duckBackgroundMusic(0.3f, 0.15, 1.0, 0.4);
    runTo(1.0 / 30);
    EXPECT_NEAR(heard(), 1.0f - 0.7f * (1.0f / 30) / 0.15f, 1e-3);
    runTo(0.2);
    EXPECT_NEAR(heard(), 0.3f, 1e-4);
    runTo(1.0);
    EXPECT_NEAR(heard(), 0.3f, 1e-4);
    runTo(1.2);
    EXPECT_NEAR(heard(), 0.3f + 0.7f * 0.2f / 0.4f, 1e-3);
    runTo(1.5);
    EXPECT_FLOAT_EQ(heard(), 1.0f);
    // The chosen volume is not the duck's: it is what the game set.
    EXPECT_FLOAT_EQ(audio().backgroundMusicVolume(), 1.0f);
    // Once back, nothing more is sent.
    const size_t sent = audio().events().size();
    runTo(3.0);
    EXPECT_EQ(audio().events().size(), sent);
}

TEST_F(MusicDuckTest, TheChosenVolumeSetWhileDuckedStaysDuckedAndSilenceSendsNothing) {
    audio().duckBackgroundMusic(0.3f, 0.15, 2.0, 0.4);
    runTo(0.5);
    // A new scene sets the player's choice again: the voice is still heard over it.
    audio().setBackgroundMusicVolume(1.0f);
    EXPECT_NEAR(heard(), 0.3f, 1e-4);

    audio().setBackgroundMusicVolume(0.0f);
    const size_t sent = audio().events().size();
    runTo(3.0);
    EXPECT_EQ(audio().events().size(), sent);
    EXPECT_FLOAT_EQ(heard(), 0.0f);
}

TEST_F(MusicDuckTest, ALaterLineHoldsTheDuckAndAnEndedOneLetsItRise) {
    audio().duckBackgroundMusic(0.3f, 0.15, 1.0, 0.4);
    runTo(0.8);
    audio().duckBackgroundMusic(0.3f, 0.15, 1.0, 0.4);
    runTo(1.6);
    EXPECT_NEAR(heard(), 0.3f, 1e-4);
    audio().endDuck();
    runTo(1.8);
    EXPECT_NEAR(heard(), 0.3f + 0.7f * 0.2f / 0.4f, 2e-2);
    runTo(2.1);
    EXPECT_FLOAT_EQ(heard(), 1.0f);
}

}  // namespace
