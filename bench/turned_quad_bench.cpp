// One turned 80 by 80 picture, the size of a menu's swaying characters and a panel's stars, drawn
// onto a 960 by 640 frame: from its picture at an angle never seen before (every pixel's source
// found along a slanted line), from its kept copy at an angle it keeps, and upright at its own
// size for scale. The three take turns in every round; microseconds a quad, min / median / max
// over the rounds. `turned_quad_bench [--rounds N]`.
#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/render/straight_blit.hpp"
#include "engine/render/turned_blit.hpp"
#include "engine/render/turned_copies.hpp"
#include "spread.hpp"

namespace {

constexpr int kSide = 80;
constexpr int kQuads = 200;  // drawn a round, each way

// A round picture with a soft rim over clear corners, as most of the game's pictures are.
SDL_Surface* disc() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < kSide; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < kSide; ++x) {
            const float d = std::hypot(float(x) + 0.5f - 40, float(y) + 0.5f - 40);
            const float a = std::clamp((39.5f - d) / 3, 0.0f, 1.0f);
            row[x] = uint32_t(x * 3) | uint32_t(y * 3) << 8 | uint32_t((x ^ y) & 255) << 16 |
                     uint32_t(a * 255) << 24;
        }
    }
    return s;
}

eng::TurnedBlit turned(const SDL_Surface* source, float degrees, int k) {
    eng::TurnedBlit b;
    b.source = source;
    b.srcW = b.srcH = kSide;
    const float a = degrees * float(M_PI) / 180;
    b.right = {kSide * std::cos(a), kSide * std::sin(a)};
    b.down = {-kSide * std::sin(a), kSide * std::cos(a)};
    // Spread over the frame, a third of a pixel off the grid.
    const eng::Vec2 centre{float(60 + (k * 97) % 840) + 0.33f, float(60 + (k * 61) % 520) + 0.33f};
    b.corner = centre - b.right * 0.5f - b.down * 0.5f;
    return b;
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 15;
    for (int i = 1; i + 1 < argc; ++i)
        if (!std::strcmp(argv[i], "--rounds")) rounds = std::atoi(argv[i + 1]);
    SDL_Surface* source = disc();
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, 960, 640, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(frame, nullptr, SDL_MapRGBA(frame->format, 40, 80, 120, 255));
    auto owner = std::make_shared<int>(0);
    eng::TurnedCopies copies;
    std::vector<double> fresh, kept, upright;
    int drawnFromCopies = 0;
    using Clock = std::chrono::steady_clock;
    for (int round = 0; round < rounds; ++round) {
        for (int way = 0; way < 3; ++way) {
            const int which = (way + round) % 3;  // each goes first in turn
            const auto start = Clock::now();
            for (int k = 0; k < kQuads; ++k) {
                if (which == 0) {
                    // An angle of its own every time: nothing to find kept.
                    const float degrees = 3 + float(round * kQuads + k) * 0.0137f;
                    eng::blitTurned(frame, 0, 0, 960, 640, turned(source, degrees, k));
                } else if (which == 1) {
                    copies.draw(frame, 0, 0, 960, 640, turned(source, 12, k % 8), owner);
                } else {
                    eng::StraightBlit s;
                    s.source = source;
                    s.w = s.h = kSide;
                    s.dstX = 20 + (k * 97) % 840, s.dstY = 20 + (k * 61) % 520;
                    eng::blitStraight(frame, 0, 0, 960, 640, s);
                }
            }
            const double us = bench::millisecondsSince(start) * 1000 / kQuads;
            // The first round makes the copies.
            if (which == 1 && round == 0) continue;
            (which == 0 ? fresh : which == 1 ? kept : upright).push_back(us);
        }
        copies.nextFrame();
        drawnFromCopies += copies.takeCounts().drawn;
    }
    std::printf("80x80 quad, microseconds (min / median / max over %d rounds of %d)\n", rounds,
                kQuads);
    std::printf("turned, a new angle each time   %s\n",
                bench::formatSpread(bench::spreadOf(fresh)).c_str());
    std::printf("turned, from its kept copy      %s  (%d drawn from copies, %ld bytes kept)\n",
                bench::formatSpread(bench::spreadOf(kept)).c_str(), drawnFromCopies,
                copies.bytes());
    std::printf("upright at its own size         %s\n",
                bench::formatSpread(bench::spreadOf(upright)).c_str());
    SDL_FreeSurface(frame);
    SDL_FreeSurface(source);
    return 0;
}
