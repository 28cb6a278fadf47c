#pragma once

#include <array>

#include "app/scene_router.hpp"
#include "engine/base/geometry.hpp"
#include "promotion/scene_promotion.hpp"

namespace game {

// Where a level lays its corner buttons. The more-games button is at the same corner in every
// level; the camera is never drawn where its scale is 0, and then only a touch exactly on its
// point takes a picture.
struct CornerButtons {
    eng::Vec2 home;
    eng::Vec2 sound;
    eng::Vec2 next;
    eng::Vec2 camera;
    float cameraScale;
};

// Everything the four play levels do alike but with their own values: the code is shared.
struct PlayLevelRow {
    int level;
    const char* logTag;
    // Home leads to level selection; the pointer there is put on this level button (0: left
    // as it is).
    int homePointer;
    // Home leaves at once, or the rest of the touch is still looked at.
    bool homeEndsTouch;
    int nextLevel;
    CornerButtons buttons;
    ScenePromotion::BaseEntry entry;
    // The last level's overlay shows its closing form.
    bool lastLevel;
};

inline constexpr std::array<PlayLevelRow, kLevelCount> kPlayLevels{{
    {1,
     "level1",
     0,
     false,
     2,
     {{870, 35}, {810, 37}, {750, 35}, {690, 35}, 0.0f},
     ScenePromotion::BaseEntry::AfterExitDialog,
     false},
    {2,
     "level2",
     1,
     false,
     3,
     {{870, 35}, {810, 37}, {750, 35}, {690, 290}, 0.0f},
     ScenePromotion::BaseEntry::AfterExitDialog,
     false},
    // Both dress-up levels lead to the last one; from there, next plays it again.
    {3,
     "dressup",
     2,
     true,
     4,
     {{930, 100}, {930, 160}, {930, 280}, {930, 220}, 1.0f},
     ScenePromotion::BaseEntry::BeforeExitDialog,
     false},
    {4,
     "dressup",
     2,
     true,
     4,
     {{930, 100}, {930, 160}, {930, 280}, {930, 220}, 1.0f},
     ScenePromotion::BaseEntry::BeforeExitDialog,
     true},
}};

inline const PlayLevelRow& playLevelRow(int level) {
    return kPlayLevels[size_t(level - 1)];
}

}  // namespace game
