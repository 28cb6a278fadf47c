// Where a quad lands: an upright picture's size in pixels comes from its scale alone, so a
// picture at a steady scale covers as many pixels wherever it stands (and finds its copy there).
#include "engine/render/quad_placement.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/draw_list.hpp"

namespace eng {
namespace {

// A plain quad of one by one design unit, scaled and moved; the target is 960 by 640 pixels and
// the design the same size, so design units are pixels (y up).
QuadPlacement placedAt(float scaleX, float scaleY, float x, float y) {
    DrawQuad q;
    q.local = Rect{0, 0, 1, 1};
    q.toWorld = {scaleX, 0, 0, scaleY, x, y};
    q.color = {255, 255, 255, 255};
    return placeQuad(q, {1, 1}, 640, 960, 640);
}

TEST(QuadPlacementTest, AnUprightSizeComesFromTheScaleAloneWhereverItStands) {
    // Just below 94.5 and 31.5 pixels: 94 by 31. Where the corners' floats round their difference
    // up to 94.5 (a corner at 722.75 puts the far edge at exactly 817.25), the size must not grow.
    const float width = std::nextafter(94.5f, 0.0f), height = std::nextafter(31.5f, 0.0f);
    struct Case {
        float x, y;
    };
    const Case cases[] = {
        {0.0f, 0.0f}, {722.75f, 108.5f}, {722.75f, 44.5f}, {100.25f, 300.0f}, {-20.75f, 600.5f}};
    for (const Case& c : cases) {
        const QuadPlacement p = placedAt(width, height, c.x, c.y);
        ASSERT_TRUE(p.visible) << c.x << ", " << c.y;
        EXPECT_EQ(p.bounds.w, 94) << "at " << c.x << ", " << c.y;
        EXPECT_EQ(p.bounds.h, 31) << "at " << c.x << ", " << c.y;
    }
}

TEST(QuadPlacementTest, AMirroredUprightQuadKeepsItsSizeAndIsFlipped) {
    const QuadPlacement p = placedAt(-std::nextafter(94.5f, 0.0f), 20.0f, 817.25f, 100.0f);
    ASSERT_TRUE(p.visible);
    EXPECT_TRUE(p.flipX);
    EXPECT_EQ(p.bounds.w, 94);
    EXPECT_EQ(p.bounds.h, 20);
}

}  // namespace
}  // namespace eng
