#pragma once

#include <SDL.h>

#include <cstdint>

#include "engine/render/renderer.hpp"

namespace testing_support {

// What the renderer's target holds, read through SDL rather than through the renderer: the
// frame as it was drawn, alpha and all, to hold the pictures made of it against.
inline eng::SurfacePtr drawnFrame(eng::Renderer& renderer) {
    const int w = renderer.outputWidth(), h = renderer.outputHeight();
    eng::SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32));
    if (out && SDL_RenderReadPixels(renderer.sdlRenderer(), nullptr, SDL_PIXELFORMAT_RGBA32,
                                    out->pixels, out->pitch) != 0) {
        out.reset();
    }
    return out;
}

// How a picture of the screen, RGBA bytes row after row, stands against the drawn frame.
struct PictureAgainstFrame {
    long pixels = 0;
    long drawnSeeThrough = 0;  // pixels of the drawn frame whose alpha is below 255
    long seeThrough = 0;       // the same in the picture
    long otherColour = 0;      // pixels whose red, green or blue differ from the drawn frame's
};

inline PictureAgainstFrame comparePicture(const uint8_t* rgba, int pitch, int w, int h,
                                          const SDL_Surface& drawn) {
    PictureAgainstFrame c;
    if (w != drawn.w || h != drawn.h) return c;
    for (int y = 0; y < h; ++y) {
        const uint8_t* p = rgba + long(y) * pitch;
        const uint8_t* d = static_cast<const uint8_t*>(drawn.pixels) + long(y) * drawn.pitch;
        for (int x = 0; x < w; ++x, p += 4, d += 4) {
            ++c.pixels;
            c.drawnSeeThrough += d[3] != 255;
            c.seeThrough += p[3] != 255;
            c.otherColour += p[0] != d[0] || p[1] != d[1] || p[2] != d[2];
        }
    }
    return c;
}

}  // namespace testing_support
