// A turned picture drawn from its kept copy comes out pixel for pixel as drawn from the picture,
// at any angle, scale, mirror, place, tint and clip; the copies keep within their budget, and a
// copy of a picture gone is never drawn.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <random>

#include "engine/render/turned_blit.hpp"
#include "engine/render/turned_copies.hpp"

namespace eng {
namespace {

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

// Random colours and every kind of alpha: clear, solid and in between.
Surface noise(int w, int h, Uint32 format, unsigned seed) {
    Surface s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format));
    std::mt19937 rng(seed);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x) {
            const uint32_t a = (x + y) % 3 == 0 ? 0 : (x + y) % 3 == 1 ? 255 : rng() & 255;
            row[x] = (rng() & 0x00ffffffu) | a << 24;
        }
    }
    return s;
}

Surface copyOf(const SDL_Surface* s) {
    Surface c(SDL_CreateRGBSurfaceWithFormat(0, s->w, s->h, 32, s->format->format));
    for (int y = 0; y < s->h; ++y) {
        std::memcpy(static_cast<uint8_t*>(c->pixels) + y * c->pitch,
                    static_cast<const uint8_t*>(s->pixels) + y * s->pitch, size_t(s->w) * 4);
    }
    return c;
}

int differing(const SDL_Surface* a, const SDL_Surface* b) {
    int n = 0;
    for (int y = 0; y < a->h; ++y) {
        const auto* ra =
            reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(a->pixels) + y * a->pitch);
        const auto* rb =
            reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(b->pixels) + y * b->pitch);
        for (int x = 0; x < a->w; ++x) n += ra[x] != rb[x];
    }
    return n;
}

struct Look {
    const char* name;
    float degrees, scaleX, scaleY;  // a negative scale mirrors
    Vec2 centre;
    Color4B color;
    bool additive;
};

TurnedBlit turned(const SDL_Surface* source, const Look& c) {
    TurnedBlit b;
    b.source = source;
    b.srcX = 3, b.srcY = 2, b.srcW = 37, b.srcH = 23;
    const float a = c.degrees * float(M_PI) / 180;
    b.right = Vec2{std::cos(a), std::sin(a)} * (float(b.srcW) * c.scaleX);
    b.down = Vec2{-std::sin(a), std::cos(a)} * (float(b.srcH) * c.scaleY);
    b.corner = c.centre - b.right * 0.5f - b.down * 0.5f;
    b.color = c.color;
    b.additive = c.additive;
    return b;
}

constexpr Color4B kPlain{255, 255, 255, 255};

const Look kLooks[] = {
    {"slightTurn", 3.5f, 1, 1, {40, 30}, kPlain, false},
    {"eighthTurnSubPixel", 45, 1, 1, {40.37f, 29.81f}, kPlain, false},
    {"quarterTurn", 90, 1, 1, {40, 30}, kPlain, false},
    {"backwardsGrown", -27, 1.7f, 1.3f, {41.5f, 30.25f}, kPlain, false},
    {"shrunkMirrored", 200, -0.6f, 0.8f, {39.9f, 30.6f}, kPlain, false},
    {"upsideDownMirrored", 12, 1.1f, -1.1f, {40.01f, 29.99f}, kPlain, false},
    {"halfOffTheEdge", 33, 1.4f, 1.4f, {4.3f, 55.7f}, kPlain, false},
    {"tinted", 17, 1, 1, {40.2f, 30.7f}, {200, 120, 40, 255}, false},
    {"faded", 71, 1.2f, 0.9f, {40.6f, 30.1f}, {255, 255, 255, 90}, false},
    {"added", 151, 0.9f, 1.2f, {39.4f, 31.3f}, {255, 255, 255, 255}, true},
};

// Third time seen, a quad is drawn from its copy: each draw, whole and clipped, equals the
// picture drawn straight, on a target with alpha and on a window's layout without.
TEST(TurnedCopies, ACopyDrawsThePixelsOfThePicture) {
    struct Target {
        Uint32 format;
        Uint32 source;
    };
    for (const Target t : {Target{SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_RGBA32},
                           Target{SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888}}) {
        const Surface source = noise(45, 30, t.source, 5);
        const Surface beneath = noise(80, 60, t.format, 9);
        for (const Look& look : kLooks) {
            const TurnedBlit b = turned(source.get(), look);
            TurnedCopies copies;
            auto owner = std::make_shared<int>(0);
            struct Clip {
                int x, y, w, h;
            };
            for (const Clip clip : {Clip{0, 0, 80, 60}, Clip{0, 0, 80, 60}, Clip{0, 0, 80, 60},
                                    Clip{37, 11, 9, 40}, Clip{-5, 28, 200, 3}}) {
                const Surface expected = copyOf(beneath.get()), got = copyOf(beneath.get());
                ASSERT_TRUE(blitTurned(expected.get(), clip.x, clip.y, clip.w, clip.h, b));
                ASSERT_TRUE(copies.draw(got.get(), clip.x, clip.y, clip.w, clip.h, b, owner));
                EXPECT_EQ(differing(got.get(), expected.get()), 0)
                    << look.name << " clip " << clip.x << "," << clip.y;
                copies.nextFrame();
            }
            const TurnedCopies::Counts counts = copies.takeCounts();
            EXPECT_EQ(counts.made, 1) << look.name;
            EXPECT_EQ(counts.drawn, 3) << look.name;  // every draw after the copy was made
        }
    }
}

// Drawn in pieces, as a frame's damage draws it, a turned picture takes the pixels it takes drawn
// whole: each row's source positions start where the quad does, not where the clip does.
TEST(TurnedBlit, APictureDrawnInPiecesEqualsItDrawnWhole) {
    const Surface source = noise(45, 30, SDL_PIXELFORMAT_RGBA32, 5);
    const Surface beneath = noise(80, 60, SDL_PIXELFORMAT_RGBA32, 9);
    for (const Look& look : kLooks) {
        const TurnedBlit b = turned(source.get(), look);
        const Surface whole = copyOf(beneath.get()), pieces = copyOf(beneath.get());
        ASSERT_TRUE(blitTurned(whole.get(), 0, 0, 80, 60, b));
        // Columns of 1 to 6 pixels, each cut in two rows.
        for (int x = 0, w = 1; x < 80; x += w, w = w % 6 + 1) {
            ASSERT_TRUE(blitTurned(pieces.get(), x, 0, w, 27, b));
            ASSERT_TRUE(blitTurned(pieces.get(), x, 27, w, 33, b));
        }
        EXPECT_EQ(differing(pieces.get(), whole.get()), 0) << look.name;
    }
}

// Past the budget, no copy drawn in the last four frames goes to make room: a spinner with more
// angles than fit keeps the copies it made and draws the others afresh (dropping the least
// recently drawn would make and drop a copy for every angle it passes). Copies not drawn for four
// frames make way, the least recently drawn first. The budget holds throughout.
TEST(TurnedCopies, KeepWithinTheirBudgetDroppingOnlyCopiesNotDrawnLately) {
    const Surface source = noise(45, 30, SDL_PIXELFORMAT_RGBA32, 5);
    Surface target = noise(80, 60, SDL_PIXELFORMAT_RGBA32, 9);
    auto owner = std::make_shared<int>(0);
    auto at = [&](int k) {
        return turned(source.get(), {"", 10.0f + float(k), 1, 1, {40, 30}, kPlain, false});
    };
    // One copy of these is some 4 KB: room for three of them.
    TurnedCopies copies(13 * 1024);
    // Each frame draws the angles of the table (the spinner's pass), then says what was made and
    // found.
    struct Frame {
        int from, to;  // angles from..to - 1
        int made, drawn;
        size_t kept;
    };
    const Frame frames[] = {
        // Seen once.
        {0, 6, 0, 0, 0},
        // Seen again: three fit, the other three are drawn afresh.
        {0, 6, 3, 0, 3},
        // The same three found, nothing made or dropped.
        {0, 6, 0, 3, 3},
        {0, 6, 0, 3, 3},
        // New angles, seen once, then again; the copies were drawn two frames before: no room.
        {6, 9, 0, 0, 3},
        {6, 9, 0, 0, 3},
    };
    for (size_t f = 0; f < std::size(frames); ++f) {
        for (int k = frames[f].from; k < frames[f].to; ++k)
            ASSERT_TRUE(copies.draw(target.get(), 0, 0, 80, 60, at(k), owner));
        copies.nextFrame();
        const TurnedCopies::Counts counts = copies.takeCounts();
        EXPECT_EQ(counts.made, frames[f].made) << "frame " << f;
        EXPECT_EQ(counts.drawn, frames[f].drawn) << "frame " << f;
        EXPECT_LE(copies.bytes(), 13 * 1024) << "frame " << f;
        EXPECT_EQ(copies.copies(), frames[f].kept) << "frame " << f;
    }
    // Four frames without the first three: the new angles take their place.
    for (int f = 0; f < 4; ++f) {
        for (int k = 6; k < 9; ++k)
            ASSERT_TRUE(copies.draw(target.get(), 0, 0, 80, 60, at(k), owner));
        copies.nextFrame();
        EXPECT_LE(copies.bytes(), 13 * 1024) << "frame " << f;
    }
    TurnedCopies::Counts counts = copies.takeCounts();
    EXPECT_EQ(counts.made, 3);
    EXPECT_EQ(copies.copies(), 3u);
    for (int k = 0; k < 9; ++k) ASSERT_TRUE(copies.draw(target.get(), 0, 0, 80, 60, at(k), owner));
    counts = copies.takeCounts();
    EXPECT_EQ(counts.drawn, 3);  // angles 6 to 8; the first three are gone
    EXPECT_EQ(counts.made, 0);
}

// A picture gone takes its copies with it: none is drawn for another, and the memory comes back.
TEST(TurnedCopies, ACopyOfAPictureGoneIsNeverDrawn) {
    const Surface source = noise(45, 30, SDL_PIXELFORMAT_RGBA32, 5);
    Surface target = noise(80, 60, SDL_PIXELFORMAT_RGBA32, 9);
    const TurnedBlit b = turned(source.get(), kLooks[1]);
    TurnedCopies copies;
    auto owner = std::make_shared<int>(0);
    for (int f = 0; f < 2; ++f, copies.nextFrame())
        ASSERT_TRUE(copies.draw(target.get(), 0, 0, 80, 60, b, owner));
    EXPECT_EQ(copies.takeCounts().made, 1);
    EXPECT_GT(copies.bytes(), 0);
    owner.reset();
    auto next = std::make_shared<int>(0);
    ASSERT_TRUE(copies.draw(target.get(), 0, 0, 80, 60, b, next));
    EXPECT_EQ(copies.takeCounts().drawn, 0);
    for (int f = 0; f < 60; ++f) copies.nextFrame();
    EXPECT_EQ(copies.bytes(), 0);
}

}  // namespace
}  // namespace eng
