#include "root/game_application.hpp"

#include <memory>

#include "engine/audio/audio_engine.hpp"
#include "engine/base/log.hpp"
#include "engine/director/director.hpp"
#include "engine/files/file_utils.hpp"
#include "engine/net/partial_files.hpp"
#include "frame/content_files.hpp"
#include "frame/game_settings.hpp"
#include "frame/scene_router.hpp"
#include "frame/screen_layout.hpp"
#include "frame/stored_keys.hpp"
#include "promotion/promotion.hpp"
#include "root/scene_table.hpp"

namespace game {

namespace {
std::unique_ptr<GameApplication> heldApplication;
}  // namespace

bool GameApplication::applicationDidFinishLaunching() {
    auto& director = eng::Director::instance();
    if (!director.getView())
        director.setView(std::make_unique<eng::FrameView>("thisGame", kDesignSize));
    director.setDisplayStats(false);
    director.setAnimationInterval(1.0 / 30);
    director.getView()->setDesignResolutionSize(kDesignSize.width, kDesignSize.height,
                                                eng::ResolutionPolicy::ExactFit);
    auto& files = eng::FileUtils::instance();
    for (const char* dir : kContentSearchPaths) files.addSearchPath(dir);
    // The frame's router can build no scene until it has the root's table.
    registerScenes(gameScenes());
    // The first scene is made before the per-run flags are reset, so its set-up still sees what
    // the previous run left.
    auto first = buildScene(Destination::loading());
    for (const auto& key : {keys::kBigBannerDownloaded, keys::kMoreAppsDownloaded,
                            keys::kFirstMenuDone, keys::kExitVisible})
        write(key, false);
    // What a run killed in the middle of a download left goes before this run downloads again.
    eng::net::removePartialDownloads(files.writablePath());
    // Both requests only start: their answers come back on the main thread in a later frame.
    Promotion::getInstance()->setFeedBaseUrl(GameSettings::instance().feedUrl);
    Promotion::getInstance()->callforMoreApps();
    Promotion::getInstance()->callForLinks();
    director.runWithScene(first);
    return true;
}

void GameApplication::applicationDidEnterBackground() {
    eng::Director::instance().stopAnimation();
    // A game out of sight is silent; its clock stands, so the sounds carry on where they were.
    eng::AudioEngine::instance().pauseAll();
}

void GameApplication::applicationWillEnterForeground() {
    eng::Director::instance().startAnimation();
    eng::AudioEngine::instance().resumeAll();
}

void nativeStart() {
    eng::Log::write(eng::LogPriority::Debug, "main", "native side started");
    // The new object takes over before the old one goes, so there is never a moment without one.
    auto previous = std::move(heldApplication);
    heldApplication = std::make_unique<GameApplication>();
    previous.reset();
}

GameApplication* currentApplication() {
    return heldApplication.get();
}

void nativeStop() {
    heldApplication.reset();
}

}  // namespace game
