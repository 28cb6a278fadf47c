#pragma once

#include <functional>

#include "promotion/ad_bridge.hpp"

namespace eng {
class Node;
}

namespace game {

class exitMenu;

// The promotion machinery that level selection and every level install on entry: the
// interstitial loading overlay, the big banner over the scene and the exit dialog. While a
// promotion screen is pending it is blocked, and the scene takes no touch (the scene frame asks
// it through SceneFrame::promotionBlocking). A screen holds one by value, bound to itself.
class ScenePromotion {
public:
    // Where the engine's own entry processing of the scene runs.
    enum class BaseEntry {
        AfterExitDialog,   // level selection, the care level, the cleaning level
        BeforeExitDialog,  // the dress-up levels
    };

    explicit ScenePromotion(eng::Node& scene) : scene_(&scene) {}
    ScenePromotion(const ScenePromotion&) = delete;
    ScenePromotion& operator=(const ScenePromotion&) = delete;

    // The entry hook: overlay, big banner, first poll, exit dialog, with baseEntry (the scene's
    // base onEnter) run where `when` says.
    void enter(const std::function<void()>& baseEntry, BaseEntry when = BaseEntry::AfterExitDialog);

    // The more-games button: the more-apps layer over the scene, which is blocked until
    // "MoreAppClick" is found true, looking again every 2 s.
    void openMoreGames();

    // The exit dialog every scene builds on entry (the main menu too), global z 10 at z 30.
    static exitMenu* addExitDialog(eng::Node* scene);

    bool blocked() const { return blocked_; }
    // Whether what the entry put over the scene still covers it: the loading overlay not yet
    // gone, or a promotion screen holding its touches. What is said to the child waits for this
    // to be false, so that it is said to a scene the child sees and can touch.
    bool covering() const { return blocked_ || adOverlay_.backdrop() != nullptr; }
    exitMenu* exitDialog() const { return exitDialog_; }
    loadAd& adOverlay() { return adOverlay_; }

private:
    // Blocks the scene until "BigBannerCross" is found true, looking again every 2 s.
    void loadBigBanner();

    eng::Node* scene_;
    bool blocked_ = false;
    exitMenu* exitDialog_ = nullptr;
    loadAd adOverlay_;
};

}  // namespace game
