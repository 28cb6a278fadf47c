// Redrawing only what changed against redrawing every frame whole, on the frames of each busy
// moment of the play-through (as frame_bench records them): two headless renderers, one with
// damage tracking and one without, take turns drawing each moment's run, which goes first
// changing every repetition. Each draws its own copies of the pictures, as the window's one
// renderer does: two renderers sharing a picture would each upload it again, and make its copies
// again, every time the other had drawn it. Figures in ms a frame and their ratio, min / median /
// max over the repetitions; redrawn is the share of the frame the damage drew again, on its
// median frame. Before timing, every frame is drawn once by both and compared pixel for pixel.
// Also, while the play-through is played, every frame drawn as the game draws it: how many turned
// pictures each screen draws and how many of those came from a kept copy (turned_copies.hpp).
//
// `damage_bench [--reps N] [--calibrate]`. --calibrate also times, frame by frame, a third
// renderer that always draws the damage in regions, against the whole redraw, and fits what the
// regions cost more or less than the whole frame to what they drew more or less: quads (upright
// and turned), pixels (copied, blended, turned) and regions. The damage's costs
// (frame_damage.hpp) are set from it. It also times the damage's own bookkeeping alone.
#include <SDL.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "bench/moment_recorder.hpp"
#include "bench/play_through.hpp"
#include "bench/spread.hpp"
#include "engine/director/director.hpp"
#include "engine/render/frame_damage.hpp"
#include "engine/render/quad_placement.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/screen_capture.hpp"

namespace {

constexpr int kWidth = 960;
constexpr int kHeight = 640;

struct Turned {
    long frames = 0, turned = 0, copied = 0;
};

// The same frames drawing copies of their pictures, made once for the moment.
std::vector<eng::DrawList> withOwnPictures(const std::vector<eng::DrawList>& frames) {
    std::map<const eng::Texture*, eng::TexturePtr> copies;
    std::vector<eng::DrawList> out(frames.size());
    for (size_t f = 0; f < frames.size(); ++f) {
        for (eng::DrawQuad q : frames[f].quads()) {
            if (q.texture) {
                eng::TexturePtr& copy = copies[q.texture.get()];
                if (!copy) {
                    SDL_Surface* s = q.texture->surface();
                    copy = std::make_shared<eng::Texture>(s ? SDL_DuplicateSurface(s) : nullptr,
                                                          q.texture->path());
                }
                q.texture = copy;
            }
            out[f].add(std::move(q));
        }
    }
    return out;
}

long differingPixels(const eng::Renderer& a, const eng::Renderer& b) {
    const eng::SurfacePtr pa = a.readPixels(), pb = b.readPixels();
    if (!pa || !pb) return -1;
    long differing = 0;
    for (int y = 0; y < pa->h; ++y) {
        const auto* ra = static_cast<const uint8_t*>(pa->pixels) + y * pa->pitch;
        const auto* rb = static_cast<const uint8_t*>(pb->pixels) + y * pb->pitch;
        for (int x = 0; x < pa->w; ++x) differing += std::memcmp(ra + 4 * x, rb + 4 * x, 4) != 0;
    }
    return differing;
}

// What a frame drew, or what one renderer drew more than another, and the time it took (or
// took more): upright quads drawn, pixels copied, blended and turned, regions, 1 (what the
// damage's bookkeeping costs a frame), turned quads drawn.
constexpr size_t kTerms = 7;
struct Sample {
    std::array<double, kTerms> x{};
    double ms = 0;
};

std::array<double, kTerms> termsOf(const eng::Renderer::Stats& s) {
    return {double(s.drawn - s.rotated),
            double(s.copiedPixels),
            double(s.blendedPixels),
            double(s.turnedPixels),
            double(s.regions),
            1.0,
            double(s.rotated)};
}

// Least squares, ms = sum of x[k] * c[k], by the normal equations.
std::array<double, kTerms> fit(const std::vector<Sample>& samples) {
    constexpr size_t n = kTerms;
    double a[n][n + 1] = {};
    for (const Sample& s : samples) {
        for (size_t i = 0; i < n; ++i) {
            for (size_t j = 0; j < n; ++j) a[i][j] += s.x[i] * s.x[j];
            a[i][n] += s.x[i] * s.ms;
        }
    }
    for (size_t c = 0; c < n; ++c) {
        size_t pivot = c;
        for (size_t r = c + 1; r < n; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) pivot = r;
        for (size_t k = 0; k <= n; ++k) std::swap(a[c][k], a[pivot][k]);
        if (a[c][c] == 0) continue;
        for (size_t r = 0; r < n; ++r) {
            if (r == c) continue;
            const double f = a[r][c] / a[c][c];
            for (size_t k = 0; k <= n; ++k) a[r][k] -= f * a[c][k];
        }
    }
    std::array<double, n> out{};
    for (size_t i = 0; i < n; ++i) out[i] = a[i][i] != 0 ? a[i][n] / a[i][i] : 0;
    return out;
}

struct Calibration {
    std::string name;
    double regionsMs = 0, wholeMs = 0, damageMs = 0, bookkeepingUs = 0;
    std::vector<Sample> regions, whole;  // each frame: what it drew and its time
};

// The damage's bookkeeping alone: the lists compared and the damage settled, frame after frame.
double bookkeepingUs(const std::vector<eng::DrawList>& frames, int reps) {
    const eng::Size design = eng::Director::instance().getVisibleSize();
    const eng::Vec2 scale{float(kWidth) / design.width, float(kHeight) / design.height};
    std::vector<std::vector<eng::QuadPlacement>> placed(frames.size());
    for (size_t f = 0; f < frames.size(); ++f)
        for (const eng::DrawQuad& q : frames[f].quads())
            placed[f].push_back(eng::placeQuad(q, scale, design.height, kWidth, kHeight));
    eng::FrameDamage tracker;
    std::vector<eng::QuadPlacement::Pixels> rects;
    std::vector<double> us;
    for (int r = 0; r <= reps; ++r) {
        const auto start = std::chrono::steady_clock::now();
        for (size_t f = 0; f < frames.size(); ++f)
            tracker.compare(frames[f], placed[f], 0, kWidth, kHeight, rects);
        if (r > 0) us.push_back(1e3 * bench::millisecondsSince(start) / double(frames.size()));
    }
    return bench::spreadOf(us).median;
}

// Frame by frame, each frame's median time over the repetitions: the renderer that always draws
// regions, the whole redraw, and the damage as the game has it. The first frame follows the
// moment's last one, and is left out.
Calibration calibrate(const bench::Moment& m, eng::Renderer& damage, eng::Renderer& whole,
                      eng::Renderer& regions, const std::vector<eng::DrawList>& ownFrames,
                      const std::vector<eng::DrawList>& regionFrames, int reps,
                      std::vector<Sample>& samples) {
    const size_t frames = m.frames.size();
    std::vector<std::vector<double>> rTimes(frames), wTimes(frames), dTimes(frames);
    std::vector<Sample> rDrew(frames), wDrew(frames);
    auto timed = [&](eng::Renderer& r, const std::vector<eng::DrawList>& lists,
                     std::vector<std::vector<double>>& times, std::vector<Sample>* drew) {
        for (size_t f = 0; f < frames; ++f) {
            const auto start = std::chrono::steady_clock::now();
            r.drawList(lists[f]);
            times[f].push_back(bench::millisecondsSince(start));
            if (drew) (*drew)[f].x = termsOf(r.lastStats());
        }
    };
    timed(regions, regionFrames, rTimes, nullptr);
    for (auto& t : rTimes) t.clear();
    for (int r = 0; r < reps; ++r) {
        timed(regions, regionFrames, rTimes, &rDrew);
        timed(whole, ownFrames, wTimes, &wDrew);
        timed(damage, m.frames, dTimes, nullptr);
    }
    Calibration c;
    c.name = m.wanted.name;
    for (size_t f = 1; f < frames; ++f) {
        const double rMs = bench::spreadOf(rTimes[f]).median;
        const double wMs = bench::spreadOf(wTimes[f]).median;
        c.regionsMs += rMs, c.wholeMs += wMs, c.damageMs += bench::spreadOf(dTimes[f]).median;
        rDrew[f].ms = rMs, wDrew[f].ms = wMs;
        c.regions.push_back(rDrew[f]), c.whole.push_back(wDrew[f]);
        // What both draw alike (copies made, the list placed) falls out of the difference.
        Sample d;
        for (size_t k = 0; k < kTerms; ++k) d.x[k] = rDrew[f].x[k] - wDrew[f].x[k];
        d.x[5] = 1;
        d.ms = rMs - wMs;
        samples.push_back(d);
    }
    c.bookkeepingUs = bookkeepingUs(m.frames, reps);
    return c;
}

void printCalibration(const std::vector<Calibration>& byMoment,
                      const std::vector<Sample>& samples) {
    std::printf("\nCalibration: frames 2 to 30 of each moment, each frame's median, ms summed\n");
    std::printf("%-24s %8s %8s %8s %16s %15s %15s\n", "moment", "regions", "whole", "damage",
                "regions / whole", "damage / whole", "bookkeeping us");
    for (const Calibration& c : byMoment) {
        std::printf("%-24s %8.2f %8.2f %8.2f %16.2f %15.2f %15.1f\n", c.name.c_str(), c.regionsMs,
                    c.wholeMs, c.damageMs, c.regionsMs / c.wholeMs, c.damageMs / c.wholeMs,
                    c.bookkeepingUs);
    }
    // Each frame drawn the way the costs choose, its regions or whole (then with the bookkeeping
    // too), against every frame whole: the highest moment's, for costs around the engine's.
    auto chosen = [&](const Calibration& m, double quad, double share) {
        auto cost = [&](const Sample& s) {
            return quad * s.x[0] + 2 * quad * s.x[6] + s.x[1] + s.x[2] + s.x[3] +
                   double(eng::kRegionCost) * s.x[4];
        };
        double ms = 0, whole = 0;
        for (size_t f = 0; f < m.regions.size(); ++f) {
            const bool regions = cost(m.regions[f]) <= share * cost(m.whole[f]);
            ms += regions ? m.regions[f].ms : m.whole[f].ms + m.bookkeepingUs / 1e3;
            whole += m.whole[f].ms;
        }
        return ms / whole;
    };
    const double shares[] = {0.5, 0.6, 0.7, 0.8, 0.9, 1.0};
    std::printf(
        "\nEach frame drawn as the costs choose, against every frame whole, the highest "
        "moment (upright quad; a turned one twice that; a region %ld)\n",
        eng::kRegionCost);
    std::printf("%-12s", "quad \\ share");
    for (double sh : shares) std::printf(" %6.1f", sh);
    std::printf("\n");
    for (double quad : {0.0, 1024.0, 2048.0, 4096.0, 8192.0, 16384.0}) {
        std::printf("%-12.0f", quad);
        for (double sh : shares) {
            double worst = 0;
            for (const Calibration& m : byMoment) worst = std::max(worst, chosen(m, quad, sh));
            std::printf(" %6.3f", worst);
        }
        std::printf("\n");
    }
    std::printf("%-24s %14s %14s\n", "moment", "the engine's", "cheaper each");
    for (const Calibration& m : byMoment) {
        double best = 0, whole = 0;
        for (size_t f = 0; f < m.regions.size(); ++f) {
            best += std::min(m.regions[f].ms, m.whole[f].ms + m.bookkeepingUs / 1e3);
            whole += m.whole[f].ms;
        }
        std::printf("%-24s %14.3f %14.3f\n", m.name.c_str(),
                    chosen(m, double(eng::kQuadCost),
                           double(eng::kWholeShareNum) / double(eng::kWholeShareDen)),
                    best / whole);
    }
    const std::array<double, kTerms> c = fit(samples);
    const double blended = c[2] > 0 ? c[2] : 1e-12;
    std::printf(
        "\nWhat drawing costs, fitted over %zu frames: regions less whole, in time and "
        "in what they drew; in brackets, in pixels blended\n",
        samples.size());
    std::printf("  an upright quad drawn %.3f us (%.0f), a turned one %.3f us (%.0f)\n", c[0] * 1e3,
                c[0] / blended, c[6] * 1e3, c[6] / blended);
    std::printf(
        "  a pixel copied %.2f ns (%.2f), blended %.2f ns, of a turned quad %.2f ns "
        "(%.2f)\n",
        c[1] * 1e6, c[1] / blended, c[2] * 1e6, c[3] * 1e6, c[3] / blended);
    std::printf("  a region %.3f us (%.0f), what is left a frame %.3f us\n", c[4] * 1e3,
                c[4] / blended, c[5] * 1e3);
    double err = 0, spread = 0;
    for (const Sample& s : samples) {
        double p = 0;
        for (size_t k = 0; k < kTerms; ++k) p += c[k] * s.x[k];
        err += std::fabs(p - s.ms), spread += std::fabs(s.ms);
    }
    std::printf("  mean error of the fit %.3f ms a frame, against a mean difference of %.3f\n",
                err / double(samples.size()), spread / double(samples.size()));
}

}  // namespace

int main(int argc, char** argv) {
    int reps = 15;
    bool calibrating = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--reps") && i + 1 < argc)
            reps = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--calibrate"))
            calibrating = true;
    }
    bench::PlayThrough play("damage");
    auto game = eng::Renderer::createHeadless(kWidth, kHeight);
    auto damage = eng::Renderer::createHeadless(kWidth, kHeight);
    auto whole = eng::Renderer::createHeadless(kWidth, kHeight, {.damageTracking = false});
    auto regions = eng::Renderer::createHeadless(kWidth, kHeight);
    if (!game || !damage || !whole || !regions) {
        std::fprintf(stderr, "damage_bench: no headless renderer\n");
        return 1;
    }
    regions->setDamageCosts(eng::DamageCosts::regionsAlways());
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
    game.reset();

    std::printf("Damage tracking against whole redraws, %d repetitions, ms a frame\n", reps);
    std::printf("%-24s %-21s %-21s %-21s %-8s %s\n", "moment", "damage", "whole", "damage / whole",
                "redrawn", "pixels differing");
    std::vector<Calibration> byMoment;
    std::vector<Sample> samples;
    for (const bench::Moment& m : recorder.take()) {
        if (m.frames.empty()) {
            std::printf("%-24s never came\n", m.wanted.name.c_str());
            continue;
        }
        const std::vector<eng::DrawList> ownFrames = withOwnPictures(m.frames);
        const std::vector<eng::DrawList> regionFrames =
            calibrating ? withOwnPictures(m.frames) : std::vector<eng::DrawList>{};
        // Every frame as the damage, the whole redraw (and the regions) drew it: the most pixels
        // that differ in one.
        long differing = 0;
        for (size_t f = 0; f < m.frames.size(); ++f) {
            damage->drawList(m.frames[f]), whole->drawList(ownFrames[f]);
            differing = std::max(differing, differingPixels(*damage, *whole));
            if (calibrating) {
                regions->drawList(regionFrames[f]);
                differing = std::max(differing, differingPixels(*regions, *whole));
            }
        }
        const double n = double(m.frames.size());
        std::vector<double> dMs, wMs, ratio, redrawn;
        auto side = [&](eng::Renderer& r, const std::vector<eng::DrawList>& frames, bool counting) {
            const auto start = std::chrono::steady_clock::now();
            for (const auto& f : frames) {
                r.drawList(f);
                if (counting)
                    redrawn.push_back(double(r.lastStats().redrawnPixels) / (kWidth * kHeight));
            }
            return bench::millisecondsSince(start) / n;
        };
        // Once more each before timing: the pictures uploaded, the copies made.
        side(*damage, m.frames, false), side(*whole, ownFrames, false);
        for (int r = 0; r < reps; ++r) {
            double d = 0, w = 0;
            if (r % 2 == 0) {
                d = side(*damage, m.frames, r == 0), w = side(*whole, ownFrames, false);
            } else {
                w = side(*whole, ownFrames, false), d = side(*damage, m.frames, false);
            }
            dMs.push_back(d), wMs.push_back(w), ratio.push_back(d / w);
        }
        std::printf("%-24s %-21s %-21s %-21s %-8.0f %ld\n", m.wanted.name.c_str(),
                    bench::formatSpread(bench::spreadOf(dMs), 2).c_str(),
                    bench::formatSpread(bench::spreadOf(wMs), 2).c_str(),
                    bench::formatSpread(bench::spreadOf(ratio), 2).c_str(),
                    100 * bench::spreadOf(redrawn).median, differing);
        if (calibrating) {
            byMoment.push_back(
                calibrate(m, *damage, *whole, *regions, ownFrames, regionFrames, reps, samples));
        }
    }
    if (calibrating) printCalibration(byMoment, samples);
    return 0;
}
