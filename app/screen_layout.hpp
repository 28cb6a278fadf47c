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
// own, not passed on to its children. Bottom to top.
namespace global_z {
// The privacy page, which on the phone floats above the game's pictures.
inline constexpr int kPolicyPage = 1;
// The exit dialog's dim and panel.
inline constexpr int kExitDialogParts = 2;
// The big banner's and more games' scene files.
inline constexpr int kPromotionScreen = 3;
// The exit dialog's layer, and the level-complete panel.
inline constexpr int kExitDialog = 10;
inline constexpr int kLevelCompletePanel = 10;
// The parental gate and every part of it: drawn over all the rest, so it is the topmost cover.
inline constexpr int kParentalGate = 20;
}  // namespace global_z

}  // namespace game
