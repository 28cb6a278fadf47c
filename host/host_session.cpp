#include "host/host_session.hpp"

#include <chrono>
#include <filesystem>
#include <iostream>
#include <thread>

#include "app/game_application.hpp"
#include "app/game_settings.hpp"
#include "app/process_reset.hpp"
#include "engine/base/game_clock.hpp"
#include "engine/director/director.hpp"
#include "engine/files/file_utils.hpp"
#include "engine/net/net_service.hpp"
#include "engine/platform/platform.hpp"
#include "engine/scene/node_lookup.hpp"
#include "engine/store/user_default.hpp"
#include "host/desktop_host_activity.hpp"
#include "host/url_opener.hpp"

#ifndef GAME_DEFAULT_CONTENT_DIR
#define GAME_DEFAULT_CONTENT_DIR "content"
#endif

namespace host {

namespace {
DesktopHostActivity& hostActivity() {
    static DesktopHostActivity activity;
    return activity;
}
}  // namespace

std::string sceneLayerName(const eng::Node* scene) {
    if (!scene) return "";
    const auto& kids = scene->getChildren();
    return kids.empty() ? scene->className() : kids.front()->className();
}

HostSession::HostSession(const HostOptions& options) : options_(options) {}

HostSession::~HostSession() {
    if (started_) game::resetProcess();
}

bool HostSession::start() {
    std::error_code ec;
    std::filesystem::create_directories(options_.dataDir, ec);
    if (!std::filesystem::is_directory(options_.dataDir)) {
        std::cerr << "game: cannot make the data directory \"" << options_.dataDir
                  << "\": " << ec.message() << "\n";
        return false;
    }
    // Whatever an earlier session (or anything else in this process) left goes first.
    game::resetProcess();
    eng::Platform::instance().setHostActivity(&hostActivity());
    eng::Platform::instance().setExitHandler([](int) { eng::Director::instance().end(); });

    if (options_.openUrls) eng::Platform::instance().setUrlOpener(openWithSystem);
    auto& settings = game::GameSettings::instance();
    settings.feedUrl = options_.feedUrl;
    settings.privacyUrl = options_.privacyUrl;
    settings.parentalGate = options_.parentalGate;

    auto& files = eng::FileUtils::instance();
    files.setContentRoot(options_.contentDir.empty() ? GAME_DEFAULT_CONTENT_DIR
                                                     : options_.contentDir);
    files.setWritablePath(options_.dataDir);
    eng::UserDefault::instance().open(files.writablePath());

    started_ = true;
    game::nativeStart();
    auto* app = game::currentApplication();
    app->initGLContextAttrs();
    app->applicationDidFinishLaunching();
    // The phone's loop starts on the first scene at once; a frame of no length puts it on the
    // stage without spending game time, so a script can touch it from its first line.
    frame(0);
    return true;
}

void HostSession::frame(double dt) {
    auto& director = eng::Director::instance();
    director.mainLoop(dt);
    noteRunningScene();
    if (drawer_) drawer_();
}

bool HostSession::ended() const {
    return eng::Director::instance().isEnded();
}

void HostSession::noteRunningScene() {
    const eng::Scene* running = eng::Director::instance().getRunningScene();
    if (!running || running == lastScene_) return;
    lastScene_ = running;
    scenes_.push_back({eng::GameClock::now(), sceneLayerName(running)});
}

void HostSession::touch(eng::TouchPhase phase, eng::Vec2 world) {
    finger_.send(phase, world);
}

void HostSession::key(eng::KeyCode code) {
    eng::EventDispatcher::instance().dispatchKey(code, true);
    eng::EventDispatcher::instance().dispatchKey(code, false);
}

std::optional<eng::Vec2> HostSession::nodeCentre(const std::string& nameOrPath) const {
    eng::Node* node = eng::findNodeByPath(eng::Director::instance().getRunningScene(), nameOrPath);
    if (!node) return std::nullopt;
    return eng::worldCentre(*node);
}

double HostSession::settle(double limitSeconds) {
    using clock = std::chrono::steady_clock;
    const auto start = clock::now();
    // A transfer stops counting once its result is posted; the frame below runs the handlers,
    // which may start more (a feed's pictures): a script settles again for those.
    auto busy = [] { return eng::net::activeTransfers() > 0; };
    while (busy() && std::chrono::duration<double>(clock::now() - start).count() < limitSeconds)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const double waited = std::chrono::duration<double>(clock::now() - start).count();
    settled_.push_back(waited);
    frame();
    return waited;
}

bool HostSession::snapNextFrame(const std::string& file) {
    if (!snapper_) return false;
    frame();
    return snapper_(file);
}

}  // namespace host
