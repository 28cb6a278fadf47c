// Upright pictures at their own size are drawn straight into the target's pixels: the result
// must be SDL_BlitSurface's to the bit, for every alpha over every kind of pixel beneath, in each
// layout the renderer draws on, only inside the clip.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>

#include "engine/render/straight_blit.hpp"

namespace eng {
namespace {

struct Surface {
    SDL_Surface* s;
    Surface(int w, int h, Uint32 format) : s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format)) {}
    ~Surface() { SDL_FreeSurface(s); }
    Uint32& at(int x, int y) { return static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x]; }
};

// Random pixels, with a good share of fully clear and fully solid ones, in runs, as pictures have.
void scramble(Surface& p, std::mt19937& rng) {
    for (int y = 0; y < p.s->h; ++y) {
        for (int x = 0; x < p.s->w; ++x) {
            Uint32 v = rng();
            switch ((x / 5 + y) % 4) {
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

int differingPixels(Surface& a, Surface& b) {
    int n = 0;
    for (int y = 0; y < a.s->h; ++y)
        for (int x = 0; x < a.s->w; ++x) n += a.at(x, y) != b.at(x, y);
    return n;
}

struct LayoutCase {
    const char* name;
    Uint32 source, target;
    bool overwrite;
};

class StraightBlitLikeSdl : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(StraightBlitLikeSdl, EveryPixelIsWhatSdlGives) {
    const LayoutCase& c = GetParam();
    std::mt19937 rng(7);
    Surface source(37, 29, c.source);
    scramble(source, rng);
    // Every alpha over every kind of pixel beneath: the first row holds each alpha once.
    for (int x = 0; x < 37; ++x)
        source.at(x, 0) = (source.at(x, 0) & 0x00ffffffu) | Uint32(x * 7) << 24;
    Surface sdl(64, 48, c.target), mine(64, 48, c.target), before(64, 48, c.target);
    scramble(sdl, rng);
    std::memcpy(mine.s->pixels, sdl.s->pixels, size_t(sdl.s->pitch) * 48);
    std::memcpy(before.s->pixels, sdl.s->pixels, size_t(sdl.s->pitch) * 48);
    SDL_SetSurfaceBlendMode(source.s, c.overwrite ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    // A part of the picture, partly outside the clip on the left and at the bottom.
    const SDL_Rect part{3, 2, 30, 26}, clip{6, 4, 50, 25};
    SDL_Rect to{2, 10, 0, 0};
    SDL_SetClipRect(sdl.s, &clip);
    SDL_Rect from = part;
    ASSERT_EQ(SDL_BlitSurface(source.s, &from, sdl.s, &to), 0);
    StraightBlit b;
    b.source = source.s;
    b.srcX = part.x, b.srcY = part.y, b.w = part.w, b.h = part.h;
    b.dstX = 2, b.dstY = 10;
    b.overwrite = c.overwrite;
    ASSERT_TRUE(blitStraight(mine.s, clip.x, clip.y, clip.w, clip.h, b));
    EXPECT_EQ(differingPixels(sdl, mine), 0) << c.name;
    // The clipped part is 24 by 19 pixels, a quarter of them clear.
    EXPECT_GT(differingPixels(before, mine), 300) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, StraightBlitLikeSdl,
    ::testing::Values(
        LayoutCase{"blendOntoWindowLayout", SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888,
                   false},
        LayoutCase{"blendOntoArgb", SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ARGB8888, false},
        LayoutCase{"blendOntoRgba", SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_RGBA32, false},
        LayoutCase{"copyOntoWindowLayout", SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_RGB888, true},
        LayoutCase{"copyOntoRgba", SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_RGBA32, true}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

TEST(StraightBlitTest, LayoutsItCannotDrawAreLeftToTheCallerUntouched) {
    const LayoutCase refused[] = {
        {"channelsInOtherPlaces", SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_ARGB8888, false},
        {"noAlphaToBlendBy", SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_RGB888, false},
        {"copyBetweenLayouts", SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888, true},
    };
    for (const LayoutCase& c : refused) {
        Surface source(8, 8, c.source), target(8, 8, c.target);
        SDL_FillRect(source.s, nullptr, 0xff808080u);
        SDL_FillRect(target.s, nullptr, 0);
        StraightBlit b;
        b.source = source.s;
        b.w = b.h = 8;
        b.overwrite = c.overwrite;
        EXPECT_FALSE(blitStraight(target.s, 0, 0, 8, 8, b)) << c.name;
        EXPECT_EQ(target.at(4, 4), 0u) << c.name;
    }
    // A part reaching past the picture's edge is not read.
    Surface source(8, 8, SDL_PIXELFORMAT_RGBA32), target(8, 8, SDL_PIXELFORMAT_RGBA32);
    StraightBlit b;
    b.source = source.s;
    b.srcX = 4, b.w = 8, b.h = 8;
    EXPECT_FALSE(blitStraight(target.s, 0, 0, 8, 8, b));
}

}  // namespace
}  // namespace eng
