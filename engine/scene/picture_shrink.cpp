/*
 * Works out the size at which a picture fits a box, and resamples RGBA pixels down to a given
 * size. The resampling reads the source once, top to bottom, adding each row into per-column
 * totals that are turned into pixels and cleared for every output row.
 */
#include "engine/scene/picture_shrink.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace eng {

// A side that rounds to nothing is raised to 1: 1000x3 in a 100x100 box scales by 0.1 to 100x1. A
// picture without area gives 0x0.
PixelSize fittedSize(int width, int height, float boxWidth, float boxHeight) {
    if (width <= 0 || height <= 0) return {};
    const double scale = std::min({1.0, double(boxWidth) / width, double(boxHeight) / height});
    return {std::max(1, int(std::lround(width * scale))),
            std::max(1, int(std::lround(height * scale)))};
}

SDL_Surface* shrinkPicture(const SDL_Surface* source, int width, int height) {
    const int sw = source->w, sh = source->h;
    width = std::clamp(width, 1, sw);
    height = std::clamp(height, 1, sh);
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!out) return nullptr;
    // Each source column and row falls in one output column and row: the box each output pixel
    // averages. Sums of colour times opacity, and of opacity, for one output row at a time.
    std::vector<int> column(static_cast<size_t>(sw));
    // Five columns shrunk to two map to 0, 0, 0, 1, 1.
    for (int x = 0; x < sw; ++x) column[size_t(x)] = int(int64_t(x) * width / sw);
    std::vector<uint64_t> sums(size_t(width) * 4);
    std::vector<uint64_t> counts(static_cast<size_t>(width));
    const auto* base = static_cast<const uint8_t*>(source->pixels);
    int y = 0;
    for (int oy = 0; oy < height; ++oy) {
        std::fill(sums.begin(), sums.end(), 0);
        std::fill(counts.begin(), counts.end(), 0);
        // y carries on from the previous band, and the last yEnd equals sh, so no source row is
        // missed or counted twice.
        const int yEnd = int(int64_t(oy + 1) * sh / height);
        for (; y < yEnd; ++y) {
            const uint8_t* p = base + int64_t(y) * source->pitch;
            for (int x = 0; x < sw; ++x, p += 4) {
                uint64_t* s = &sums[size_t(column[size_t(x)]) * 4];
                const uint64_t a = p[3];
                s[0] += p[0] * a;
                s[1] += p[1] * a;
                s[2] += p[2] * a;
                s[3] += a;
                ++counts[size_t(column[size_t(x)])];
            }
        }
        auto* o = static_cast<uint8_t*>(out->pixels) + int64_t(oy) * out->pitch;
        for (int ox = 0; ox < width; ++ox, o += 4) {
            const uint64_t* s = &sums[size_t(ox) * 4];
            const uint64_t n = std::max<uint64_t>(counts[size_t(ox)], 1);
            // Wholly transparent boxes would divide by zero below.
            if (s[3] == 0) {
                o[0] = o[1] = o[2] = o[3] = 0;
                continue;
            }
            // Opaque red beside a clear pixel stays 255 red, with alpha (255 + 1) / 2 = 128.
            for (int c = 0; c < 3; ++c) o[c] = uint8_t((s[c] + s[3] / 2) / s[3]);
            o[3] = uint8_t((s[3] + n / 2) / n);
        }
    }
    return out;
}

}  // namespace eng
