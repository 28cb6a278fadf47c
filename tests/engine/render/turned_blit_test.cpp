// Turned pictures are drawn straight into the target's pixels: each target pixel takes the
// nearest source pixel beneath it, tinted, faded or added as the quad asks, only inside the clip,
// and nothing at all for a picture seen edge on.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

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

}  // namespace
}  // namespace eng
