// Resident memory of the whole four-level play-through with every frame drawn, played twice in
// one process (the second time from the last level-complete panel, through home and Play, as a
// child starting over). Prints the largest resident size seen on each screen visited, the size at
// the end of each pass, and the process's peak. A second pass above the first is memory that
// grows from one pass to the next.
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "bench/play_through.hpp"
#include "engine/render/renderer.hpp"

namespace {

double residentMb() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return double(resident) * double(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// VmHWM: the most the process has held resident so far.
double peakMb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    }
    return 0;
}

struct Visit {
    std::string screen;
    double maxMb = 0;
};

}  // namespace

int main() {
    bench::PlayThrough play("memory");
    auto renderer = eng::Renderer::createHeadless(960, 640);
    if (!renderer) {
        std::fprintf(stderr, "memory_bench: no headless renderer\n");
        return 1;
    }
    std::printf("Resident memory, MB, of the four-level play-through with every frame drawn.\n");
    std::printf("before the game starts: %.1f\n", residentMb());
    for (int pass = 1; pass <= 2; ++pass) {
        std::vector<Visit> visits;
        long frames = 0;
        const bool played = play.play([&] {
            renderer->drawFrame();
            ++frames;
            const std::string screen = bench::momentName();
            if (visits.empty() || visits.back().screen != screen) visits.push_back({screen, 0});
            visits.back().maxMb = std::max(visits.back().maxMb, residentMb());
        });
        if (!played) {
            std::fprintf(stderr, "memory_bench: pass %d: %s\n", pass, play.error().c_str());
            return 1;
        }
        std::printf("pass %d, %ld frames drawn; the most on each screen, in the order visited:\n",
                    pass, frames);
        for (const Visit& v : visits) std::printf("  %-24s %6.1f\n", v.screen.c_str(), v.maxMb);
        std::printf("pass %d: at its end %.1f, peak so far %.1f\n", pass, residentMb(), peakMb());
    }
    std::printf("peak of the process: %.1f\n", peakMb());
    return 0;
}
