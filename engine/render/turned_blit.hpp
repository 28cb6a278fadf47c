#pragma once

#include "engine/base/color.hpp"
#include "engine/base/geometry.hpp"

struct SDL_Surface;

namespace eng {

// A turned (rotated, sheared or mirrored) picture drawn straight onto a surface in memory, for
// the software renderer. SDL's own turned copy first builds a rotated picture of the whole
// bounds in a new surface on every call and then blends that; a swaying title or a spinning sun
// cost more than the rest of an idle menu. Here each target pixel inside the clip is mapped back
// to its nearest source pixel and blended in place, row span by row span.
struct TurnedBlit {
    const SDL_Surface* source = nullptr;         // 32-bit, with or without alpha
    int srcX = 0, srcY = 0, srcW = 0, srcH = 0;  // the part of it shown
    // Where the part's top-left corner and its right and down edges land, in target pixels.
    Vec2 corner, right, down;
    Color4B color{255, 255, 255, 255};  // tint and opacity
    bool additive = false;
};

// Draws into the target's pixels within the clip (x, y, w, h). The target is 32-bit. False when
// the formats are not ones it handles (then nothing is drawn).
bool blitTurned(SDL_Surface* target, int clipX, int clipY, int clipW, int clipH,
                const TurnedBlit& blit);

}  // namespace eng
