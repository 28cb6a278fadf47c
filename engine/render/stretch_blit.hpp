#pragma once

#include "engine/base/color.hpp"

struct SDL_Surface;

namespace eng {

// A picture stretched (bilinear) and drawn in one step, for the software renderer: the pixels
// SDL_SoftStretchLinear makes of the part at w by h (SDL's x86 and arm64 paths, which compute the
// same integers: each channel of the four source pixels around a target pixel weighted by sevenths
// of a pixel's fraction across and down, summed, then shifted down fourteen bits), flipped as
// asked, then drawn as blitStraight draws a picture at its own size. SDL stretches into a picture
// of its own, one pixel at a time, and that picture is read back to be blended; here each row of
// the clip is worked out four pixels at a time into a row that stays in the cache and is blended at
// once, and only the rows and columns the clip shows are worked out.
struct StretchBlit {
    const SDL_Surface* source = nullptr;         // 32-bit
    int srcX = 0, srcY = 0, srcW = 0, srcH = 0;  // the part stretched
    int dstX = 0, dstY = 0, w = 0, h = 0;        // where, and at which size, it lands
    bool flipX = false, flipY = false;           // the stretched picture mirrored
    bool overwrite = false;                      // as StraightBlit's
    Color4B color{255, 255, 255, 255};
    bool additive = false;
};

// Draws into the target's pixels within the clip (x, y, w, h). False, drawing nothing, when the
// layouts are not ones blitStraight handles or the part is not within the picture.
bool blitStretched(SDL_Surface* target, int clipX, int clipY, int clipW, int clipH,
                   const StretchBlit& blit);

// The part of the picture stretched to the whole of into (of the same layout), flipped as asked:
// SDL_SoftStretchLinear's pixels, for the renderer's kept copies. False when it cannot.
bool stretchLinear(const SDL_Surface* source, int srcX, int srcY, int srcW, int srcH,
                   SDL_Surface* into, bool flipX, bool flipY);

}  // namespace eng
