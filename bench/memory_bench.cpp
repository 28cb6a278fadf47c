// Resident memory of the whole four-level play-through with every frame drawn, played twice in
// one process (the second time from the last level-complete panel, through home and Play, as a
// child starting over). Prints, for each screen visited, the most the process held resident and
// the most the allocator had handed out (its heap in use: what the game holds, where the resident
// size also keeps what was freed but not given back), the sizes at the end of each pass, and the
// process's peak. A second pass above the first is memory that grows from one pass to the next.
#include <malloc.h>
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

// Zero under AddressSanitizer, whose allocator is its own.
double heapInUseMb() {
    const struct mallinfo2 m = ::mallinfo2();
    return double(m.uordblks + m.hblkhd) / (1024.0 * 1024.0);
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
    double residentMb = 0;
    double heapMb = 0;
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
    std::printf("before the game starts: resident %.1f, heap %.1f\n", residentMb(), heapInUseMb());
    for (int pass = 1; pass <= 2; ++pass) {
        std::vector<Visit> visits;
        long frames = 0;
        const bool played = play.play([&] {
            renderer->drawFrame();
            ++frames;
            const std::string screen = bench::momentName();
            if (visits.empty() || visits.back().screen != screen) visits.push_back({screen, 0, 0});
            visits.back().residentMb = std::max(visits.back().residentMb, residentMb());
            visits.back().heapMb = std::max(visits.back().heapMb, heapInUseMb());
        });
        if (!played) {
            std::fprintf(stderr, "memory_bench: pass %d: %s\n", pass, play.error().c_str());
            return 1;
        }
        std::printf("pass %d, %ld frames drawn; the most on each screen, in the order visited:\n",
                    pass, frames);
        std::printf("  %-24s %8s %8s\n", "screen", "resident", "heap");
        for (const Visit& v : visits)
            std::printf("  %-24s %8.1f %8.1f\n", v.screen.c_str(), v.residentMb, v.heapMb);
        std::printf("pass %d: at its end resident %.1f, heap %.2f; peak so far %.1f\n", pass,
                    residentMb(), heapInUseMb(), peakMb());
    }
    std::printf("peak of the process: %.1f\n", peakMb());
    return 0;
}
