#pragma once

#include <cstdint>

#include "engine/base/color.hpp"

struct SDL_PixelFormat;
struct SDL_Surface;

namespace eng {

// An upright picture at its own size drawn straight onto a surface in memory, for the software
// renderer: the pixels SDL_BlitSurface gives on x86 for the same blend (copied, or blended by the
// source's alpha), on every processor (SDL's arm64 build rounds otherwise), at less of the cost.
// SDL blends one pixel at a time with a branch on each, and copies rows with stores that go around
// the cache, so the pictures blended over a background just copied read it back from memory. Here
// rows are copied through the cache and blended four pixels at a time (SSE2, NEON), with SDL's x86
// arithmetic. Tinted, faded and added pictures take SDL's arithmetic for those (the same on every
// processor: SDL has no vector code for them, and blends them one pixel at a time through its
// generic blitter, some thirty times slower than an upright blend): every division by 255
// rounded down, the colour times the tint and the alpha times the fade, the colour then weighted
// by that alpha and laid over what is there (beneath weighted by what the alpha leaves, the alpha
// byte the same way) or added to it (the alpha byte kept). A target without alpha has its top
// byte cleared, as SDL's blitters leave it.
struct StraightBlit {
    const SDL_Surface* source = nullptr;
    int srcX = 0, srcY = 0, w = 0, h = 0;  // the part shown, drawn at its own size
    int dstX = 0, dstY = 0;                // where its top-left corner lands
    // Copied as it is, replacing what lies beneath (an opaque picture); else blended by its alpha.
    // A tinted one is copied through its tint.
    bool overwrite = false;
    Color4B color{255, 255, 255, 255};  // tint and opacity
    bool additive = false;              // added to what lies beneath (never with overwrite)
};

// Draws into the target's pixels within the clip (x, y, w, h). False when the layouts are not
// ones it handles (then nothing is drawn): a copy needs the target's own layout, a blend a
// source with alpha in its top byte and the target's colour channels in the same places. A
// tinted or added picture may have no alpha; one without alpha only faded is left to SDL, which
// blends those with per-picture blitters of another rounding.
bool blitStraight(SDL_Surface* target, int clipX, int clipY, int clipW, int clipH,
                  const StraightBlit& blit);

// How blitStraight draws each row of a picture, worked out once, for a drawer that makes the
// source's rows on the way (a stretch): drawn through drawStraightRow, they come out as
// blitStraight draws them from a picture holding those rows.
struct StraightRowLook {
    enum class Mode { copy, blend, modulate };
    Mode mode = Mode::blend;
    uint8_t mul[4] = {255, 255, 255, 255};  // each byte's multiplier: the tint, the fade on alpha
    bool tinted = false;                    // any multiplier below 255
    bool additive = false;
    bool overwrite = false;   // copied through the tint
    bool targetAlpha = true;  // else the top byte is cleared
    uint32_t opaqueBits = 0;  // a source without alpha is solid
};
// False, as blitStraight is, for layouts it does not handle (source: the rows' layout).
bool prepareStraightRows(const SDL_PixelFormat* target, const SDL_PixelFormat* source,
                         const StraightBlit& blit, StraightRowLook& look);
void drawStraightRow(uint32_t* out, const uint32_t* in, int count, const StraightRowLook& look);

}  // namespace eng
