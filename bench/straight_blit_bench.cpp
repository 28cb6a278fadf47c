// What one upright 80 by 80 picture at its own size costs the engine's renderer, plain and
// tinted, faded or added, against SDL's own blitter for the same blend.
//
// Each draw list is an opaque background over the whole frame and 100 copies of a soft-edged
// picture (clear corners, a solid middle, a soft rim) laid out on a grid; the background alone is
// timed too and taken off, so what is left is the quads. The looks take turns within every
// repetition, forwards and backwards in turn; the ratio to the plain upright picture is taken per
// repetition. SDL's side blits the same picture with SDL_BlitSurface and the same modulation.
//
//   straight_blit_bench [--reps N]
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/spread.hpp"
#include "engine/base/frame_view.hpp"
#include "engine/director/director.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/draw_list.hpp"
#include "engine/scene/texture.hpp"

namespace {

constexpr int kSide = 80;
constexpr int kQuads = 100;
constexpr int kLists = 20;

struct Look {
    const char* name;
    eng::Color4B color;
    bool additive;
};

const Look kLooks[] = {
    {"upright", {255, 255, 255, 255}, false}, {"faded", {255, 255, 255, 128}, false},
    {"tinted", {200, 150, 100, 255}, false},  {"tinted and faded", {200, 150, 100, 128}, false},
    {"added", {255, 255, 255, 255}, true},    {"added and faded", {255, 255, 255, 128}, true},
};

// A round sprite: clear outside, solid inside, a soft rim between.
SDL_Surface* softPicture() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < kSide; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < kSide; ++x) {
            const float r = std::hypot(float(x) - 39.5f, float(y) - 39.5f);
            const float a = std::clamp((40.0f - r) / 6.0f, 0.0f, 1.0f);
            row[x] = uint32_t(x * 3) | uint32_t(y * 3) << 8 | 0x80u << 16 |
                     uint32_t(std::lround(a * 255)) << 24;
        }
    }
    return s;
}

SDL_Surface* background(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x)
            row[x] = uint32_t(x & 255) | uint32_t(y & 255) << 8 | 0xff400000u;
    }
    return s;
}

eng::DrawQuad quadOf(const eng::TexturePtr& tex, float x, float y, float w, float h) {
    eng::DrawQuad q;
    q.texture = tex;
    q.source = eng::Rect(0, 0, float(tex->width()), float(tex->height()));
    q.local = eng::Rect(0, 0, w, h);
    q.toWorld = eng::AffineTransform::translation(x, y);
    return q;
}

}  // namespace

int main(int argc, char** argv) {
    int reps = 15;
    if (argc == 3 && std::strcmp(argv[1], "--reps") == 0) reps = std::max(1, std::atoi(argv[2]));
    // The game's frame, its design area the frame's own: a unit is a pixel.
    eng::Director::instance().setView(
        std::make_unique<eng::FrameView>("bench", eng::Size(960, 640)));
    auto renderer = eng::Renderer::createHeadless({.damageTracking = false});
    if (!renderer) {
        std::fprintf(stderr, "straight_blit_bench: no headless renderer: %s\n", SDL_GetError());
        return 1;
    }
    const eng::Size design = eng::Director::instance().getVisibleSize();
    const int w = renderer->outputWidth(), h = renderer->outputHeight();
    if (std::lround(design.width) != w || std::lround(design.height) != h) {
        std::fprintf(stderr, "straight_blit_bench: the design size is not the frame's\n");
        return 1;
    }
    auto sprite = std::make_shared<eng::Texture>(softPicture(), "soft");
    auto back = std::make_shared<eng::Texture>(background(w, h), "background");

    eng::DrawList bare;
    bare.add(quadOf(back, 0, 0, float(w), float(h)));
    std::vector<eng::DrawList> lists(std::size(kLooks), bare);
    for (size_t l = 0; l < std::size(kLooks); ++l) {
        for (int i = 0; i < kQuads; ++i) {
            eng::DrawQuad q =
                quadOf(sprite, float(13 + (i % 10) * 93), float(11 + (i / 10) * 61), kSide, kSide);
            q.color = kLooks[l].color;
            q.additive = kLooks[l].additive;
            lists[l].add(q);
        }
    }

    // SDL's blitter for the same picture and looks, onto a copy of the background.
    SDL_Surface* sdlPicture = softPicture();
    SDL_Surface* sdlTarget = background(w, h);

    auto timeList = [&](const eng::DrawList& list) {
        const auto start = std::chrono::steady_clock::now();
        for (int k = 0; k < kLists; ++k) renderer->drawList(list);
        return bench::millisecondsSince(start) * 1000.0 / kLists;
    };
    auto timeSdl = [&](const Look& look) {
        SDL_SetSurfaceColorMod(sdlPicture, look.color.r, look.color.g, look.color.b);
        SDL_SetSurfaceAlphaMod(sdlPicture, look.color.a);
        SDL_SetSurfaceBlendMode(sdlPicture,
                                look.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
        const auto start = std::chrono::steady_clock::now();
        for (int k = 0; k < kLists; ++k) {
            for (int i = 0; i < kQuads; ++i) {
                SDL_Rect to{13 + (i % 10) * 93, h - 11 - (i / 10) * 61 - kSide, 0, 0};
                SDL_BlitSurface(sdlPicture, nullptr, sdlTarget, &to);
            }
        }
        return bench::millisecondsSince(start) * 1000.0 / kLists / kQuads;
    };

    const size_t n = std::size(kLooks);
    std::vector<std::vector<double>> engineUs(n), sdlUs(n), ratio(n);
    for (const auto& list : lists) timeList(list);  // warm
    for (int r = 0; r < reps; ++r) {
        const double base = timeList(bare);
        std::vector<double> us(n);
        for (size_t k = 0; k < n; ++k) {
            const size_t l = r % 2 == 0 ? k : n - 1 - k;
            us[l] = (timeList(lists[l]) - base) / kQuads;
            sdlUs[l].push_back(timeSdl(kLooks[l]));
        }
        for (size_t l = 0; l < n; ++l) {
            engineUs[l].push_back(us[l]);
            ratio[l].push_back(us[l] / us[0]);
        }
    }
    std::printf(
        "One %dx%d picture at its own size, us a quad (min / median / max of %d "
        "repetitions of %d lists of %d quads):\n\n",
        kSide, kSide, reps, kLists, kQuads);
    std::printf("%-18s %-24s %-20s %-24s\n", "look", "engine us", "/ upright",
                "SDL_BlitSurface us");
    for (size_t l = 0; l < n; ++l) {
        std::printf("%-18s %-24s %-20s %-24s\n", kLooks[l].name,
                    bench::formatSpread(bench::spreadOf(engineUs[l]), 2).c_str(),
                    bench::formatSpread(bench::spreadOf(ratio[l]), 2).c_str(),
                    bench::formatSpread(bench::spreadOf(sdlUs[l]), 2).c_str());
    }
    SDL_FreeSurface(sdlPicture);
    SDL_FreeSurface(sdlTarget);
    return 0;
}
