// What scene changes and a whole play-through cost on this machine, measured as the player meets
// them: each scene built cold (the texture cache empty, as every scene's set-up leaves it) and
// its first frame drawn; and the four-level autoplay with every frame drawn, twice in one
// process, with the peak resident memory after each pass (a second pass that needs more than the
// first is a leak or an unbounded cache).
//
//   scene_cost_bench [--builds N] [--passes N] [--skip-autoplay]
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/scene_router.hpp"
#include "engine/director/director.hpp"
#include "engine/files/file_utils.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/texture.hpp"
#include "engine/store/user_default.hpp"
#include "host/autoplay.hpp"
#include "host/host_session.hpp"

#ifndef GAME_BENCH_CONTENT_DIR
#define GAME_BENCH_CONTENT_DIR "content"
#endif

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::string contentDir() {
    const char* env = std::getenv("GAME_CONTENT_DIR");
    return env ? env : GAME_BENCH_CONTENT_DIR;
}

// Resident set now and at its peak, from the kernel's own accounting, in MB.
double residentMb(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0) return std::atof(line.c_str() + std::strlen(field)) / 1024;
    }
    return 0;
}

struct Spread {
    double min = 0, median = 0, max = 0;
};

Spread spread(std::vector<double> v) {
    if (v.empty()) return {};
    std::sort(v.begin(), v.end());
    return {v.front(), v[v.size() / 2], v.back()};
}

struct Target {
    const char* name;
    game::Destination to;
};

// One scene as the router builds it, with the cache emptied as a scene change leaves it, then
// put on the stage and drawn once: what a child waits for between the fade and the picture.
void sceneBuilds(int repetitions) {
    auto& files = eng::FileUtils::instance();
    files.setContentRoot(contentDir());
    for (const char* dir : {"Armatures", "misc", "scenes", "sounds", "starsPop", "promotion"})
        files.addSearchPath(dir);
    const auto data = std::filesystem::temp_directory_path() / "game-scene-bench";
    std::filesystem::create_directories(data);
    files.setWritablePath(data.string());
    eng::UserDefault::instance().open(files.writablePath());
    auto renderer = eng::Renderer::createHeadless();
    const Target targets[] = {
        {"loading", game::Destination::loading()},
        {"main menu", game::Destination::mainMenu()},
        {"level selection", game::Destination::levelSelection()},
        {"level 1", game::Destination::playLevel(1)},
        {"level 2", game::Destination::playLevel(2)},
        {"level 3", game::Destination::playLevel(3)},
        {"level 4", game::Destination::playLevel(4)},
    };
    std::printf("%-16s %22s %22s %22s   %s\n", "scene built cold", "built, ms", "+ entered",
                "+ first frame drawn", "copies made");
    std::vector<std::string> steadyLines;
    for (const Target& t : targets) {
        std::vector<double> builds, entered, totals;
        int firstMisses = 0;
        for (int i = 0; i < repetitions; ++i) {
            auto& director = eng::Director::instance();
            director.reset();
            eng::TextureCache::instance().removeAllTextures();
            const auto start = Clock::now();
            auto scene = game::buildScene(t.to);
            builds.push_back(msSince(start));
            director.runWithScene(scene);
            director.mainLoop(0);
            entered.push_back(msSince(start));
            renderer->drawFrame();
            totals.push_back(msSince(start));
            firstMisses = renderer->lastStats().scaledMisses;
        }
        // Then the scene running on: what a steady frame of it costs and does.
        std::vector<double> steady;
        for (int i = 0; i < 90; ++i) {
            eng::Director::instance().mainLoop(1.0 / 30);
            const auto t0 = Clock::now();
            renderer->drawFrame();
            if (i >= 60) steady.push_back(msSince(t0));
        }
        const auto& st = renderer->lastStats();
        const Spread sf = spread(steady);
        steadyLines.push_back(
            std::string(t.name) + ": draw ms " + std::to_string(sf.min) + " / " +
            std::to_string(sf.median) + " / " + std::to_string(sf.max) + "; quads " +
            std::to_string(st.quads) + ", drawn " + std::to_string(st.drawn) + ", copy hits " +
            std::to_string(st.scaledHits) + ", misses " + std::to_string(st.scaledMisses) +
            ", rotated " + std::to_string(st.rotated) + ", unblended " +
            std::to_string(st.overwritten));
        const Spread b = spread(builds), e = spread(entered), f = spread(totals);
        std::printf("%-16s %6.1f %6.1f %6.1f   %6.1f %6.1f %6.1f   %6.1f %6.1f %6.1f   %d\n",
                    t.name, b.min, b.median, b.max, e.min, e.median, e.max, f.min, f.median, f.max,
                    firstMisses);
    }
    std::printf("a steady frame, 2 s after the build (min / median / max of 30):\n");
    for (const auto& line : steadyLines) std::printf("  %s\n", line.c_str());
    eng::Director::instance().reset();
    eng::TextureCache::instance().removeAllTextures();
    eng::UserDefault::instance().close();
}

// The four levels played through by the built-in player with every frame drawn.
bool autoplayPass(int pass) {
    host::HostOptions options;
    options.headless = true;
    options.autoplay = true;
    options.contentDir = contentDir();
    options.dataDir = (std::filesystem::temp_directory_path() / "game-scene-bench-play").string();
    std::filesystem::remove_all(options.dataDir);
    const auto start = Clock::now();
    std::vector<double> frameMs;
    std::map<std::string, double> peakByScene, copiesByScene;
    {
        host::HostSession session(options);
        auto renderer = eng::Renderer::createHeadless();
        session.setDrawer([&] {
            const auto t = Clock::now();
            renderer->drawFrame();
            session.countDrawnFrame();
            frameMs.push_back(msSince(t));
            const std::string scene = session.scenes().empty() ? "" : session.scenes().back().name;
            double& most = peakByScene[scene];
            most = std::max(most, residentMb("VmRSS:"));
            double& copies = copiesByScene[scene];
            copies = std::max(copies, double(renderer->scaledCopyBytes()) / (1 << 20));
        });
        if (!session.start()) return false;
        host::AutoPlayer player(session, {}, host::AutoPlayer::headlessPace());
        player.playHeadless();
        if (!player.error().empty()) {
            std::printf("autoplay: %s\n", player.error().c_str());
            return false;
        }
        const Spread d = spread(frameMs);
        std::printf(
            "autoplay pass %d: %zu frames drawn in %.0f ms; draw ms min %.2f median %.2f max "
            "%.2f; levels %zu; resident %.1f MB, peak %.1f MB\n",
            pass, frameMs.size(), msSince(start), d.min, d.median, d.max,
            player.levelsPlayed().size(), residentMb("VmRSS:"), residentMb("VmHWM:"));
    }
    for (const auto& [scene, mb] : peakByScene)
        std::printf("  while %s runs: resident up to %.1f MB, pre-scaled copies up to %.1f MB\n",
                    scene.c_str(), mb, copiesByScene[scene]);
    std::printf("after pass %d: resident %.1f MB, peak %.1f MB\n", pass, residentMb("VmRSS:"),
                residentMb("VmHWM:"));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int builds = 7, passes = 2;
    bool autoplay = true;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--builds" && i + 1 < argc) builds = std::atoi(argv[++i]);
        if (a == "--passes" && i + 1 < argc) passes = std::atoi(argv[++i]);
        if (a == "--skip-autoplay") autoplay = false;
    }
    bool ok = true;
    if (autoplay) {
        for (int p = 1; p <= passes && ok; ++p) ok = autoplayPass(p);
    }
    if (builds > 0) sceneBuilds(builds);
    return ok ? 0 : 1;
}
