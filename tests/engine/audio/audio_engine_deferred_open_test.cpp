// The sound device opened on a worker: what the game asked for before it came is played once it
// does (the music, a loop still meant to sound), a one-shot effect is dropped, and a device that
// comes after it was given up is let go.
#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio_engine.hpp"
#include "engine/base/main_queue.hpp"
#include "engine/files/file_utils.hpp"
#include "wav_fixture.hpp"

namespace {

// Writes down every call it gets, as "op argument...".
class RecordingBackend : public eng::AudioBackend {
public:
    explicit RecordingBackend(std::shared_ptr<std::vector<std::string>> calls)
        : calls_(std::move(calls)) {}
    ~RecordingBackend() override { calls_->push_back("closed"); }
    bool playMusic(const std::string& path, bool loop) override {
        return note("playMusic " + leaf(path) + (loop ? " loop" : ""));
    }
    void stopMusic() override { note("stopMusic"); }
    void setMusicVolume(float volume) override { note("volume " + std::to_string(volume)); }
    bool playEffect(uint32_t id, const std::string& path, bool loop, float, float, float) override {
        return note("playEffect " + std::to_string(id) + " " + leaf(path) + (loop ? " loop" : ""));
    }
    void stopEffect(uint32_t id) override { note("stopEffect " + std::to_string(id)); }
    void pauseEffect(uint32_t id) override { note("pauseEffect " + std::to_string(id)); }
    void resumeEffect(uint32_t id) override { note("resumeEffect " + std::to_string(id)); }
    void stopAllEffects() override { note("stopAllEffects"); }
    void pauseMusic() override { note("pauseMusic"); }
    void resumeMusic() override { note("resumeMusic"); }
    void pauseAllEffects() override { note("pauseAllEffects"); }
    void resumeAllEffects() override { note("resumeAllEffects"); }

private:
    bool note(const std::string& call) {
        calls_->push_back(call);
        return true;
    }
    static std::string leaf(const std::string& path) {
        return path.substr(path.find_last_of('/') + 1);
    }
    std::shared_ptr<std::vector<std::string>> calls_;
};

class DeferredOpenTest : public ::testing::Test {
protected:
    void SetUp() override {
        audio_test::writeToneWav(dir.file("bg.mp3"), 0.5);
        audio_test::writeToneWav(dir.file("pop.mp3"), 0.5, 660.0);
        eng::FileUtils::instance().setContentRoot(dir.path().string());
        engine.setBackend(nullptr);
        engine.reset();
    }
    void TearDown() override {
        openDevice();  // a worker still waiting must be let go to be joined
        engine.setBackend(nullptr);
        engine.reset();
        eng::MainQueue::instance().drain();
        eng::FileUtils::instance().setContentRoot("");
    }
    // Starts the opening; the device "opens" once release is set.
    void startOpening() {
        engine.openBackendInBackground([this, gate = release.get_future().share()] {
            gate.wait();
            return std::make_unique<RecordingBackend>(calls);
        });
    }
    void openDevice() {
        if (!released) release.set_value();
        released = true;
    }
    // The main thread's frames, until the device has arrived.
    void runFramesUntilOpen() {
        while (engine.backendOpening()) {
            eng::MainQueue::instance().drain();
            std::this_thread::yield();
        }
    }

    audio_test::TempDir dir;
    eng::AudioEngine& engine = eng::AudioEngine::instance();
    std::shared_ptr<std::vector<std::string>> calls = std::make_shared<std::vector<std::string>>();
    std::promise<void> release;
    bool released = false;
};

TEST_F(DeferredOpenTest, MusicAndLoopsAskedForBeforeTheDeviceOpenedPlayOnceItHas) {
    startOpening();
    engine.playBackgroundMusic("bg.mp3", true);
    EXPECT_EQ(engine.playEffect("pop.mp3"), 1u);
    EXPECT_EQ(engine.playEffect("pop.mp3", true), 2u);
    EXPECT_EQ(engine.playEffect("pop.mp3", true), 3u);
    engine.stopEffect(3);
    EXPECT_TRUE(engine.isBackgroundMusicPlaying());
    EXPECT_TRUE(calls->empty());

    openDevice();
    runFramesUntilOpen();
    const std::vector<std::string> expected = {"volume 1.000000", "playMusic bg.mp3 loop",
                                               "playEffect 2 pop.mp3 loop"};
    EXPECT_EQ(*calls, expected);
    EXPECT_EQ(engine.effectsDroppedBeforeOpen(), 1);
    EXPECT_TRUE(engine.isBackgroundMusicPlaying());
    // Every request is recorded as it was made, whether it sounded or not.
    EXPECT_EQ(engine.events().size(), 5u);

    // From now on the device hears each request at once.
    engine.playEffect("pop.mp3");
    EXPECT_EQ(calls->back(), "playEffect 4 pop.mp3");
}

TEST_F(DeferredOpenTest, InTheBackgroundTheMusicStartsHeldAndComesBackWithTheApp) {
    startOpening();
    engine.playBackgroundMusic("bg.mp3", false);
    engine.pauseAll();
    openDevice();
    runFramesUntilOpen();
    engine.resumeAll();
    const std::vector<std::string> expected = {"volume 1.000000", "playMusic bg.mp3",
                                               "pauseMusic",      "pauseAllEffects",
                                               "resumeMusic",     "resumeAllEffects"};
    EXPECT_EQ(*calls, expected);
}

TEST_F(DeferredOpenTest, ADeviceThatArrivesAfterAnotherBackendWasSetIsLetGo) {
    startOpening();
    engine.playBackgroundMusic("bg.mp3", true);
    openDevice();
    auto other = std::make_shared<std::vector<std::string>>();
    engine.setBackend(std::make_unique<RecordingBackend>(other));
    eng::MainQueue::instance().drain();
    EXPECT_FALSE(engine.backendOpening());
    // The one opened in the background was closed unheard; the one set stays.
    const std::vector<std::string> closedUnheard = {"closed"};
    EXPECT_EQ(*calls, closedUnheard);
    const std::vector<std::string> set = {"volume 1.000000"};
    EXPECT_EQ(*other, set);
}

}  // namespace
