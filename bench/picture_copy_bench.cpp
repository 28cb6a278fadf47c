// The phone's copy of each frame into the buffer its activity holds: through a fresh picture of
// the frame (readPixels, then a row copy), against straight into the buffer (readPixelsInto).
// The floor is a memcpy of the same 960 by 640 RGBA bytes.
//
//   picture_copy_bench [--benchmark_repetitions=N]
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "engine/render/renderer.hpp"

namespace {

constexpr int kWidth = 960;
constexpr int kHeight = 640;
constexpr size_t kRow = size_t(kWidth) * 4;

struct Fixture {
    std::unique_ptr<eng::Renderer> renderer = eng::Renderer::createHeadless(kWidth, kHeight);
    std::vector<uint8_t> buffer = std::vector<uint8_t>(kRow * kHeight);
};

void throughAFreshPicture(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) {
        eng::SurfacePtr shot = f.renderer->readPixels();
        const auto* from = static_cast<const uint8_t*>(shot->pixels);
        for (int y = 0; y < kHeight; ++y)
            std::memcpy(f.buffer.data() + kRow * y, from + size_t(shot->pitch) * y, kRow);
        benchmark::DoNotOptimize(f.buffer.data());
    }
}
BENCHMARK(throughAFreshPicture)->Unit(benchmark::kMillisecond);

void straightIntoTheBuffer(benchmark::State& state) {
    Fixture f;
    for (auto _ : state) {
        f.renderer->readPixelsInto(f.buffer.data(), int(kRow));
        benchmark::DoNotOptimize(f.buffer.data());
    }
}
BENCHMARK(straightIntoTheBuffer)->Unit(benchmark::kMillisecond);

void memcpyFloor(benchmark::State& state) {
    std::vector<uint8_t> from(kRow * kHeight, 7), to(kRow * kHeight);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), to.size());
        benchmark::DoNotOptimize(to.data());
    }
}
BENCHMARK(memcpyFloor)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
