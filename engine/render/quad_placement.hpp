#pragma once

#include "engine/base/geometry.hpp"
#include "engine/scene/draw_list.hpp"

namespace eng {

// Where one quad of a draw list lands on a target of outW by outH pixels, and which part of its
// picture it shows, worked out once so that deciding what to draw and drawing agree.
struct QuadPlacement {
    struct Pixels {
        int x = 0, y = 0, w = 0, h = 0;
    };
    // False for a quad that shows nothing: transparent, empty, off the target, or showing an
    // empty part of its picture.
    bool visible = false;
    bool axisAligned = false;
    // Bounds in whole pixels. The size comes from the scale alone and only the corner from the
    // position, so a picture at a steady scale covers the same number of pixels wherever it
    // stands.
    Pixels bounds;
    // The part of the picture shown, in its pixels (the whole picture for a plain quad).
    Pixels source;
    // The picture's top-left corner and its right and down edges, in pixels (y down).
    Vec2 corner, right, down;
    bool flipX = false, flipY = false;

    bool coversTarget(int outW, int outH) const {
        return bounds.x <= 0 && bounds.y <= 0 && bounds.x + bounds.w >= outW &&
               bounds.y + bounds.h >= outH;
    }
};

// pixelScale maps design units onto target pixels; designHeight flips y (world y is up).
QuadPlacement placeQuad(const DrawQuad& q, Vec2 pixelScale, float designHeight, int outW, int outH);

}  // namespace eng
