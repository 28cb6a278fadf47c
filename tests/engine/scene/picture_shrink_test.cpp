// Pictures from outside are shrunk to the size they are shown at: each pixel the average of the
// area it stands for, see-through pixels lending no colour.
#include "engine/scene/picture_shrink.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace eng {
namespace {

using Pixels = std::vector<uint32_t>;  // 0xRRGGBBAA, rows one after another

SDL_Surface* surfaceOf(int w, int h, const Pixels& pixels) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            auto* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
            const uint32_t v = pixels[size_t(y * w + x)];
            p[0] = uint8_t(v >> 24), p[1] = uint8_t(v >> 16), p[2] = uint8_t(v >> 8);
            p[3] = uint8_t(v);
        }
    return s;
}

Pixels pixelsOf(const SDL_Surface* s) {
    Pixels out;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            const auto* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
            out.push_back(uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]);
        }
    return out;
}

struct ShrinkCase {
    const char* name;
    int w, h;
    Pixels source;
    int toW, toH;
    int shrunkW, shrunkH;
    Pixels expected;
};

class ShrinkPictureTest : public ::testing::TestWithParam<ShrinkCase> {};

TEST_P(ShrinkPictureTest, AveragesTheAreaEachPixelStandsFor) {
    const ShrinkCase& c = GetParam();
    SDL_Surface* source = surfaceOf(c.w, c.h, c.source);
    SDL_Surface* shrunk = shrinkPicture(source, c.toW, c.toH);
    ASSERT_TRUE(shrunk);
    EXPECT_EQ(shrunk->w, c.shrunkW);
    EXPECT_EQ(shrunk->h, c.shrunkH);
    EXPECT_EQ(pixelsOf(shrunk), c.expected);
    SDL_FreeSurface(shrunk);
    SDL_FreeSurface(source);
}

// Source size and pixels, the size asked for, the size made and its pixels.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShrinkPictureTest,
    ::testing::Values(
        // clang-format off
        ShrinkCase{"HalfEachWay", 4, 2,
                   {0xff0000ff, 0x0000ffff, 0x00ff00ff, 0x00ff00ff,
                    0xff0000ff, 0x0000ffff, 0x00ff00ff, 0x00ff00ff},
                   2, 1, 2, 1, {0x800080ff, 0x00ff00ff}},
        ShrinkCase{"SeeThroughLendsNoColour", 2, 1, {0xff000000, 0x00ff00ff},
                   1, 1, 1, 1, {0x00ff0080}},
        ShrinkCase{"AllSeeThrough", 2, 1, {0xff000000, 0x00ff0000}, 1, 1, 1, 1, {0x00000000}},
        // Three columns into two: the first takes two, the second one.
        ShrinkCase{"UnevenBoxes", 3, 1, {0x000000ff, 0xc8c8c8ff, 0xffffffff},
                   2, 1, 2, 1, {0x646464ff, 0xffffffff}},
        ShrinkCase{"NeverEnlarged", 1, 1, {0x102030ff}, 4, 4, 1, 1, {0x102030ff}}),
    // clang-format on
    [](const auto& info) { return std::string(info.param.name); });

TEST(FittedSizeTest, KeepsProportionsShrinksOnlyAndKeepsAPixel) {
    EXPECT_EQ(fittedSize(4096, 4096, 200, 150), (PixelSize{150, 150}));
    EXPECT_EQ(fittedSize(3000, 2000, 200, 150), (PixelSize{200, 133}));
    EXPECT_EQ(fittedSize(3000, 2000, 720, 440), (PixelSize{660, 440}));
    EXPECT_EQ(fittedSize(180, 120, 200, 150), (PixelSize{180, 120}));
    EXPECT_EQ(fittedSize(4096, 1, 200, 150), (PixelSize{200, 1}));
    EXPECT_EQ(fittedSize(0, 10, 200, 150), (PixelSize{0, 0}));
}

}  // namespace
}  // namespace eng
