#pragma once

#include "engine/base/geometry.hpp"

namespace game {

// The screen every scene is laid out on; the phone's screen or the window is stretched to it on
// both axes.
inline constexpr eng::Size kDesignSize{960, 640};
inline constexpr eng::Vec2 kScreenCentre{kDesignSize.width / 2, kDesignSize.height / 2};

// The z-orders of what a scene's layer holds, bottom to top. Equal values keep the order in
// which they were added. The parts inside one of these (a popup's panel and close button, a
// dialog's scene file) keep their own orders where they are put together.
namespace z {
// The scene file's content.
inline constexpr int kSceneContent = 0;
// Home, next, more games and the sound button.
inline constexpr int kButton = 1;
// The main menu's cookie notice and rate popup.
inline constexpr int kMenuPopup = 2;
// Above them: the notice's OK button and the privacy popup; in a level, the camera button.
inline constexpr int kMenuPopupTop = 3;
inline constexpr int kCameraButton = 3;
// The burst of a finished task, the sparkle that follows the finger, the pointing hand.
inline constexpr int kBurst = 5;
inline constexpr int kTouchTrail = 6;
inline constexpr int kHandPointer = 7;
// The black cover over the top edge, the loading scene's animation and the level-complete
// overlay: each over all the scene's own.
inline constexpr int kCover = 20;
inline constexpr int kLoadingAnimation = 20;
inline constexpr int kLevelComplete = 20;
// The exit dialog every scene builds on entry, and over it the big banner and more games.
inline constexpr int kExitDialog = 30;
inline constexpr int kPromotionScreen = 31;
// The interstitial's loading screen, over the big banner and the exit dialog.
inline constexpr int kAdLoading = 33;
// The parental gate, over whatever asked for it and everything else.
inline constexpr int kParentalGate = 40;
}  // namespace z

// Global z-orders: the engine draws by them first, whatever the tree says, and each is a node's
// own, not passed on to its children, so a layer drawn as one piece sets its whole branch
// (Node::setBranchGlobalZOrder). A touch goes to the covering layer whose parts are drawn on top,
// so this stack alone decides which of two layers on one scene hears the child. Bottom to top.
namespace global_z {
// The privacy page, which on the phone floats above the game's pictures.
inline constexpr int kPolicyPage = 1;
// The level-complete panel, over all of its level.
inline constexpr int kLevelCompletePanel = 10;
// The big banner and more games: a promotion screen the child opened, or that came with the
// scene, stays over a panel that comes up beneath it, until it is closed.
inline constexpr int kPromotionScreen = 12;
// The interstitial's loading screen, over the big banner it comes with.
inline constexpr int kAdLoading = 14;
// The exit dialog, on top of any scene and of whatever is on it.
inline constexpr int kExitDialog = 16;
// The parental gate and every part of it: over all the rest, the exit dialog included (the back
// key closes the gate before it can open the dialog).
inline constexpr int kParentalGate = 20;
}  // namespace global_z

}  // namespace game
