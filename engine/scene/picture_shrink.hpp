#pragma once

struct SDL_Surface;

namespace eng {

struct PixelSize {
    int width = 0;
    int height = 0;
    bool operator==(const PixelSize&) const = default;
};

// The size a picture of width by height pixels takes to fit a box of boxWidth by boxHeight,
// its proportions kept: shrunk when larger, never enlarged, at least one pixel a side.
PixelSize fittedSize(int width, int height, float boxWidth, float boxHeight);

// An RGBA32 copy of the RGBA32 surface shrunk to width by height (no larger than the source),
// each pixel the average of the source pixels its area covers, weighted by their opacity so that
// see-through pixels lend no colour to the edges beside them. Null when out of memory.
SDL_Surface* shrinkPicture(const SDL_Surface* source, int width, int height);

}  // namespace eng
