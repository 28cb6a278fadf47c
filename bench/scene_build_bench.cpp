// Scene builds, cold: from creating a scene to its first frame drawn, for the loading scene, the
// main menu, level selection and each level. Every scene empties the texture cache as it is made,
// so each build decodes its pictures again and the first frame uploads them to the renderer: both
// are inside the figure. The scenes take turns within every round (forwards, then backwards in
// the next round), and each build starts from an empty director, so nothing of the scene before
// is torn down inside the timing.
//
//   scene_build_bench [--rounds N]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench/play_through.hpp"
#include "bench/spread.hpp"
#include "engine/base/frame_view.hpp"
#include "engine/director/director.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/texture.hpp"
#include "frame/scene_router.hpp"

namespace {

struct Build {
    const char* name;
    game::Destination destination;
};

const std::vector<Build>& builds() {
    static const std::vector<Build> table = {
        {"loading scene", game::Destination::loading()},
        {"main menu", game::Destination::mainMenu()},
        {"level selection", game::Destination::levelSelection()},
        {"care level (1)", game::Destination::playLevel(1)},
        {"cleaning level (2)", game::Destination::playLevel(2)},
        {"dress-up level (3)", game::Destination::playLevel(3)},
        {"dress-up level (4)", game::Destination::playLevel(4)},
    };
    return table;
}

// The view the session started with. Director::reset() lets the view go with everything else,
// and the scenes are laid out on its design area and drawn through it: without it a scene is
// built on an empty screen and drawn at no scale, where no loading screen covers what lies
// beneath, so every build gets the view back.
struct ViewShape {
    eng::Size frame, design;
};

void giveView(const ViewShape& shape) {
    auto view = std::make_unique<eng::FrameView>("scene builds", shape.frame);
    view->setDesignResolutionSize(shape.design.width, shape.design.height,
                                  eng::ResolutionPolicy::ExactFit);
    eng::Director::instance().setView(std::move(view));
}

struct Samples {
    std::vector<double> created, entered, drawn, total, rest;
    size_t pictures = 0;
};

void buildOnce(const Build& b, const ViewShape& shape, eng::Renderer& renderer, Samples& out) {
    auto& director = eng::Director::instance();
    director.reset();
    giveView(shape);
    const auto start = std::chrono::steady_clock::now();
    auto scene = game::buildScene(b.destination);
    const double created = bench::millisecondsSince(start);
    director.runWithScene(scene);
    scene.reset();
    director.mainLoop(1.0 / 30);
    const double entered = bench::millisecondsSince(start);
    renderer.drawFrame();
    const double total = bench::millisecondsSince(start);
    // What the first frame did not need decodes on behind it; shown apart, so nothing is hidden.
    eng::TextureCache::instance().collectAllDecoded();
    out.rest.push_back(bench::millisecondsSince(start) - total);
    out.created.push_back(created);
    out.entered.push_back(entered - created);
    out.drawn.push_back(total - entered);
    out.total.push_back(total);
    out.pictures = eng::TextureCache::instance().size();
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 7;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--rounds") == 0) rounds = std::max(1, std::atoi(argv[i + 1]));
    }
    bench::PlayThrough game("scenes");
    if (!game.start()) {
        std::fprintf(stderr, "scene_build_bench: %s\n", game.error().c_str());
        return 1;
    }
    const eng::FrameView* view = eng::Director::instance().getView();
    if (!view) {
        std::fprintf(stderr, "scene_build_bench: the session set no view\n");
        return 1;
    }
    const ViewShape shape{view->getFrameSize(), view->getDesignResolutionSize()};
    auto renderer = eng::Renderer::createHeadless(960, 640);
    if (!renderer) {
        std::fprintf(stderr, "scene_build_bench: no headless renderer\n");
        return 1;
    }
    std::vector<Samples> samples(builds().size());
    for (int r = 0; r < rounds; ++r) {
        for (size_t k = 0; k < builds().size(); ++k) {
            const size_t i = r % 2 == 0 ? k : builds().size() - 1 - k;
            buildOnce(builds()[i], shape, *renderer, samples[i]);
        }
    }
    eng::Director::instance().reset();

    std::printf("Scene builds, cold, %d rounds; ms as min / median / max.\n\n", rounds);
    std::printf("%-20s %-22s %-22s %-22s %-22s %-22s %s\n", "scene", "created",
                "entered, first logic", "first frame drawn", "total", "then the rest decoded",
                "pictures");
    for (size_t i = 0; i < builds().size(); ++i) {
        const Samples& s = samples[i];
        std::printf("%-20s %-22s %-22s %-22s %-22s %-22s %zu\n", builds()[i].name,
                    bench::formatSpread(bench::spreadOf(s.created), 2).c_str(),
                    bench::formatSpread(bench::spreadOf(s.entered), 2).c_str(),
                    bench::formatSpread(bench::spreadOf(s.drawn), 2).c_str(),
                    bench::formatSpread(bench::spreadOf(s.total), 2).c_str(),
                    bench::formatSpread(bench::spreadOf(s.rest), 2).c_str(), s.pictures);
    }
    return 0;
}
