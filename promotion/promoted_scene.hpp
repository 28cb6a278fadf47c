#pragma once

#include "app/scene_frame.hpp"
#include "promotion/scene_promotion.hpp"

namespace game {

class exitMenu;

// A screen that installs the promotion on entry (level selection and every level): the loading
// overlay, the big banner and the exit dialog come with its entry, and its own entry sequence
// starts once the fade in has finished.
class PromotedScene : public SceneFrame {
public:
    void onEnter() override;
    void onEnterTransitionDidFinish() override;

    bool promoBlock() const { return promoBlock_; }
    exitMenu* exitDialog() const { return promo_.exitDialog(); }

protected:
    explicit PromotedScene(
        ScenePromotion::BaseEntry entry = ScenePromotion::BaseEntry::AfterExitDialog)
        : entry_(entry) {}
    virtual void startEntrySequence() = 0;
    // While a promotion screen of its own is pending the scene takes no touch.
    TouchRefusal ownRefusal() const override {
        return promoBlock_ ? TouchRefusal::PromotionBlock : TouchRefusal::None;
    }

    // A promotion screen covers the scene: the big banner from entry until it is closed, the
    // more-apps layer while it is open.
    bool promoBlock_ = false;
    ScenePromotion promo_{this, promoBlock_};

private:
    ScenePromotion::BaseEntry entry_;
};

}  // namespace game
