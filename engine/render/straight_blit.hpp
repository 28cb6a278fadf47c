#pragma once

struct SDL_Surface;

namespace eng {

// An upright picture at its own size drawn straight onto a surface in memory, for the software
// renderer: the pixels SDL_BlitSurface gives on x86 for the same blend (copied, or blended by the
// source's alpha), on every processor (SDL's arm64 build rounds otherwise), at less of the cost.
// SDL blends one pixel at a time with a branch on each, and copies rows with stores that go around
// the cache, so the pictures blended over a background just copied read it back from memory. Here
// rows are copied through the cache and blended four pixels at a time (SSE2, NEON), with SDL's x86
// arithmetic.
struct StraightBlit {
    const SDL_Surface* source = nullptr;
    int srcX = 0, srcY = 0, w = 0, h = 0;  // the part shown, drawn at its own size
    int dstX = 0, dstY = 0;                // where its top-left corner lands
    // Copied as it is, replacing what lies beneath (an opaque picture); else blended by its alpha.
    bool overwrite = false;
};

// Draws into the target's pixels within the clip (x, y, w, h). False when the layouts are not
// ones it handles (then nothing is drawn): a copy needs the target's own layout, a blend a
// source with alpha in its top byte and the target's colour channels in the same places.
bool blitStraight(SDL_Surface* target, int clipX, int clipY, int clipW, int clipH,
                  const StraightBlit& blit);

}  // namespace eng
