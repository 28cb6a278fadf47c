#include "scenes/splash.hpp"

#include "engine/actions/after.hpp"
#include "engine/actions/composite_actions.hpp"
#include "engine/actions/instant_actions.hpp"
#include "engine/base/log.hpp"
#include "frame/content_files.hpp"
#include "frame/scene_file.hpp"
#include "frame/scene_router.hpp"
#include "frame/screen_layout.hpp"
#include "frame/stored_keys.hpp"
#include "frame/touch_gate.hpp"

namespace game {

bool Splash::buildContent() {
    // "NULL" means "nothing cached in this run": the feed answers of the last run must not be
    // mistaken for fresh ones. Written before any answer can arrive, as answers come on this
    // thread only after set-up has returned.
    for (const auto& key : {keys::kMetaFeed, keys::kExitMetaFeed, keys::kExitPicturePath,
                            keys::kAdPicturePath, keys::kNewPicturePath})
        write(key, "NULL");
    write(keys::kLoadingImages, true);
    for (const auto& key : {keys::kAdPictureDownloaded, keys::kExitPictureDownloaded,
                            keys::kThumbPictureDownloaded, keys::kStatus})
        write(key, false);
    showLoading();
    return true;
}

void Splash::showLoading() {
    // Closed whatever an interrupted run left, and opened again just before the menu, so every
    // run reaches the menu with the gate open.
    touch_gate::close();
    SceneFile loading = loadSceneFile(scene_files::kLoading, TimelineStart::AsBuilt);
    loadingTimeline_ = loading.timeline;
    loadingNode_ = loading.root.get();
    addChild(loading.root, z::kLoadingAnimation);
    makeLoad();
    // The menu comes next whatever happens: its pictures decode while the loading scene plays,
    // from a few frames in, so that the first frame the player sees does not wait for the asking.
    eng::after(*this, kMenuAheadAt, [] { prefetchFor(Destination::mainMenu()); });
}

void Splash::makeLoad() {
    // The schedule starts counting in set-up, before the first frame is drawn.
    runAction(eng::Sequence::create({
        eng::call([this] { loadingTimeline_->play("loadingAni", true); }),
        eng::delay(kEmptyAt),
        eng::call([this] { loadingTimeline_->play("Empty", false); }),
        eng::delay(kLeaveAt - kEmptyAt),
        eng::call([] {
            eng::Log::write(eng::LogPriority::Debug, "Splash", "loading done, to the main menu");
            touch_gate::open();
            leaveFor(Destination::mainMenu());
        }),
    }));
}

}  // namespace game
