// Turned pictures are drawn straight into the target's pixels: each target pixel takes the
// nearest source pixel beneath it, tinted, faded or added as the quad asks, only inside the clip,
// and nothing at all for a picture seen edge on.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>

#include "engine/render/renderer.hpp"
#include "engine/render/turned_blit.hpp"

namespace eng {
namespace {

SDL_Surface* filled(int w, int h, Uint32 format, Color4B c) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
    return s;
}

Color4B at(SDL_Surface* s, int x, int y) {
    const Uint32 p = static_cast<const Uint32*>(s->pixels)[y * s->pitch / 4 + x];
    Color4B c;
    SDL_GetRGBA(p, s->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

// A 2 by 2 picture: red, green on top, blue, white below.
SDL_Surface* quadrants(Uint32 format) {
    SDL_Surface* s = filled(2, 2, format, {0, 0, 0, 255});
    auto* p = static_cast<Uint32*>(s->pixels);
    const int row = s->pitch / 4;
    p[0] = SDL_MapRGBA(s->format, 255, 0, 0, 255);
    p[1] = SDL_MapRGBA(s->format, 0, 255, 0, 255);
    p[row] = SDL_MapRGBA(s->format, 0, 0, 255, 255);
    p[row + 1] = SDL_MapRGBA(s->format, 255, 255, 255, 255);
    return s;
}

struct TurnCase {
    const char* name;
    Vec2 corner, right, down;
    Color4B topLeft, topRight, bottomLeft, bottomRight;  // of the 20 by 20 target square
};

constexpr Color4B kR{255, 0, 0, 255}, kG{0, 255, 0, 255}, kB{0, 0, 255, 255},
    kW{255, 255, 255, 255};

class TurnedBlitTurns : public ::testing::TestWithParam<TurnCase> {};

TEST_P(TurnedBlitTurns, EachQuadrantLandsWhereTheEdgesTakeIt) {
    const TurnCase& c = GetParam();
    for (Uint32 format : {SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_ARGB8888}) {
        SDL_Surface* source = quadrants(format);
        SDL_Surface* target = filled(20, 20, format, {0, 0, 0, 255});
        TurnedBlit b;
        b.source = source;
        b.srcW = b.srcH = 2;
        b.corner = c.corner, b.right = c.right, b.down = c.down;
        ASSERT_TRUE(blitTurned(target, 0, 0, 20, 20, b));
        EXPECT_EQ(at(target, 5, 5), c.topLeft) << c.name;
        EXPECT_EQ(at(target, 14, 5), c.topRight) << c.name;
        EXPECT_EQ(at(target, 5, 14), c.bottomLeft) << c.name;
        EXPECT_EQ(at(target, 14, 14), c.bottomRight) << c.name;
        SDL_FreeSurface(source);
        SDL_FreeSurface(target);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Turns, TurnedBlitTurns,
    ::testing::Values(TurnCase{"upright", {0, 0}, {20, 0}, {0, 20}, kR, kG, kB, kW},
                      TurnCase{"quarterTurnClockwise", {20, 0}, {0, 20}, {-20, 0}, kB, kR, kW, kG},
                      TurnCase{"halfTurn", {20, 20}, {-20, 0}, {0, -20}, kW, kB, kG, kR},
                      TurnCase{"mirrored", {20, 0}, {-20, 0}, {0, 20}, kG, kR, kW, kB},
                      TurnCase{"upsideDown", {0, 20}, {20, 0}, {0, -20}, kB, kW, kR, kG}),
    [](const ::testing::TestParamInfo<TurnCase>& info) { return std::string(info.param.name); });

// A half-seen picture over blue, tinted, faded and added, each to the pixel.
TEST(TurnedBlit, BlendsTintsFadesAndAdds) {
    struct Case {
        const char* name;
        Color4B source, tint;
        bool additive;
        Color4B expected;  // over opaque (0, 0, 200)
    };
    const Case cases[] = {
        {"opaque", {200, 100, 50, 255}, {255, 255, 255, 255}, false, {200, 100, 50, 255}},
        {"halfSeen", {200, 100, 50, 128}, {255, 255, 255, 255}, false, {100, 50, 124, 255}},
        {"tinted", {200, 100, 50, 255}, {128, 255, 0, 255}, false, {100, 100, 0, 255}},
        {"faded", {200, 100, 50, 255}, {255, 255, 255, 51}, false, {40, 20, 170, 255}},
        {"added", {200, 100, 50, 255}, {255, 255, 255, 255}, true, {200, 100, 250, 255}},
        {"addedAndSaturated",
         {200, 100, 100, 255},
         {255, 255, 255, 255},
         true,
         {200, 100, 255, 255}},
        {"clear", {200, 100, 50, 0}, {255, 255, 255, 255}, false, {0, 0, 200, 255}},
    };
    for (const Case& c : cases) {
        SDL_Surface* source = filled(4, 4, SDL_PIXELFORMAT_RGBA32, c.source);
        SDL_Surface* target = filled(8, 8, SDL_PIXELFORMAT_RGBA32, {0, 0, 200, 255});
        TurnedBlit b;
        b.source = source;
        b.srcW = b.srcH = 4;
        b.corner = {0, 0}, b.right = {8, 0}, b.down = {0, 8};
        b.color = c.tint;
        b.additive = c.additive;
        ASSERT_TRUE(blitTurned(target, 0, 0, 8, 8, b));
        const Color4B got = at(target, 3, 3);
        EXPECT_EQ(got, c.expected) << c.name << ": " << int(got.r) << " " << int(got.g) << " "
                                   << int(got.b) << " " << int(got.a);
        SDL_FreeSurface(source);
        SDL_FreeSurface(target);
    }
}

// A window's surface has no alpha and pictures come in its layout, opaque ones without alpha.
TEST(TurnedBlit, DrawsOnAWindowLayoutFromPicturesWithAndWithoutAlpha) {
    SDL_Surface* target = filled(10, 10, SDL_PIXELFORMAT_RGB888, {0, 0, 0, 255});
    SDL_Surface* seeThrough = filled(2, 2, SDL_PIXELFORMAT_ARGB8888, {255, 0, 0, 0});
    SDL_Surface* solid = filled(2, 2, SDL_PIXELFORMAT_RGB888, {0, 255, 0, 255});
    TurnedBlit b;
    b.srcW = b.srcH = 2;
    b.source = solid;
    b.corner = {0, 0}, b.right = {10, 0}, b.down = {0, 5};
    ASSERT_TRUE(blitTurned(target, 0, 0, 10, 10, b));
    b.source = seeThrough;  // fully transparent: leaves the green
    ASSERT_TRUE(blitTurned(target, 0, 0, 10, 10, b));
    EXPECT_EQ(at(target, 4, 2), (Color4B{0, 255, 0, 255}));
    EXPECT_EQ(at(target, 4, 7), (Color4B{0, 0, 0, 255}));
    SDL_FreeSurface(target);
    SDL_FreeSurface(seeThrough);
    SDL_FreeSurface(solid);
}

TEST(TurnedBlit, KeepsToTheClipAndDrawsNothingForAPictureSeenEdgeOn) {
    SDL_Surface* source = filled(4, 4, SDL_PIXELFORMAT_RGBA32, {255, 255, 255, 255});
    SDL_Surface* target = filled(16, 16, SDL_PIXELFORMAT_RGBA32, {0, 0, 0, 255});
    TurnedBlit b;
    b.source = source;
    b.srcW = b.srcH = 4;
    // An eighth of a turn about the centre, over the whole target, clipped to its left half.
    const float a = float(M_PI) / 4;
    b.right = {16 * std::cos(a), 16 * std::sin(a)};
    b.down = {-16 * std::sin(a), 16 * std::cos(a)};
    b.corner = Vec2{8, 8} - b.right * 0.5f - b.down * 0.5f;
    ASSERT_TRUE(blitTurned(target, 0, 0, 8, 16, b));
    EXPECT_EQ(at(target, 6, 8).r, 255);
    EXPECT_EQ(at(target, 9, 8).r, 0);  // right of the clip
    EXPECT_EQ(at(target, 0, 0).r, 0);  // a corner the turned square leaves uncovered
    // Edge on, a sliver, and far off the target: nothing drawn, nothing out of range.
    struct Odd {
        Vec2 corner, right, down;
    };
    for (const Odd& odd : {Odd{{5, 5}, {16, 0}, {32, 0}}, Odd{{12, 8}, {1e-4f, 0}, {0, 1e-4f}},
                           Odd{{1e9f, 1e9f}, {1e3f, 0}, {0, 1e3f}}}) {
        b.corner = odd.corner, b.right = odd.right, b.down = odd.down;
        ASSERT_TRUE(blitTurned(target, 8, 0, 8, 16, b));
    }
    EXPECT_EQ(at(target, 12, 8).r, 0);
    SDL_FreeSurface(source);
    SDL_FreeSurface(target);
}

// A quad flung billions of pixels away, or covering the target from billions of pixels around
// it, draws only what lies inside the clip, and whatever no quad can be, nothing.
TEST(TurnedBlit, QuadsFarBeyondWhatAnIntHoldsKeepToTheClip) {
    struct Far {
        const char* name;
        Vec2 corner, right, down;
        int litInClip;  // of its 8 by 8 pixels
    };
    const float nan = std::nanf(""), inf = INFINITY;
    const Far cases[] = {
        {"farRightBelow", {1e10f, 1e10f}, {1e3f, 0}, {0, 1e3f}, 0},
        {"farLeftAbove", {-1e10f, -1e10f}, {1e3f, 0}, {0, 1e3f}, 0},
        {"farLeftInRow", {-3e9f, 6}, {1e3f, 0}, {0, 4}, 0},
        {"coveringFromAfar", {-1e10f, -1e10f}, {2e10f, 0}, {0, 2e10f}, 64},
        {"coveringMirrored", {3e9f, 3e9f}, {-6e9f, 0}, {0, -6e9f}, 64},
        {"coveringTurned", {8, -3e9f}, {3e9f, 3e9f}, {-3e9f, 3e9f}, 64},
        {"cornerNotANumber", {nan, 8}, {8, 0}, {0, 8}, 0},
        {"edgesEndless", {0, 0}, {inf, 0}, {0, inf}, 0},
        {"edgesCancelling", {-inf, 0}, {inf, 0}, {0, 8}, 0},
    };
    SDL_Surface* source = filled(4, 4, SDL_PIXELFORMAT_RGBA32, {255, 255, 255, 255});
    for (const Far& c : cases) {
        SDL_Surface* target = filled(16, 16, SDL_PIXELFORMAT_RGBA32, {0, 0, 0, 255});
        TurnedBlit b;
        b.source = source;
        b.srcW = b.srcH = 4;
        b.corner = c.corner, b.right = c.right, b.down = c.down;
        ASSERT_TRUE(blitTurned(target, 4, 4, 8, 8, b)) << c.name;
        int inClip = 0, outside = 0;
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                if (at(target, x, y).r == 0) continue;
                (x >= 4 && x < 12 && y >= 4 && y < 12 ? inClip : outside) += 1;
            }
        }
        EXPECT_EQ(inClip, c.litInClip) << c.name;
        EXPECT_EQ(outside, 0) << c.name;
        SDL_FreeSurface(target);
    }
    SDL_FreeSurface(source);
}

// The plain blit's blend, one channel at a time: (source * alpha + beneath * (255 - alpha) + 128)
// >> 8, the alpha beneath grown by what covers it.
Uint32 roundedBlend(Uint32 s, Uint32 d) {
    const Uint32 a = s >> 24;
    if (a == 0) return d;
    if (a == 255) return s;
    Uint32 out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        out |= ((((s >> shift) & 255) * a + ((d >> shift) & 255) * (255 - a) + 128) >> 8) << shift;
    }
    return out | (a + (((d >> 24) * (256 - a)) >> 8)) << 24;
}

// A quarter turn of a 16 by 16 picture onto 16 by 16 pixels lands every source pixel whole on
// one target pixel, so each is known: every alpha once, over random pixels beneath, four at a
// time and, with the clip one short, one at a time at the end of each row.
TEST(TurnedBlit, AQuarterTurnBlendsEveryPixelByTheRoundedBlend) {
    struct Clip {
        int x, w;
    };
    for (const Clip clip : {Clip{0, 16}, Clip{1, 15}}) {
        std::mt19937 rng(11);
        SDL_Surface* source = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
        auto px = [](SDL_Surface* sf, int x, int y) -> Uint32& {
            return static_cast<Uint32*>(sf->pixels)[y * sf->pitch / 4 + x];
        };
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                px(source, x, y) = (rng() & 0x00ffffffu) | Uint32(y * 16 + x) << 24;
                px(target, x, y) = Uint32(rng());
            }
        }
        Uint32 expected[16][16];
        for (int y = 0; y < 16; ++y) {
            for (int x = 0; x < 16; ++x) {
                const bool inside = x >= clip.x && x < clip.x + clip.w;
                expected[y][x] = inside ? roundedBlend(px(source, y, 15 - x), px(target, x, y))
                                        : px(target, x, y);
            }
        }
        TurnedBlit b;
        b.source = source;
        b.srcW = b.srcH = 16;
        b.corner = {16, 0}, b.right = {0, 16}, b.down = {-16, 0};
        ASSERT_TRUE(blitTurned(target, clip.x, 0, clip.w, 16, b));
        int differing = 0;
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) differing += px(target, x, y) != expected[y][x];
        EXPECT_EQ(differing, 0) << "clip from " << clip.x;
        SDL_FreeSurface(source);
        SDL_FreeSurface(target);
    }
}

}  // namespace
}  // namespace eng
