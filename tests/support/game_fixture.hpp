#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/audio/audio_engine.hpp"
#include "engine/base/diagnostics.hpp"
#include "engine/base/game_clock.hpp"
#include "engine/director/director.hpp"
#include "engine/files/file_utils.hpp"
#include "engine/input/event_dispatcher.hpp"
#include "engine/input/finger.hpp"
#include "engine/platform/platform.hpp"
#include "engine/scene/node_lookup.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/texture.hpp"
#include "engine/store/user_default.hpp"
#include "frame/content_files.hpp"
#include "frame/screen_layout.hpp"
#include "root/process_reset.hpp"
#include "root/scene_table.hpp"
#include "support/temp_dir.hpp"

namespace testing_support {

// The game's world for one test: a fresh process as the host's sessions have it (the same
// game::resetProcess before and after each case), the root's scene table, the game's view of its
// design screen, a fresh store in a temporary directory, the built content with the game's search
// paths, a recording audio engine, and the director stepped in frames of 1/30 s. Scenes under
// test are run directly, without going through the loading scene.
class GameTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 30;

    void SetUp() override {
        game::resetProcess();
        // Where the screens under test go, as the game's start registers it.
        game::registerScenes(game::gameScenes());
        // The game's screen, as its launch gives it.
        eng::Director::instance().setView(
            std::make_unique<eng::FrameView>("test", game::kDesignSize));
        auto& files = eng::FileUtils::instance();
        files.setContentRoot(std::getenv("GAME_CONTENT_DIR"));
        for (const char* dir : game::kContentSearchPaths) files.addSearchPath(dir);
        files.setWritablePath(data_.path());
        store().open(data_.path());
    }
    void TearDown() override { game::resetProcess(); }

    static eng::UserDefault& store() { return eng::UserDefault::instance(); }
    static eng::AudioEngine& audio() { return eng::AudioEngine::instance(); }

    // Runs the scene as the first one and puts it on the stage.
    void start(const std::shared_ptr<eng::Scene>& scene) {
        eng::Director::instance().runWithScene(scene);
        eng::Director::instance().mainLoop(0);
    }
    void frame() { eng::Director::instance().mainLoop(kFrame); }
    void wait(double seconds) {
        const long n = std::lround(seconds / kFrame);
        for (long i = 0; i < n; ++i) frame();
    }
    double now() const { return eng::GameClock::now(); }

    eng::Scene* running() const { return eng::Director::instance().getRunningScene(); }
    // The running scene's game layer, cast to what the test expects (null when it is another).
    template <class T>
    T* layer() const {
        auto* scene = running();
        if (!scene || scene->getChildren().empty()) return nullptr;
        return dynamic_cast<T*>(scene->getChildren().front().get());
    }
    eng::Node* find(const std::string& nameOrPath) const {
        return eng::findNodeByPath(running(), nameOrPath);
    }
    eng::Vec2 centreOf(const std::string& nameOrPath) const {
        eng::Node* n = find(nameOrPath);
        EXPECT_TRUE(n) << "no node " << nameOrPath;
        return n ? eng::worldCentre(*n) : eng::Vec2{};
    }

    // The finger, one frame after each event, as the host's scripts play it.
    void down(eng::Vec2 p) {
        finger_.press(p);
        frame();
    }
    void move(eng::Vec2 p) {
        finger_.moveTo(p);
        frame();
    }
    void up(eng::Vec2 p) {
        finger_.release(p);
        frame();
    }
    void tap(eng::Vec2 p) {
        down(p);
        up(p);
    }
    void tap(const std::string& node) { tap(centreOf(node)); }
    void drag(eng::Vec2 from, eng::Vec2 to, int moves = 10) {
        down(from);
        for (int i = 1; i <= moves; ++i) {
            const float f = float(i) / float(moves);
            move({from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f});
        }
        up(to);
    }
    void key(eng::KeyCode code) {
        eng::EventDispatcher::instance().dispatchKey(code, true);
        eng::EventDispatcher::instance().dispatchKey(code, false);
        frame();
    }

    // The interstitial's loading overlay that every promoted scene shows on entry covers all
    // beneath it until its bar has filled (about 2.2 s).
    void waitOutLoadingOverlay() {
        for (int i = 0; i < 300 && find("adLoading"); ++i) frame();
        ASSERT_FALSE(find("adLoading")) << "the loading overlay never went";
    }

    // The big banner every promoted scene shows on entry: once the interstitial loading overlay
    // over it has gone (nothing beneath it hears a touch), its close button pressed, then the
    // scene's next 2 s poll, after which the scene takes touches again. Sounds are counted from
    // then on.
    void closeBigBanner() {
        waitOutLoadingOverlay();
        eng::Node* banner = find("BigBannerPromotion");
        eng::Node* cross = banner ? banner->findDescendant("cross") : nullptr;
        ASSERT_TRUE(cross) << "no big banner with a close button";
        tap(eng::worldCentre(*cross));
        wait(2.5);
        countAudioFrom_ = eng::AudioEngine::instance().events().size();
    }

    // How often the audio engine was asked for something since the test began.
    static int allAudioCalls(const std::string& op, const std::string& path) {
        int n = 0;
        for (const auto& e : eng::AudioEngine::instance().events())
            if (e.op == op && e.path == path) ++n;
        return n;
    }
    // How often the audio engine was asked for something.
    int audioCalls(const std::string& op, const std::string& path) const {
        int n = 0;
        const auto& events = eng::AudioEngine::instance().events();
        for (size_t i = countAudioFrom_; i < events.size(); ++i)
            if (events[i].op == op && events[i].path == path) ++n;
        return n;
    }
    std::string errorsText() const {
        std::string all;
        for (const auto& e : eng::Diagnostics::errors()) all += e.message + "\n";
        return all;
    }

    TempDir data_;
    eng::Finger finger_;
    size_t countAudioFrom_ = 0;
};

}  // namespace testing_support
