// What each frame of the real play costs on this machine: the built-in player plays all four
// levels headless with every frame drawn, and each frame's game logic (the player's input, the
// actions, timelines, particles and physics of one frame) and its drawing through the engine's
// renderer are timed apart, grouped by the screen shown. A frame has 33 ms on the phone.
//
//   level_frame_bench
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/play_through.hpp"
#include "bench/spread.hpp"
#include "engine/render/renderer.hpp"

namespace {

struct Screen {
    std::vector<double> logic, draw, frame;
};

double percentile95(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, v.size() * 95 / 100)];
}

}  // namespace

int main() {
    bench::PlayThrough play("levels");
    auto renderer = eng::Renderer::createHeadless(960, 640);
    if (!renderer) {
        std::fprintf(stderr, "level_frame_bench: no headless renderer\n");
        return 1;
    }
    std::vector<std::string> order;
    std::map<std::string, Screen> screens;
    auto lastEnd = std::chrono::steady_clock::now();
    const bool played = play.play([&] {
        // Everything since the last frame was drawn: the player's step and the frame's logic.
        const double logic = bench::millisecondsSince(lastEnd);
        const auto start = std::chrono::steady_clock::now();
        renderer->drawFrame();
        const double draw = bench::millisecondsSince(start);
        const std::string name = bench::momentName();
        if (!screens.count(name)) order.push_back(name);
        Screen& s = screens[name];
        s.logic.push_back(logic);
        s.draw.push_back(draw);
        s.frame.push_back(logic + draw);
        lastEnd = std::chrono::steady_clock::now();
    });
    if (!played) {
        std::fprintf(stderr, "level_frame_bench: %s\n", play.error().c_str());
        return 1;
    }
    std::printf(
        "Frames of the play-through, every frame drawn; ms as min / median / max, and the\n"
        "95th percentile of the whole frame.\n\n");
    std::printf("%-24s %6s %-24s %-24s %-24s %s\n", "screen", "frames", "logic", "draw", "frame",
                "frame p95");
    for (const auto& name : order) {
        const Screen& s = screens[name];
        std::printf("%-24s %6zu %-24s %-24s %-24s %.2f\n", name.c_str(), s.frame.size(),
                    bench::formatSpread(bench::spreadOf(s.logic), 2).c_str(),
                    bench::formatSpread(bench::spreadOf(s.draw), 2).c_str(),
                    bench::formatSpread(bench::spreadOf(s.frame), 2).c_str(),
                    percentile95(s.frame));
    }
    return 0;
}
