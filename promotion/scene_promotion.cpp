#include "promotion/scene_promotion.hpp"

#include "app/screen_layout.hpp"
#include "app/sound_paths.hpp"
#include "app/stored_keys.hpp"
#include "engine/actions/after.hpp"
#include "engine/actions/composite_actions.hpp"
#include "engine/actions/instant_actions.hpp"
#include "engine/base/log.hpp"
#include "engine/scene/node.hpp"
#include "promotion/big_banner.hpp"
#include "promotion/exit_menu.hpp"
#include "promotion/game_play.hpp"

namespace game {

namespace {
constexpr const char* kTag = "promotionHook";
constexpr double kPollSeconds = 2.0;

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
    *promoBlock_ = true;
    if (read(keys::kBigBannerClosed)) {
        eng::Log::write(eng::LogPriority::Debug, kTag, "big banner closed, touches back");
        *promoBlock_ = false;
        return;
    }
    // On the scene itself, so that stopping its actions or leaving it ends the polling.
    eng::after(*scene_, kPollSeconds, [this] { loadBigBanner(); });
}

void ScenePromotion::moreappCheck() {
    if (read(keys::kMoreAppsClosed)) {
        eng::Log::write(eng::LogPriority::Debug, kTag, "more games closed, touches back");
        *promoBlock_ = false;
        return;
    }
    eng::after(*scene_, kPollSeconds, [this] { moreappCheck(); });
}

void ScenePromotion::openMoreGames() {
    *promoBlock_ = true;
    // A press silences what was playing and clicks before the layer comes up.
    adOverlay_.stopAllEffect();
    adOverlay_.playEffect(sounds::kPress);
    write(keys::kMoreAppsClosed, false);
    moreappCheck();
    scene_->addChild(GamePlay::scene(1, 2), z::kPromotionScreen);
}

}  // namespace game
