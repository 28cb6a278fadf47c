// Upright pictures at their own size are drawn straight into the target's pixels, with the
// engine's one blend on every processor: each channel (source * alpha >> 8) plus (beneath *
// (255 - alpha) >> 8), the blend SDL_BlitSurface gives on x86. SDL's other builds round
// otherwise (on arm64: beneath + ((source - beneath) * alpha >> 8)), so the phone draws what the
// desktop draws only because the engine does not take SDL's. Checked for every alpha over every
// kind of pixel beneath, in each layout the renderer draws on, only inside the clip.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <tuple>
#include <vector>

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

// The blend above, one channel at a time, the top byte taking the alpha's share of 255.
Uint32 referenceBlend(Uint32 s, Uint32 d) {
    const Uint32 a = s >> 24;
    if (a == 0) return d;
    if (a == 255) return s;
    Uint32 out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const Uint32 c =
            ((((s >> shift) & 255) * a) >> 8) + ((((d >> shift) & 255) * (255 - a)) >> 8);
        out |= c << shift;
    }
    return out | ((((a * 255) >> 8) + (((d >> 24) * (255 - a)) >> 8)) << 24);
}

struct LayoutCase {
    const char* name;
    Uint32 source, target;
    bool overwrite;
};

// Every alpha over every kind of pixel beneath: random pixels, and a first row holding each
// alpha once.
void scrambleWithEveryAlpha(Surface& source, std::mt19937& rng) {
    scramble(source, rng);
    for (int x = 0; x < source.s->w; ++x)
        source.at(x, 0) = (source.at(x, 0) & 0x00ffffffu) | Uint32(x * 7) << 24;
}

// A part of the picture, partly outside the clip on the left and at the bottom.
const SDL_Rect kPart{3, 2, 30, 26}, kClip{6, 4, 50, 25};
constexpr int kToX = 2, kToY = 10;

// Draws that part of the picture at (kToX, kToY) within the clip.
bool blitPart(Surface& source, Surface& target, bool overwrite) {
    StraightBlit b;
    b.source = source.s;
    b.srcX = kPart.x, b.srcY = kPart.y, b.w = kPart.w, b.h = kPart.h;
    b.dstX = kToX, b.dstY = kToY;
    b.overwrite = overwrite;
    return blitStraight(target.s, kClip.x, kClip.y, kClip.w, kClip.h, b);
}

class StraightBlitByTheReference : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(StraightBlitByTheReference, EveryPixelIsTheReferenceBlendOrCopy) {
    const LayoutCase& c = GetParam();
    std::mt19937 rng(7);
    Surface source(37, 29, c.source);
    scrambleWithEveryAlpha(source, rng);
    Surface expected(64, 48, c.target), mine(64, 48, c.target), before(64, 48, c.target);
    scramble(expected, rng);
    std::memcpy(mine.s->pixels, expected.s->pixels, size_t(expected.s->pitch) * 48);
    std::memcpy(before.s->pixels, expected.s->pixels, size_t(expected.s->pitch) * 48);
    for (int y = std::max(kToY, kClip.y); y < std::min(kToY + kPart.h, kClip.y + kClip.h); ++y) {
        for (int x = std::max(kToX, kClip.x); x < std::min(kToX + kPart.w, kClip.x + kClip.w);
             ++x) {
            const Uint32 s = source.at(kPart.x + x - kToX, kPart.y + y - kToY);
            expected.at(x, y) = c.overwrite ? s : referenceBlend(s, expected.at(x, y));
        }
    }
    ASSERT_TRUE(blitPart(source, mine, c.overwrite));
    EXPECT_EQ(differingPixels(expected, mine), 0) << c.name;
    // The clipped part is 24 by 19 pixels, a quarter of them clear.
    EXPECT_GT(differingPixels(before, mine), 300) << c.name;
}

#if defined(__x86_64__) || defined(__i386__)
// The reference is what SDL gives on x86, where the game's pictures were first drawn.
class StraightBlitLikeSdl : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(StraightBlitLikeSdl, EveryPixelIsWhatSdlGivesOnX86) {
    const LayoutCase& c = GetParam();
    std::mt19937 rng(7);
    Surface source(37, 29, c.source);
    scrambleWithEveryAlpha(source, rng);
    Surface sdl(64, 48, c.target), mine(64, 48, c.target);
    scramble(sdl, rng);
    std::memcpy(mine.s->pixels, sdl.s->pixels, size_t(sdl.s->pitch) * 48);
    SDL_SetSurfaceBlendMode(source.s, c.overwrite ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_Rect to{kToX, kToY, 0, 0}, from = kPart;
    SDL_SetClipRect(sdl.s, &kClip);
    ASSERT_EQ(SDL_BlitSurface(source.s, &from, sdl.s, &to), 0);
    ASSERT_TRUE(blitPart(source, mine, c.overwrite));
    EXPECT_EQ(differingPixels(sdl, mine), 0) << c.name;
}
#endif

// Pixels worked out by hand, where the engine's blend and SDL's arm64 one part: seven in a row,
// so that both the four-at-a-time path and the one-at-a-time tail draw each.
TEST(StraightBlitTest, BlendsToTheBitWorkedOutByHand) {
    struct Case {
        const char* name;
        Uint32 source, beneath, expected;
    };
    const Case cases[] = {
        // Red at half over opaque blue: 255 * 128 >> 8 = 127 of red, 255 * 127 >> 8 = 126 of
        // blue left (arm64's SDL keeps 127), and 127 + 126 on top.
        {"halfOverOpaque", 0x80ff0000u, 0xff0000ffu, 0xfd7f007eu},
        {"nearlyClear", 0x01ffffffu, 0xff000000u, 0xfd000000u},
        {"nearlySolid", 0xfe000000u, 0xffffffffu, 0xfd000000u},
        {"clearKeepsWhatIsThere", 0x00123456u, 0x80abcdefu, 0x80abcdefu},
        {"solidReplaces", 0xff123456u, 0x80abcdefu, 0xff123456u},
        {"overNothing", 0x40ffffffu, 0x00000000u, 0x3f3f3f3fu},
    };
    for (const Case& c : cases) {
        Surface source(7, 1, SDL_PIXELFORMAT_ARGB8888), target(7, 1, SDL_PIXELFORMAT_ARGB8888);
        for (int x = 0; x < 7; ++x) source.at(x, 0) = c.source, target.at(x, 0) = c.beneath;
        StraightBlit b;
        b.source = source.s;
        b.w = 7, b.h = 1;
        ASSERT_TRUE(blitStraight(target.s, 0, 0, 7, 1, b));
        for (int x = 0; x < 7; ++x) EXPECT_EQ(target.at(x, 0), c.expected) << c.name << " at " << x;
    }
}

const LayoutCase kLayouts[] = {
    {"blendOntoWindowLayout", SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888, false},
    {"blendOntoArgb", SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ARGB8888, false},
    {"blendOntoRgba", SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_RGBA32, false},
    {"copyOntoWindowLayout", SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_RGB888, true},
    {"copyOntoRgba", SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_RGBA32, true},
};
std::string layoutName(const ::testing::TestParamInfo<LayoutCase>& info) {
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Layouts, StraightBlitByTheReference, ::testing::ValuesIn(kLayouts),
                         layoutName);
#if defined(__x86_64__) || defined(__i386__)
INSTANTIATE_TEST_SUITE_P(Layouts, StraightBlitLikeSdl, ::testing::ValuesIn(kLayouts), layoutName);
#endif

// Tinted, faded and added pictures: what SDL's blitters give (the same on every processor), in
// each layout the renderer draws on, over random pixels with runs of clear and solid ones and a
// row of extremes.
struct LookCase {
    const char* name;
    Color4B color;
    bool additive;
};

const LookCase kLooks[] = {
    {"tint", {200, 120, 40, 255}, false},
    {"tintWithNothingOfOneChannel", {0, 255, 1, 255}, false},
    {"fade", {255, 255, 255, 100}, false},
    {"nearlyGone", {255, 255, 255, 1}, false},
    {"nearlySolid", {255, 255, 255, 254}, false},
    {"tintAndFade", {90, 255, 180, 170}, false},
    {"added", {255, 255, 255, 255}, true},
    {"addedAndFaded", {255, 255, 255, 128}, true},
    {"addedTintedAndFaded", {250, 60, 0, 200}, true},
};

const LayoutCase kModulatedLayouts[] = {
    {"ontoWindowLayout", SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888, false},
    {"ontoArgb", SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ARGB8888, false},
    {"ontoRgba", SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_RGBA32, false},
    {"opaqueOntoWindowLayout", SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_RGB888, false},
    {"copiedOntoWindowLayout", SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_RGB888, true},
    {"copiedOntoRgba", SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_RGBA32, true},
};

// Row 1 of the picture and of what lies beneath: every pairing of the extremes.
void extremes(Surface& source, Surface& target) {
    const Uint32 from[] = {0x00000000u, 0xffffffffu, 0xff000000u, 0x00ffffffu,
                           0x80ff00ffu, 0x01ffffffu, 0xfe000000u};
    const Uint32 beneath[] = {0xffffffffu, 0x00000000u, 0x80808080u, 0xff00ff00u, 0x7fffffffu};
    for (int x = 0; x < source.s->w; ++x) source.at(x, kPart.y + 1) = from[x % 7];
    for (int x = 0; x < target.s->w; ++x) target.at(x, kToY + 1) = beneath[(x / 7) % 5];
}

class ModulatedStraightBlit : public ::testing::TestWithParam<std::tuple<LayoutCase, LookCase>> {};

TEST_P(ModulatedStraightBlit, EveryPixelIsWhatSdlGives) {
    const auto& [layout, look] = GetParam();
    std::mt19937 rng(11);
    Surface source(37, 29, layout.source);
    scrambleWithEveryAlpha(source, rng);
    Surface sdl(64, 48, layout.target), mine(64, 48, layout.target), before(64, 48, layout.target);
    scramble(sdl, rng);
    extremes(source, sdl);
    std::memcpy(mine.s->pixels, sdl.s->pixels, size_t(sdl.s->pitch) * 48);
    std::memcpy(before.s->pixels, sdl.s->pixels, size_t(sdl.s->pitch) * 48);

    SDL_SetSurfaceColorMod(source.s, look.color.r, look.color.g, look.color.b);
    SDL_SetSurfaceAlphaMod(source.s, look.color.a);
    SDL_SetSurfaceBlendMode(source.s, look.additive      ? SDL_BLENDMODE_ADD
                                      : layout.overwrite ? SDL_BLENDMODE_NONE
                                                         : SDL_BLENDMODE_BLEND);
    SDL_Rect to{kToX, kToY, 0, 0}, from = kPart;
    SDL_SetClipRect(sdl.s, &kClip);
    ASSERT_EQ(SDL_BlitSurface(source.s, &from, sdl.s, &to), 0);

    StraightBlit b;
    b.source = source.s;
    b.srcX = kPart.x, b.srcY = kPart.y, b.w = kPart.w, b.h = kPart.h;
    b.dstX = kToX, b.dstY = kToY;
    b.overwrite = layout.overwrite;
    b.color = look.color;
    b.additive = look.additive;
    ASSERT_TRUE(blitStraight(mine.s, kClip.x, kClip.y, kClip.w, kClip.h, b));
    EXPECT_EQ(differingPixels(sdl, mine), 0);
    EXPECT_GT(differingPixels(before, mine), 100);
}

std::string modulatedName(const ::testing::TestParamInfo<std::tuple<LayoutCase, LookCase>>& info) {
    return std::string(std::get<1>(info.param).name) + "_" + std::get<0>(info.param).name;
}

// Every look in every layout it is drawn in: a copy is never faded or added, and a picture
// without alpha faded alone is left to SDL.
std::vector<std::tuple<LayoutCase, LookCase>> drawnLooks() {
    std::vector<std::tuple<LayoutCase, LookCase>> drawn;
    for (const LayoutCase& layout : kModulatedLayouts) {
        for (const LookCase& look : kLooks) {
            const bool tinted = (look.color.r & look.color.g & look.color.b) != 255;
            if (layout.overwrite && (look.color.a != 255 || look.additive)) continue;
            if (layout.source == SDL_PIXELFORMAT_RGB888 && !tinted && !look.additive) continue;
            drawn.emplace_back(layout, look);
        }
    }
    return drawn;
}

INSTANTIATE_TEST_SUITE_P(Looks, ModulatedStraightBlit, ::testing::ValuesIn(drawnLooks()),
                         modulatedName);

// Pixels worked out by hand with SDL's arithmetic (every division by 255 rounded down), seven in
// a row so that both the four-at-a-time path and the tail draw each. ARGB, over an ARGB target.
TEST(StraightBlitTest, TintsFadesAndAddsToTheBitWorkedOutByHand) {
    struct Case {
        const char* name;
        Color4B color;
        bool additive;
        Uint32 source, beneath, expected;
    };
    const Case cases[] = {
        // Alpha 255 * 128 / 255 = 128, red 255 * 128 / 255 = 128; blue 255 * 127 / 255 = 127 left
        // and 128 + 127 on top.
        {"halfFadedRedOverBlue",
         {255, 255, 255, 128},
         false,
         0xffff0000u,
         0xff0000ffu,
         0xff80007fu},
        // Red 255 * 128 / 255 = 128, green and blue kept; solid, it replaces what is there.
        {"tintedWhite", {128, 255, 255, 255}, false, 0xffffffffu, 0x12345678u, 0xff80ffffu},
        // 255 * 128 / 255 = 128 of red added to 0x10; the alpha byte beneath kept.
        {"addedAtHalf", {255, 255, 255, 255}, true, 0x80ff0000u, 0x40102030u, 0x40902030u},
        {"addedToFull", {255, 255, 255, 255}, true, 0xffff8000u, 0xff80ff00u, 0xffffff00u},
        // 200 * 100 / 255 = 78 of alpha; red 255 * 78 / 255 = 78; the rest 255 * 177 / 255 = 177.
        {"fadedOverWhite", {255, 255, 255, 100}, false, 0xc8ff0000u, 0xffffffffu, 0xffffb1b1u},
        {"clearStaysClear", {10, 20, 30, 40}, false, 0x00ffffffu, 0x80abcdefu, 0x80abcdefu},
    };
    for (const Case& c : cases) {
        Surface source(7, 1, SDL_PIXELFORMAT_ARGB8888), target(7, 1, SDL_PIXELFORMAT_ARGB8888);
        for (int x = 0; x < 7; ++x) source.at(x, 0) = c.source, target.at(x, 0) = c.beneath;
        StraightBlit b;
        b.source = source.s;
        b.w = 7, b.h = 1;
        b.color = c.color;
        b.additive = c.additive;
        ASSERT_TRUE(blitStraight(target.s, 0, 0, 7, 1, b));
        for (int x = 0; x < 7; ++x) EXPECT_EQ(target.at(x, 0), c.expected) << c.name << " at " << x;
    }
}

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
    // A picture without alpha faded alone goes through SDL's per-picture alpha blitters, which
    // round otherwise; a copy is never added.
    {
        Surface source(8, 8, SDL_PIXELFORMAT_RGB888), target(8, 8, SDL_PIXELFORMAT_RGB888);
        SDL_FillRect(target.s, nullptr, 0);
        StraightBlit b;
        b.source = source.s;
        b.w = b.h = 8;
        b.color = {255, 255, 255, 128};
        EXPECT_FALSE(blitStraight(target.s, 0, 0, 8, 8, b));
        b.color = {255, 255, 255, 255};
        b.additive = b.overwrite = true;
        EXPECT_FALSE(blitStraight(target.s, 0, 0, 8, 8, b));
        EXPECT_EQ(target.at(4, 4), 0u);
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
