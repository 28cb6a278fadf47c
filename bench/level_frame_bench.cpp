// What a frame of each play level costs on this machine: the game logic of one frame (actions,
// timelines, particles) and drawing it, through the engine headless. The phone allows 33 ms.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/scene_router.hpp"
#include "engine/director/director.hpp"
#include "engine/files/file_utils.hpp"
#include "engine/input/finger.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/node_lookup.hpp"
#include "engine/store/user_default.hpp"

namespace {

void setUpContent() {
    static bool done = false;
    if (done) return;
    done = true;
    auto& files = eng::FileUtils::instance();
    const char* env = std::getenv("GAME_CONTENT_DIR");
    files.setContentRoot(env ? env : GAME_BENCH_CONTENT_DIR);
    for (const char* dir : {"Armatures", "misc", "scenes", "sounds", "starsPop", "promotion"})
        files.addSearchPath(dir);
    const auto data = std::filesystem::temp_directory_path() / "game-level-bench";
    std::filesystem::create_directories(data);
    files.setWritablePath(data.string());
    eng::UserDefault::instance().open(files.writablePath());
}

void frames(int n) {
    for (int i = 0; i < n; ++i) eng::Director::instance().mainLoop(1.0 / 30);
}

// The level as a child plays it: entered, its big banner closed, its intro run.
void enter(int level) {
    auto& director = eng::Director::instance();
    director.reset();
    director.runWithScene(game::buildScene(game::Destination::playLevel(level)));
    frames(30);
    if (eng::Node* banner = eng::findNodeByPath(director.getRunningScene(), "BigBannerPromotion")) {
        if (eng::Node* cross = banner->findDescendant("cross")) {
            eng::Finger finger;
            finger.press(eng::worldCentre(*cross));
            finger.release(eng::worldCentre(*cross));
        }
    }
    frames(120);
}

void BM_LevelLogic(benchmark::State& state) {
    setUpContent();
    enter(int(state.range(0)));
    for (auto _ : state) eng::Director::instance().mainLoop(1.0 / 30);
}
BENCHMARK(BM_LevelLogic)->DenseRange(1, 4)->Unit(benchmark::kMillisecond);

void BM_LevelDraw(benchmark::State& state) {
    setUpContent();
    enter(int(state.range(0)));
    auto renderer = eng::Renderer::createHeadless();
    for (auto _ : state) renderer->drawFrame();
    state.counters["quads"] = renderer->lastStats().quads;
    state.counters["drawn"] = renderer->lastStats().drawn;
}
BENCHMARK(BM_LevelDraw)->DenseRange(1, 4)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    eng::Director::instance().reset();
    eng::UserDefault::instance().close();
    return 0;
}
