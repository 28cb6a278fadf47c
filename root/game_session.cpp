#include "root/game_session.hpp"

#include <cstdio>
#include <filesystem>
#include <random>

#include "completion/level_up.hpp"
#include "engine/director/director.hpp"
#include "engine/files/file_utils.hpp"
#include "engine/input/event_dispatcher.hpp"
#include "engine/platform/platform.hpp"
#include "engine/scene/node.hpp"
#include "engine/store/user_default.hpp"
#include "frame/parental_gate.hpp"
#include "frame/scene_frame.hpp"
#include "frame/touch_gate.hpp"
#include "root/game_application.hpp"
#include "root/process_reset.hpp"

namespace game {

namespace {

bool canWriteIn(const std::string& directory) {
    const std::filesystem::path probe = std::filesystem::path(directory) / ".write-check";
    std::FILE* file = std::fopen(probe.c_str(), "wb");
    if (!file) return false;
    const bool written = std::fputc('w', file) != EOF;
    const bool closed = std::fclose(file) == 0;
    std::error_code ec;
    std::filesystem::remove(probe, ec);
    return written && closed;
}

// The one place the game takes randomness from the device: a run its host gave no seed.
uint32_t deviceSeed() {
    return std::random_device{}();
}

}  // namespace

GameSession::~GameSession() {
    stop();
}

std::string GameSession::start(const LaunchSettings& settings,
                               const std::function<void()>& attachHost) {
    std::error_code ec;
    std::filesystem::create_directories(settings.dataDir, ec);
    if (!std::filesystem::is_directory(settings.dataDir))
        return "cannot make the data directory \"" + settings.dataDir + "\": " + ec.message();
    // A directory that exists but takes no file (read-only, full, another user's) would let the
    // game run and save nothing; a missing or empty content root would show a black screen.
    if (!canWriteIn(settings.dataDir))
        return "cannot write in the data directory \"" + settings.dataDir + "\"";
    if (!std::filesystem::is_directory(settings.contentRoot, ec) ||
        std::filesystem::is_empty(settings.contentRoot, ec))
        return "no content in \"" + settings.contentRoot + "\"";
    // Whatever an earlier session (or anything else in this process) left goes first.
    resetProcess();
    eng::Platform::instance().setExitHandler([](int) { eng::Director::instance().end(); });
    auto& game = GameSettings::instance();
    game.feedUrl = settings.feedUrl;
    game.privacyUrl = settings.privacyUrl;
    game.storeLink = settings.storeLink;
    game.parentalGate = settings.parentalGate;
    game.hostActivityClass = settings.hostActivityClass;
    reseed(settings.seed ? *settings.seed : deviceSeed());
    if (attachHost) attachHost();

    auto& files = eng::FileUtils::instance();
    files.setContentRoot(settings.contentRoot);
    files.setWritablePath(settings.dataDir);
    eng::UserDefault::instance().open(files.writablePath());

    started_ = true;
    nativeStart();
    auto* app = currentApplication();
    app->applicationDidFinishLaunching();
    // The phone's loop starts on the first scene at once; a frame of no length puts it on the
    // stage without spending game time, so the first touch already finds it.
    frame(0);
    return "";
}

void GameSession::reseed(uint32_t seed) {
    seed_ = seed;
    seedParentalGate(seed);
}

void GameSession::frame(double dt) {
    eng::Director::instance().mainLoop(dt);
    if (drawer_) drawer_();
}

bool GameSession::ended() const {
    return eng::Director::instance().isEnded();
}

void GameSession::touch(eng::TouchPhase phase, eng::Vec2 world) {
    finger_.send(phase, world);
}

void GameSession::key(eng::KeyCode code) {
    eng::EventDispatcher::instance().dispatchKey(code, true);
    eng::EventDispatcher::instance().dispatchKey(code, false);
}

void GameSession::enterBackground() {
    if (auto* app = currentApplication()) app->applicationDidEnterBackground();
}

void GameSession::enterForeground() {
    if (auto* app = currentApplication()) app->applicationWillEnterForeground();
}

void GameSession::stop() {
    if (!started_) return;
    started_ = false;
    // The finger's touch refers to nothing once the scenes are gone.
    finger_ = eng::Finger();
    resetProcess();
}

void GameSession::setSurfaceSize(int width, int height) {
    if (width <= 0 || height <= 0) return;
    auto* view = eng::Director::instance().getView();
    if (!view) return;
    view->setFrameSize({float(width), float(height)});
    eng::Platform::instance().surfaceResized();
}

eng::Vec2 GameSession::pixelToWorld(float x, float y) {
    return eng::Director::instance().convertFrameToWorld({x, y});
}

std::vector<int> GameSession::levelsCompleted() {
    return LevelUp::createdLevels();
}

bool GameSession::touchGateOpen() {
    return touch_gate::isOpen();
}

bool GameSession::promotionBlocking() {
    const eng::Scene* scene = eng::Director::instance().getRunningScene();
    if (!scene || scene->getChildren().empty()) return false;
    const auto* screen = dynamic_cast<const SceneFrame*>(scene->getChildren().front().get());
    return screen && screen->promotionBlocking();
}

bool GameSession::entryCovering() {
    const eng::Scene* scene = eng::Director::instance().getRunningScene();
    if (!scene || scene->getChildren().empty()) return false;
    const auto* screen = dynamic_cast<const SceneFrame*>(scene->getChildren().front().get());
    return screen && screen->entryCovering();
}

std::string sceneLayerName(const eng::Node* scene) {
    if (!scene) return "";
    const auto& kids = scene->getChildren();
    return kids.empty() ? scene->className() : kids.front()->className();
}

}  // namespace game
