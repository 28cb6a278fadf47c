#pragma once

#include <array>

#include "engine/base/geometry.hpp"
#include "frame/scene_router.hpp"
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
    {.level = 1,
     .logTag = "level1",
     .homePointer = 0,
     .homeEndsTouch = false,
     .nextLevel = 2,
     .buttons = {.home = {870, 35},
                 .sound = {810, 37},
                 .next = {750, 35},
                 .camera = {690, 35},
                 .cameraScale = 0.0f},
     .entry = ScenePromotion::BaseEntry::AfterExitDialog,
     .lastLevel = false},
    {.level = 2,
     .logTag = "level2",
     .homePointer = 1,
     .homeEndsTouch = false,
     .nextLevel = 3,
     .buttons = {.home = {870, 35},
                 .sound = {810, 37},
                 .next = {750, 35},
                 .camera = {690, 290},
                 .cameraScale = 0.0f},
     .entry = ScenePromotion::BaseEntry::AfterExitDialog,
     .lastLevel = false},
    // Both dress-up levels lead to the last one; from there, next plays it again.
    {.level = 3,
     .logTag = "dressup",
     .homePointer = 2,
     .homeEndsTouch = true,
     .nextLevel = 4,
     .buttons = {.home = {930, 100},
                 .sound = {930, 160},
                 .next = {930, 280},
                 .camera = {930, 220},
                 .cameraScale = 1.0f},
     .entry = ScenePromotion::BaseEntry::BeforeExitDialog,
     .lastLevel = false},
    {.level = 4,
     .logTag = "dressup",
     .homePointer = 2,
     .homeEndsTouch = true,
     .nextLevel = 4,
     .buttons = {.home = {930, 100},
                 .sound = {930, 160},
                 .next = {930, 280},
                 .camera = {930, 220},
                 .cameraScale = 1.0f},
     .entry = ScenePromotion::BaseEntry::BeforeExitDialog,
     .lastLevel = true},
}};

inline const PlayLevelRow& playLevelRow(int level) {
    return kPlayLevels[size_t(level - 1)];
}

}  // namespace game
