#include "host/host_session.hpp"

#include <filesystem>
#include <iostream>

#include "app/game_application.hpp"
#include "engine/audio/audio_engine.hpp"
#include "engine/base/diagnostics.hpp"
#include "engine/base/game_clock.hpp"
#include "engine/director/director.hpp"
#include "engine/files/file_utils.hpp"
#include "engine/platform/platform.hpp"
#include "engine/render/screen_capture.hpp"
#include "engine/scene/draw_list.hpp"
#include "engine/scene/texture.hpp"
#include "engine/store/user_default.hpp"
#include "host/desktop_host_activity.hpp"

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
    if (!started_) return;
    game::nativeStop();
    eng::Director::instance().reset();
    eng::TextureCache::instance().removeAllTextures();
    eng::UserDefault::instance().close();
}

bool HostSession::start() {
    std::error_code ec;
    std::filesystem::create_directories(options_.dataDir, ec);
    if (!std::filesystem::is_directory(options_.dataDir)) {
        std::cerr << "game: cannot make the data directory \"" << options_.dataDir
                  << "\": " << ec.message() << "\n";
        return false;
    }
    eng::Director::instance().reset();
    eng::Diagnostics::clear();
    eng::Platform::instance().reset();
    eng::AudioEngine::instance().reset();
    eng::ScreenCapture::reset();
    eng::Platform::instance().setHostActivity(&hostActivity());
    eng::Platform::instance().setExitHandler([](int) { eng::Director::instance().end(); });

    auto& files = eng::FileUtils::instance();
    files.clearSearchPaths();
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

bool HostSession::ended() const { return eng::Director::instance().isEnded(); }

void HostSession::noteRunningScene() {
    const eng::Scene* running = eng::Director::instance().getRunningScene();
    if (!running || running == lastScene_) return;
    lastScene_ = running;
    scenes_.push_back({eng::GameClock::now(), sceneLayerName(running)});
}

void HostSession::touch(eng::TouchPhase phase, eng::Vec2 world) {
    auto& director = eng::Director::instance();
    eng::Vec2 view = director.convertToUI(world);
    if (phase == eng::TouchPhase::Began) {
        // A new press while one is held (a lost release) ends the old one first.
        if (finger_) touch(eng::TouchPhase::Cancelled, fingerWorld_);
        finger_ = std::make_unique<eng::Touch>(0, view);
    } else if (!finger_) {
        return;
    } else {
        finger_->moveTo(view);
    }
    fingerWorld_ = world;
    eng::EventDispatcher::instance().dispatchTouch(phase, *finger_);
    if (phase == eng::TouchPhase::Ended || phase == eng::TouchPhase::Cancelled) finger_.reset();
}

void HostSession::key(eng::KeyCode code) {
    eng::EventDispatcher::instance().dispatchKey(code, true);
    eng::EventDispatcher::instance().dispatchKey(code, false);
}

namespace {

eng::Node* findByPath(eng::Node* root, const std::string& path) {
    const auto slash = path.find('/');
    const std::string first = path.substr(0, slash);
    const std::string rest = slash == std::string::npos ? "" : path.substr(slash + 1);
    std::vector<eng::Node*> order;
    eng::collectDrawOrder(*root, order);
    for (eng::Node* n : order) {
        if (n->getName() != first) continue;
        eng::Node* hit = rest.empty() ? n : n->getChildByPath(rest);
        if (hit) return hit;
    }
    return nullptr;
}

}  // namespace

std::optional<eng::Vec2> HostSession::nodeCentre(const std::string& nameOrPath) const {
    eng::Scene* running = eng::Director::instance().getRunningScene();
    if (!running) return std::nullopt;
    eng::Node* node = findByPath(running, nameOrPath);
    if (!node) return std::nullopt;
    const eng::Size size = node->getContentSize();
    const eng::Rect local(0, 0, size.width, size.height);
    const eng::Rect world = node->getNodeToWorldTransform().applyToRect(local);
    return eng::Vec2{world.midX(), world.midY()};
}

bool HostSession::snapNextFrame(const std::string& file) {
    if (!snapper_) return false;
    frame();
    return snapper_(file);
}

}  // namespace host
