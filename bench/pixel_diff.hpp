#pragma once

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace bench {

// How far apart two RGBA32 pictures of one size are, in what a screen shows: red, green and
// blue (the alpha left in an offscreen target is never seen).
struct PixelDiff {
    long differing = 0;  // pixels with any colour channel apart
    int maxChannel = 0;  // the largest difference of one channel
    bool sizesDiffer = false;
};

// Whether every pixel of an RGBA32 picture is solid: such a picture is copied, not blended.
inline bool fullyOpaque(const SDL_Surface* s) {
    for (int y = 0; y < s->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x) {
            if (row[x * 4 + 3] != 255) return false;
        }
    }
    return true;
}

inline PixelDiff comparePixels(const SDL_Surface* a, const SDL_Surface* b) {
    PixelDiff d;
    if (!a || !b || a->w != b->w || a->h != b->h) {
        d.sizesDiffer = true;
        return d;
    }
    for (int y = 0; y < a->h; ++y) {
        const auto* ra = static_cast<const uint8_t*>(a->pixels) + y * a->pitch;
        const auto* rb = static_cast<const uint8_t*>(b->pixels) + y * b->pitch;
        for (int x = 0; x < a->w * 4; x += 4) {
            int worst = 0;
            for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(ra[x + c] - rb[x + c]));
            if (worst > 0) ++d.differing;
            d.maxChannel = std::max(d.maxChannel, worst);
        }
    }
    return d;
}

// The first picture dimmed to a quarter, with every pixel where the two differ painted red: where
// to look. Null when the sizes differ.
inline SDL_Surface* differenceMap(const SDL_Surface* a, const SDL_Surface* b) {
    if (!a || !b || a->w != b->w || a->h != b->h) return nullptr;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, a->w, a->h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!out) return nullptr;
    for (int y = 0; y < a->h; ++y) {
        const auto* ra = static_cast<const uint8_t*>(a->pixels) + y * a->pitch;
        const auto* rb = static_cast<const uint8_t*>(b->pixels) + y * b->pitch;
        auto* ro = static_cast<uint8_t*>(out->pixels) + y * out->pitch;
        for (int x = 0; x < a->w * 4; x += 4) {
            const bool differ = ra[x] != rb[x] || ra[x + 1] != rb[x + 1] || ra[x + 2] != rb[x + 2];
            for (int c = 0; c < 3; ++c) ro[x + c] = differ ? (c == 0 ? 255 : 0) : ra[x + c] / 4;
            ro[x + 3] = 255;
        }
    }
    return out;
}

}  // namespace bench
