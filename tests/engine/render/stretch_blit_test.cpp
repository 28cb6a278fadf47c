// Pictures drawn at another size and not kept as copies are stretched and drawn in one step:
// SDL_SoftStretchLinear's pixels (the bilinear stretch of SDL's x86 and arm64 builds), flipped
// as asked, blended as blitStraight blends a picture at its own size, only inside the clip.
// Checked against SDL's stretch into a picture of its own, then blitStraight of that picture.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include "engine/render/straight_blit.hpp"
#include "engine/render/stretch_blit.hpp"

namespace eng {
namespace {

struct Surface {
    SDL_Surface* s;
    Surface(int w, int h, Uint32 format = SDL_PIXELFORMAT_RGBA32)
        : s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format)) {}
    ~Surface() { SDL_FreeSurface(s); }
    Uint32& at(int x, int y) { return static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x]; }
    bool operator==(const Surface& o) const {
        for (int y = 0; y < s->h; ++y) {
            const auto* a = static_cast<const char*>(s->pixels) + y * s->pitch;
            const auto* b = static_cast<const char*>(o.s->pixels) + y * o.s->pitch;
            if (std::memcmp(a, b, size_t(s->w) * 4) != 0) return false;
        }
        return true;
    }
};

// Random pixels in clear, solid and soft runs, with a clear border as pictures have, and clear
// pixels whose colour bytes are not zero (they still weigh in beside a shown one).
void scramble(Surface& p, std::mt19937& rng) {
    for (int y = 0; y < p.s->h; ++y) {
        for (int x = 0; x < p.s->w; ++x) {
            Uint32 v = rng();
            const bool border = x < 3 || y < 2 || x >= p.s->w - 4 || y >= p.s->h - 3;
            switch (border ? 0 : (x / 5 + y / 3) % 4) {
                case 0:
                    v &= 0x00ffffffu;
                    break;
                case 1:
                    v |= 0xff000000u;
                    break;
                default:
                    break;
            }
            p.at(x, y) = v;
        }
    }
}

void flip(SDL_Surface* s, bool flipX, bool flipY) {
    auto* base = static_cast<uint8_t*>(s->pixels);
    for (int y = 0; flipX && y < s->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(base + y * s->pitch);
        std::reverse(row, row + s->w);
    }
    for (int y = 0; flipY && y < s->h / 2; ++y)
        std::swap_ranges(base + y * s->pitch, base + (y + 1) * s->pitch,
                         base + (s->h - 1 - y) * s->pitch);
}

// Two pixels across, one clear black and one solid white, stretched to four: the edge pixels
// take one each, the middle two a quarter and three quarters of the white, rounded down
// (32 / 128 and 96 / 128 of 255).
TEST(StretchBlit, WeighsNeighboursAsSdlDoes) {
    Surface source(2, 1), into(4, 1);
    source.at(0, 0) = 0x00000000u;
    source.at(1, 0) = 0xffffffffu;
    ASSERT_TRUE(stretchLinear(source.s, 0, 0, 2, 1, into.s, false, false));
    EXPECT_EQ(into.at(0, 0), 0x00000000u);
    EXPECT_EQ(into.at(1, 0), 0x3f3f3f3fu);
    EXPECT_EQ(into.at(2, 0), 0xbfbfbfbfu);
    EXPECT_EQ(into.at(3, 0), 0xffffffffu);
    ASSERT_TRUE(stretchLinear(source.s, 0, 0, 2, 1, into.s, true, false));
    EXPECT_EQ(into.at(0, 0), 0xffffffffu);
    EXPECT_EQ(into.at(1, 0), 0xbfbfbfbfu);
}

struct SizeCase {
    int srcW, srcH, w, h;
};
// Larger and smaller, one pixel wide or high, the same size, and the care level's creature
// swaying through a size near its own.
const SizeCase kSizes[] = {{2, 2, 7, 5},         {64, 64, 80, 80}, {80, 80, 61, 59},
                           {1, 9, 5, 12},        {9, 1, 12, 3},    {1, 1, 4, 4},
                           {33, 17, 33, 17},     {37, 23, 3, 2},   {340, 470, 345, 463},
                           {340, 470, 349, 458}, {20, 30, 120, 7}, {5, 40, 13, 200}};

// The whole of a part of the picture, against SDL_SoftStretchLinear.
TEST(StretchBlit, StretchesAsSdlDoes) {
    std::mt19937 rng(11);
    for (const SizeCase& c : kSizes) {
        Surface source(c.srcW + 5, c.srcH + 3);
        scramble(source, rng);
        const SDL_Rect part{3, 1, c.srcW, c.srcH};
        for (int flips = 0; flips < 4; ++flips) {
            Surface expected(c.w, c.h), got(c.w, c.h);
            SDL_Rect from = part;
            ASSERT_EQ(SDL_SoftStretchLinear(source.s, &from, expected.s, nullptr), 0);
            flip(expected.s, flips & 1, flips & 2);
            ASSERT_TRUE(stretchLinear(source.s, part.x, part.y, part.w, part.h, got.s, flips & 1,
                                      flips & 2));
            EXPECT_TRUE(got == expected)
                << c.srcW << "x" << c.srcH << " to " << c.w << "x" << c.h << " flips " << flips;
        }
    }
}

struct LookCase {
    const char* name;
    Color4B color;
    bool additive, overwrite;
    Uint32 source, target;
};
const LookCase kLooks[] = {
    {"blended", {255, 255, 255, 255}, false, false, SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_RGBA32},
    {"faded", {255, 255, 255, 97}, false, false, SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_RGBA32},
    {"tinted", {200, 90, 255, 180}, false, false, SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_RGBA32},
    {"added", {255, 255, 255, 255}, true, false, SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_RGBA32},
    {"copied", {255, 255, 255, 255}, false, true, SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_RGBA32},
    {"on a window",
     {255, 255, 255, 255},
     false,
     false,
     SDL_PIXELFORMAT_ARGB8888,
     SDL_PIXELFORMAT_RGB888},
    {"tinted on a window",
     {120, 255, 60, 255},
     false,
     false,
     SDL_PIXELFORMAT_ARGB8888,
     SDL_PIXELFORMAT_RGB888},
};

struct ClipCase {
    int dstX, dstY, clipX, clipY, clipW, clipH;
};
// Whole, cut by the clip on each side, hanging off the target, and outside the clip.
const ClipCase kClips[] = {{10, 8, 0, 0, 200, 160},  {10, 8, 17, 12, 9, 30},
                           {-6, -4, 0, 0, 200, 160}, {150, 120, 0, 0, 200, 160},
                           {10, 8, 3, 40, 190, 7},   {10, 8, 120, 150, 50, 10}};

// Stretched and drawn at once, against SDL's stretch into a picture and blitStraight of it.
TEST(StretchBlit, DrawsWhatAStretchedPictureDrawsWithinTheClip) {
    std::mt19937 rng(5);
    for (const LookCase& look : kLooks) {
        for (const SizeCase& c : kSizes) {
            if (c.w > 150 || c.srcW > 150) continue;  // the creature is covered above
            Surface source(c.srcW + 2, c.srcH + 2, look.source);
            scramble(source, rng);
            Surface stretched(c.w, c.h, look.source);
            for (const ClipCase& clip : kClips) {
                const bool flipX = rng() & 1, flipY = rng() & 1;
                SDL_Rect part{1, 2, c.srcW, c.srcH};
                if (part.y + part.h > source.s->h) part.y = 0;
                ASSERT_EQ(SDL_SoftStretchLinear(source.s, &part, stretched.s, nullptr), 0);
                flip(stretched.s, flipX, flipY);
                Surface expected(200, 160, look.target), got(200, 160, look.target);
                scramble(expected, rng);
                std::memcpy(got.s->pixels, expected.s->pixels, size_t(got.s->pitch) * 160);
                StraightBlit straight;
                straight.source = stretched.s;
                straight.w = c.w, straight.h = c.h;
                straight.dstX = clip.dstX, straight.dstY = clip.dstY;
                straight.color = look.color;
                straight.additive = look.additive;
                straight.overwrite = look.overwrite;
                const bool drew = blitStraight(expected.s, clip.clipX, clip.clipY, clip.clipW,
                                               clip.clipH, straight);
                StretchBlit blit;
                blit.source = source.s;
                blit.srcX = part.x, blit.srcY = part.y, blit.srcW = part.w, blit.srcH = part.h;
                blit.dstX = clip.dstX, blit.dstY = clip.dstY, blit.w = c.w, blit.h = c.h;
                blit.flipX = flipX, blit.flipY = flipY;
                blit.color = look.color;
                blit.additive = look.additive;
                blit.overwrite = look.overwrite;
                EXPECT_EQ(
                    blitStretched(got.s, clip.clipX, clip.clipY, clip.clipW, clip.clipH, blit),
                    drew)
                    << look.name;
                EXPECT_TRUE(got == expected)
                    << look.name << ", " << c.srcW << "x" << c.srcH << " to " << c.w << "x" << c.h
                    << " at " << clip.dstX << "," << clip.dstY << " clip " << clip.clipX << ","
                    << clip.clipY << " " << clip.clipW << "x" << clip.clipH << " flips " << flipX
                    << flipY;
            }
        }
    }
}

// A part reaching out of the picture, or a size of nothing, draws nothing and says so.
TEST(StretchBlit, RefusesAPartOutsideThePicture) {
    Surface source(10, 10), target(20, 20);
    StretchBlit blit;
    blit.source = source.s;
    blit.srcX = 4, blit.srcY = 0, blit.srcW = 7, blit.srcH = 10, blit.w = 12, blit.h = 12;
    EXPECT_FALSE(blitStretched(target.s, 0, 0, 20, 20, blit));
    blit.srcW = 6, blit.w = 0;
    EXPECT_FALSE(blitStretched(target.s, 0, 0, 20, 20, blit));
}

}  // namespace
}  // namespace eng
