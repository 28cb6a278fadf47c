// The engine's drawing against a plain loop written by hand and the best raw SDL drawer, on real
// frames of the game.
//
// The built-in player plays all four levels headless; for each screen it passes (the loading
// scene, the main menu, level selection, each level, the level-complete overlay) the frames that
// follow its busiest frame are kept as the engine's own draw lists. Each run of frames is then
// drawn by the engine's renderer, by PlainLoopDrawer (plain_loop_drawer.hpp: the baseline that
// counts) and by RawSdlDrawer (raw_sdl_drawer.hpp: what a programmer on SDL gets), taking turns
// within every repetition (the order alternating), and the ratios are taken per repetition. The
// sides' pixels are compared frame by frame. The floor is a memcpy of one 960 by 640 RGBA frame.
//
//   frame_bench [--reps N] [--frames N] [--pictures DIR] [--moment NAME]
//
// --moment draws only the moments whose name holds NAME (the game is played through all the
// same): one moment alone, to profile it.
// --pictures writes the first frame of each moment as both sides drew it (NAME-engine.png,
// NAME-raw.png) and where they differ (NAME-diff.png, in red), and the first frame that differs
// from a raw drawer drawing turned pictures as the engine does (NAME-turns-*.png) and from the
// plain loop (NAME-plain-*.png).
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/moment_recorder.hpp"
#include "bench/pixel_diff.hpp"
#include "bench/plain_loop_drawer.hpp"
#include "bench/play_through.hpp"
#include "bench/raw_sdl_drawer.hpp"
#include "bench/spread.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/screen_capture.hpp"

namespace {

constexpr int kWidth = 960;
constexpr int kHeight = 640;

struct Options {
    int reps = 15;
    size_t frames = 30;  // one second of play a moment
    std::string pictures;
    std::string moment;  // only the moments whose name holds this
};

// False, with a message, for anything it does not know.
bool parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; i += 2) {
        const bool valued = i + 1 < argc;
        if (valued && std::strcmp(argv[i], "--reps") == 0) {
            o.reps = std::max(1, std::atoi(argv[i + 1]));
        } else if (valued && std::strcmp(argv[i], "--frames") == 0) {
            o.frames = size_t(std::max(1, std::atoi(argv[i + 1])));
        } else if (valued && std::strcmp(argv[i], "--pictures") == 0) {
            o.pictures = argv[i + 1];
            std::error_code ec;
            std::filesystem::create_directories(o.pictures, ec);
        } else if (valued && std::strcmp(argv[i], "--moment") == 0) {
            o.moment = argv[i + 1];
        } else {
            std::fprintf(stderr,
                         "usage: frame_bench [--reps N] [--frames N] [--pictures DIR] "
                         "[--moment NAME]\n");
            return false;
        }
    }
    return true;
}

// How a run of frames compares with one raw drawer.
struct Likeness {
    size_t framesEqual = 0;
    long worstDiffering = 0;
    int maxChannel = 0;

    void add(const bench::PixelDiff& d) {
        const long differing = d.sizesDiffer ? long(kWidth) * kHeight : d.differing;
        if (differing == 0) ++framesEqual;
        worstDiffering = std::max(worstDiffering, differing);
        maxChannel = std::max(maxChannel, d.maxChannel);
    }
    std::string describe(size_t frames) const {
        char text[128];
        if (framesEqual == frames) return "equal";
        std::snprintf(text, sizeof text, "%zu/%zu equal, <= %ld px differ by <= %d", framesEqual,
                      frames, worstDiffering, maxChannel);
        return text;
    }
};

struct Comparison {
    Likeness steady;     // against the raw drawer that is timed
    Likeness sameTurns;  // against one drawing turned pictures as the engine does
    Likeness plain;      // against the plain loop
    double missesPerFrame = 0;
};

// Files named after the moment, spaces and commas made dashes ("dress-up--grid-open-raw.png").
void savePictures(const std::string& dir, std::string name, const SDL_Surface* engine,
                  const SDL_Surface* raw) {
    std::replace_if(
        name.begin(), name.end(), [](char c) { return c == ' ' || c == ','; }, '-');
    IMG_SavePNG(const_cast<SDL_Surface*>(engine), (dir + "/" + name + "-engine.png").c_str());
    IMG_SavePNG(const_cast<SDL_Surface*>(raw), (dir + "/" + name + "-raw.png").c_str());
    if (SDL_Surface* map = bench::differenceMap(engine, raw)) {
        IMG_SavePNG(map, (dir + "/" + name + "-diff.png").c_str());
        SDL_FreeSurface(map);
    }
}

// Draws every frame once on each side: warms the engine's copies and the SDL state, and
// compares what each frame looks like.
Comparison compare(eng::Renderer& engine, bench::RawSdlDrawer& raw, bench::PlainLoopDrawer& plain,
                   const bench::Moment& m, const std::string& pictures) {
    Comparison c;
    bench::RawSdlDrawer sameTurns(m.frames, kWidth, kHeight,
                                  bench::RawSdlDrawer::Turns::LikeTheEngine);
    for (size_t i = 0; i < m.frames.size(); ++i) {
        engine.drawList(m.frames[i]);
        eng::SurfacePtr drawn = engine.readPixels();
        raw.draw(i);
        sameTurns.draw(i);
        plain.draw(i);
        if (i == 0 && !pictures.empty())
            savePictures(pictures, m.wanted.name, drawn.get(), raw.target());
        c.steady.add(bench::comparePixels(drawn.get(), raw.target()));
        const bench::PixelDiff turns = bench::comparePixels(drawn.get(), sameTurns.target());
        // Equal while both sides draw the same pictures in the same places; when not, look here.
        if (turns.differing > 0 && c.sameTurns.framesEqual == i && !pictures.empty())
            savePictures(pictures, m.wanted.name + "-turns", drawn.get(), sameTurns.target());
        c.sameTurns.add(turns);
        const bench::PixelDiff plainDiff = bench::comparePixels(drawn.get(), plain.target());
        if (plainDiff.differing > 0 && c.plain.framesEqual == i && !pictures.empty())
            savePictures(pictures, m.wanted.name + "-plain", drawn.get(), plain.target());
        c.plain.add(plainDiff);
    }
    // The misses of a second pass: what a steady run of these frames costs the engine's copies.
    long misses = 0;
    for (const auto& f : m.frames) {
        engine.drawList(f);
        misses += engine.lastStats().scaledMisses;
    }
    c.missesPerFrame = double(misses) / double(m.frames.size());
    return c;
}

struct Timing {
    std::vector<double> engineMs, rawMs, floorMs, plainMs, ratio, floorRatio, plainRatio;
};

// Each repetition draws the run of frames on all four sides, in turn, forwards then backwards in
// the next repetition, so that a slower spell of the machine falls on all of them.
Timing time(eng::Renderer& engine, bench::RawSdlDrawer& raw, bench::RawSdlDrawer& blitFloor,
            bench::PlainLoopDrawer& plain, const bench::Moment& m, int reps) {
    Timing t;
    const double n = double(m.frames.size());
    auto engineSide = [&] {
        const auto start = std::chrono::steady_clock::now();
        for (const auto& f : m.frames) engine.drawList(f);
        return bench::millisecondsSince(start) / n;
    };
    auto side = [&](auto& drawer) {
        const auto start = std::chrono::steady_clock::now();
        for (size_t i = 0; i < m.frames.size(); ++i) drawer.draw(i);
        return bench::millisecondsSince(start) / n;
    };
    for (int r = 0; r < reps; ++r) {
        double e = 0, s = 0, f = 0, p = 0;
        if (r % 2 == 0) {
            e = engineSide();
            p = side(plain);
            s = side(raw);
            f = side(blitFloor);
        } else {
            f = side(blitFloor);
            s = side(raw);
            p = side(plain);
            e = engineSide();
        }
        t.engineMs.push_back(e);
        t.rawMs.push_back(s);
        t.floorMs.push_back(f);
        t.plainMs.push_back(p);
        t.ratio.push_back(e / s);
        t.floorRatio.push_back(e / f);
        t.plainRatio.push_back(e / p);
    }
    return t;
}

bench::Spread memcpyFloor(int reps) {
    std::vector<uint8_t> from(size_t(kWidth) * kHeight * 4, 7), to(from.size());
    std::vector<double> ms;
    for (int r = 0; r < reps * 20; ++r) {
        const auto start = std::chrono::steady_clock::now();
        std::memcpy(to.data(), from.data(), from.size());
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
        ms.push_back(bench::millisecondsSince(start));
        from[size_t(r) % from.size()] ^= 1;
    }
    return bench::spreadOf(ms);
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parse(argc, argv, options)) return 2;
    bench::PlayThrough play("frames");
    // Whole frames on both sides: redrawing only what changed is measured in the window.
    auto engine = eng::Renderer::createHeadless(kWidth, kHeight, {.damageTracking = false});
    if (!engine) {
        std::fprintf(stderr, "frame_bench: no headless renderer: %s\n", SDL_GetError());
        return 1;
    }
    bench::MomentRecorder recorder(bench::busiestMoments(), options.frames);
    const bool played = play.play([&] {
        recorder.frame();
        // The game's own captures (the camera on the level-complete panel) need a drawn frame.
        if (eng::ScreenCapture::pendingCount() > 0) engine->drawFrame();
    });
    if (!played) {
        std::fprintf(stderr, "frame_bench: the play-through failed: %s\n", play.error().c_str());
        return 1;
    }
    const std::vector<bench::Moment> captured = recorder.take();

    std::printf(
        "Real frames: the engine, the plain loop written by hand over the same quads (plain),\n"
        "the best raw SDL drawer (raw), and raw SDL with every size pre-scaled at load (blit\n"
        "floor); %d repetitions interleaved, ms a frame and ratios as min / median / max;\n"
        "misses: the engine's pre-scaled copies made a frame.\n\n",
        options.reps);
    std::printf("%-24s %6s %5s %-21s %-21s %-18s %-21s %-18s %-21s %-18s %s\n", "moment", "at s",
                "quads", "engine ms", "plain ms", "engine/plain", "raw ms", "engine/raw",
                "blit floor ms", "engine/floor", "misses");
    std::vector<std::string> notes;
    for (const bench::Moment& m : captured) {
        if (m.wanted.name.find(options.moment) == std::string::npos) continue;
        if (m.frames.empty()) {
            std::printf("%-24s never came in the play-through\n", m.wanted.name.c_str());
            continue;
        }
        bench::RawSdlDrawer raw(m.frames, kWidth, kHeight);
        bench::RawSdlDrawer blitFloor(m.frames, kWidth, kHeight, bench::RawSdlDrawer::Turns::Sdl,
                                      bench::RawSdlDrawer::Copies::EverySize);
        bench::PlainLoopDrawer plain(m.frames, kWidth, kHeight);
        const Comparison c = compare(*engine, raw, plain, m, options.pictures);
        blitFloor.draw(0);
        const Timing t = time(*engine, raw, blitFloor, plain, m, options.reps);
        std::printf("%-24s %6.1f %5zu %-21s %-21s %-18s %-21s %-18s %-21s %-18s %.1f\n",
                    m.wanted.name.c_str(), m.at, m.peakQuads,
                    bench::formatSpread(bench::spreadOf(t.engineMs)).c_str(),
                    bench::formatSpread(bench::spreadOf(t.plainMs)).c_str(),
                    bench::formatSpread(bench::spreadOf(t.plainRatio), 2).c_str(),
                    bench::formatSpread(bench::spreadOf(t.rawMs)).c_str(),
                    bench::formatSpread(bench::spreadOf(t.ratio), 2).c_str(),
                    bench::formatSpread(bench::spreadOf(t.floorMs)).c_str(),
                    bench::formatSpread(bench::spreadOf(t.floorRatio), 2).c_str(),
                    c.missesPerFrame);
        const auto& p = raw.prepared();
        char note[640];
        std::snprintf(
            note, sizeof note,
            "%-24s %zu frames; pixels: %s against the plain loop (%zu copies), %s against "
            "raw, %s against raw turning pictures as the engine does; raw prepared %d pictures "
            "(%d opaque, %d not from a file), %d pre-scaled copies, stretches %d quads a frame "
            "afresh",
            m.wanted.name.c_str(), m.frames.size(), c.plain.describe(m.frames.size()).c_str(),
            plain.copies(), c.steady.describe(m.frames.size()).c_str(),
            c.sameTurns.describe(m.frames.size()).c_str(), p.pictures, p.opaquePictures,
            p.notFromFile, p.preScaled, p.stretchedPerFrame);
        notes.push_back(note);
    }
    std::printf("\n");
    for (const auto& n : notes) std::printf("%s\n", n.c_str());
    std::printf("\nfloor: memcpy of one %dx%d RGBA frame: %s ms\n", kWidth, kHeight,
                bench::formatSpread(memcpyFloor(options.reps)).c_str());
    return 0;
}
