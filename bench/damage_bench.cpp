// Redrawing only what changed against redrawing every frame whole, on the frames of each busy
// moment of the play-through (as frame_bench records them): two headless renderers, one with
// damage tracking and one without, take turns drawing each moment's run, which goes first
// changing every repetition. Figures in ms a frame and their ratio, min / median / max over the
// repetitions; redrawn is the share of the frame the damage drew again, on its median frame.
// Also, while the play-through is played, every frame drawn as the game draws it: how many turned
// pictures each screen draws and how many of those came from a kept copy (turned_copies.hpp).
// `damage_bench [--reps N]`.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bench/moment_recorder.hpp"
#include "bench/play_through.hpp"
#include "bench/spread.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/screen_capture.hpp"

namespace {

constexpr int kWidth = 960;
constexpr int kHeight = 640;

struct Turned {
    long frames = 0, turned = 0, copied = 0;
};

}  // namespace

int main(int argc, char** argv) {
    int reps = 15;
    for (int i = 1; i + 1 < argc; i += 2)
        if (!std::strcmp(argv[i], "--reps")) reps = std::max(1, std::atoi(argv[i + 1]));
    bench::PlayThrough play("damage");
    auto game = eng::Renderer::createHeadless(kWidth, kHeight);
    auto damage = eng::Renderer::createHeadless(kWidth, kHeight);
    auto whole = eng::Renderer::createHeadless(kWidth, kHeight, {.damageTracking = false});
    if (!game || !damage || !whole) {
        std::fprintf(stderr, "damage_bench: no headless renderer\n");
        return 1;
    }
    bench::MomentRecorder recorder(bench::busiestMoments(), 30);
    std::map<std::string, Turned> byScreen;
    std::vector<std::string> screens;
    const bool played = play.play([&] {
        recorder.frame();
        game->drawFrame();
        const std::string screen = bench::momentName();
        if (!byScreen.count(screen)) screens.push_back(screen);
        Turned& t = byScreen[screen];
        ++t.frames;
        t.turned += game->lastStats().rotated;
        t.copied += game->lastStats().turnedCopied;
    });
    if (!played) {
        std::fprintf(stderr, "damage_bench: the play-through failed: %s\n", play.error().c_str());
        return 1;
    }
    std::printf("Turned pictures of the play-through, every frame drawn as the game draws it\n");
    std::printf("%-28s %7s %9s %9s %6s\n", "screen", "frames", "turned", "copied", "share");
    for (const std::string& s : screens) {
        const Turned& t = byScreen[s];
        std::printf("%-28s %7ld %9ld %9ld %5.1f%%\n", s.c_str(), t.frames, t.turned, t.copied,
                    t.turned ? 100.0 * double(t.copied) / double(t.turned) : 0.0);
    }
    std::printf("turned copies kept at the end: %.2f MB\n\n",
                double(game->turnedCopyBytes()) / (1 << 20));

    std::printf("Damage tracking against whole redraws, %d repetitions, ms a frame\n", reps);
    std::printf("%-24s %-21s %-21s %-21s %s\n", "moment", "damage", "whole", "damage / whole",
                "redrawn");
    for (const bench::Moment& m : recorder.take()) {
        if (m.frames.empty()) {
            std::printf("%-24s never came\n", m.wanted.name.c_str());
            continue;
        }
        const double n = double(m.frames.size());
        std::vector<double> dMs, wMs, ratio, redrawn;
        auto side = [&](eng::Renderer& r, bool counting) {
            const auto start = std::chrono::steady_clock::now();
            for (const auto& f : m.frames) {
                r.drawList(f);
                if (counting)
                    redrawn.push_back(double(r.lastStats().redrawnPixels) / (kWidth * kHeight));
            }
            return bench::millisecondsSince(start) / n;
        };
        // Once each before timing: the pictures uploaded, the copies made.
        side(*damage, false), side(*whole, false);
        for (int r = 0; r < reps; ++r) {
            double d = 0, w = 0;
            if (r % 2 == 0) {
                d = side(*damage, r == 0), w = side(*whole, false);
            } else {
                w = side(*whole, false), d = side(*damage, false);
            }
            dMs.push_back(d), wMs.push_back(w), ratio.push_back(d / w);
        }
        std::printf("%-24s %-21s %-21s %-21s %.0f%%\n", m.wanted.name.c_str(),
                    bench::formatSpread(bench::spreadOf(dMs), 2).c_str(),
                    bench::formatSpread(bench::spreadOf(wMs), 2).c_str(),
                    bench::formatSpread(bench::spreadOf(ratio), 2).c_str(),
                    100 * bench::spreadOf(redrawn).median);
    }
    return 0;
}
