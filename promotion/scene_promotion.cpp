#include "promotion/scene_promotion.hpp"

#include "engine/actions/after.hpp"
#include "engine/actions/composite_actions.hpp"
#include "engine/actions/instant_actions.hpp"
#include "engine/base/log.hpp"
#include "engine/scene/node.hpp"
#include "frame/screen_layout.hpp"
#include "frame/sound_paths.hpp"
#include "frame/stored_flag_poll.hpp"
#include "frame/stored_keys.hpp"
#include "promotion/big_banner.hpp"
#include "promotion/exit_menu.hpp"
#include "promotion/game_play.hpp"

namespace game {

namespace {
constexpr const char* kTag = "promotionHook";

}  // namespace

void ScenePromotion::enter(const std::function<void()>& baseEntry, BaseEntry when) {
    adOverlay_.loadInterAd(scene_, nullptr);
    scene_->addChild(BigBannerPromotion::scene(1, 2), z::kPromotionScreen);
    // The banner has just stored false under "BigBannerCross", so this entry blocks until it is
    // closed whatever an earlier scene left.
    loadBigBanner();
    if (when == BaseEntry::BeforeExitDialog && baseEntry) baseEntry();
    exitDialog_ = addExitDialog(scene_);
    if (when == BaseEntry::AfterExitDialog && baseEntry) baseEntry();
}

exitMenu* ScenePromotion::addExitDialog(eng::Node* scene) {
    auto dialog = exitMenu::createExitMenu(nullptr, scene);
    if (!dialog) return nullptr;
    scene->addChild(dialog, z::kExitDialog);
    return dialog.get();
}

void ScenePromotion::loadBigBanner() {
    // On the scene itself, so that stopping its actions or leaving it ends the polling.
    pollUntilStored(
        *scene_, keys::kBigBannerClosed,
        [this] {
            eng::Log::write(eng::LogPriority::Debug, kTag, "big banner closed, touches back");
            blocked_ = false;
        },
        [this] { blocked_ = true; });
}

void ScenePromotion::openMoreGames() {
    blocked_ = true;
    GamePlay::openOver(*scene_, adOverlay_);
    pollUntilStored(*scene_, keys::kMoreAppsClosed, [this] {
        eng::Log::write(eng::LogPriority::Debug, kTag, "more games closed, touches back");
        blocked_ = false;
    });
}

}  // namespace game
