#include "host/host_session.hpp"

#include <chrono>
#include <iostream>
#include <thread>

#include "engine/base/game_clock.hpp"
#include "engine/director/director.hpp"
#include "engine/net/net_service.hpp"
#include "engine/platform/platform.hpp"
#include "engine/scene/node_lookup.hpp"
#include "host/desktop_host_activity.hpp"
#include "host/input_recorder.hpp"
#include "host/url_opener.hpp"

#ifndef GAME_DEFAULT_CONTENT_DIR
#define GAME_DEFAULT_CONTENT_DIR "content"
#endif

namespace host {

namespace {
DesktopHostActivity& hostActivity() {
    static auto* activity = new DesktopHostActivity;  // never destroyed: see services.hpp
    return *activity;
}
}  // namespace

HostSession::HostSession(const HostOptions& options) : options_(options) {}

HostSession::~HostSession() = default;

bool HostSession::start() {
    game::LaunchSettings launch;
    launch.dataDir = options_.dataDir;
    launch.contentRoot =
        options_.contentDir.empty() ? GAME_DEFAULT_CONTENT_DIR : options_.contentDir;
    launch.feedUrl = options_.feedUrl;
    launch.privacyUrl = options_.privacyUrl;
    launch.parentalGate = options_.parentalGate;
    // Headless runs replay, so they draw from a seed they can say; the window, like the phone,
    // may take one from the device (and its recording writes down which).
    launch.seed =
        options_.headless ? options_.seed.value_or(HostOptions::kDefaultSeed) : options_.seed;
    const bool openUrls = options_.openUrls;
    const std::string error = game_.start(launch, [openUrls] {
        eng::Platform::instance().setHostActivity(&hostActivity());
        // The desktop has no web view: where the phone shows a page, the card in its place
        // tells the grown-up reading it, plainly, where to read the page.
        if (openUrls) {
            eng::Platform::instance().setWebViewStandInNote(
                {"This page opens in your web browser."});
            eng::Platform::instance().setUrlOpener(openWithSystem);
        } else {
            eng::Platform::instance().setWebViewStandInNote(
                {"To read this page, visit the address", "above in your web browser."});
        }
    });
    if (!error.empty()) {
        std::cerr << "game: " << error << "\n";
        return false;
    }
    noteRunningScene();
    return true;
}

void HostSession::frame(double dt) {
    game_.frame(dt);
    noteRunningScene();
    if (!scenes_.empty() && scenes_.back().uncovered < 0 && !game::GameSession::entryCovering())
        scenes_.back().uncovered = eng::GameClock::now();
    if (recorder_) recorder_->framePassed();
}

bool HostSession::ended() const {
    return game_.ended();
}

void HostSession::noteRunningScene() {
    const eng::Scene* running = eng::Director::instance().getRunningScene();
    // Going from A to B and back to A adds three visits; a moment with no running scene adds none
    // and leaves lastScene_ alone.
    if (!running || running == lastScene_) return;
    lastScene_ = running;
    scenes_.push_back({eng::GameClock::now(), sceneLayerName(running)});
}

void HostSession::touch(eng::TouchPhase phase, eng::Vec2 world) {
    game_.touch(phase, world);
    if (recorder_) recorder_->played(phase, world);
}

void HostSession::key(eng::KeyCode code) {
    game_.key(code);
    if (recorder_) recorder_->played(code);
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
    // Measured before the closing frame, so that step's own time is left out. A result at or above
    // the limit means transfers may still be under way.
    const double waited = std::chrono::duration<double>(clock::now() - start).count();
    settled_.push_back(waited);
    frame();
    return waited;
}

bool HostSession::snapNextFrame(const std::string& file) {
    // With no snapper the game is not stepped either.
    if (!snapper_) return false;
    frame();
    return snapper_(file);
}

}  // namespace host
