/*
 * Hands the base class's entry to promo_ as a callback and starts the entry sequence after the
 * transition.
 */
#include "promotion/promoted_scene.hpp"

namespace game {

void PromotedScene::onEnter() {
    promo_.enter([this] { SceneFrame::onEnter(); }, entry_);
}

void PromotedScene::onEnterTransitionDidFinish() {
    SceneFrame::onEnterTransitionDidFinish();
    startEntrySequence();
}

}  // namespace game
