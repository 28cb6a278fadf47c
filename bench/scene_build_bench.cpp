// Scene builds, cold: from creating a scene to its first frame drawn, for the loading scene, the
// main menu, level selection and each level. Every scene empties the texture cache as it is made,
// so each build decodes its pictures again and the first frame uploads them to the renderer: both
// are inside the figure. The scenes take turns within every round (forwards, then backwards in
// the next round), and each build starts from an empty director, so nothing of the scene before
// is torn down inside the timing.
//
// Then each scene again after a prefetch (game::prefetchFor), as the game has it where it knows
// the destination while the scene before still runs: the main menu during the loading scene
// (3.5 s) and level selection while the play button's way out plays (1.5 s). The bench waits
// for the pictures decoded ahead before the timing starts, and shows how long that took: the
// scene before must last that long for the figure to hold. The levels are not prefetched by the
// game (their destination is known only on the touch that leaves for them); theirs show what a
// prefetch would give.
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
    const char* ahead;  // how long the game decodes it ahead, or "" when it does not
};

const std::vector<Build>& builds() {
    static const std::vector<Build> table = {
        {"loading scene", game::Destination::loading(), ""},
        {"main menu", game::Destination::mainMenu(), "3.5 s"},
        {"level selection", game::Destination::levelSelection(), "1.5 s"},
        {"care level (1)", game::Destination::playLevel(1), ""},
        {"cleaning level (2)", game::Destination::playLevel(2), ""},
        {"dress-up level (3)", game::Destination::playLevel(3), ""},
        {"dress-up level (4)", game::Destination::playLevel(4), ""},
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
    std::vector<double> ahead, created, entered, drawn, total, rest;
    size_t pictures = 0;
};

// Every picture decoded ahead, waited for.
void collectPrefetched() {
    for (const auto& picture : eng::TextureCache::instance().prefetched())
        if (auto held = picture.lock()) held->collect();
}

void buildOnce(const Build& b, bool prefetch, const ViewShape& shape, eng::Renderer& renderer,
               Samples& out) {
    auto& director = eng::Director::instance();
    director.reset();
    giveView(shape);
    // Nothing of the scene before is kept for this one, as the scene's own set-up has it.
    eng::TextureCache::instance().removeAllTextures();
    if (prefetch) {
        const auto asked = std::chrono::steady_clock::now();
        game::prefetchFor(b.destination);
        collectPrefetched();
        out.ahead.push_back(bench::millisecondsSince(asked));
    }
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
    // What this scene decodes ahead for the next (the loading scene's menu) stays out of the
    // next build's time.
    collectPrefetched();
}

void print(const char* title, int rounds, const std::vector<Samples>& samples, bool prefetch) {
    std::printf("%s, %d rounds; ms as min / median / max.\n\n", title, rounds);
    std::printf("%-20s %-22s %-22s %-22s %-22s %-22s %-8s", "scene", "created",
                "entered, first logic", "first frame drawn", "total", "then the rest decoded",
                "pictures");
    if (prefetch) std::printf(" %-22s %s", "decoded ahead in", "the game decodes ahead for");
    std::printf("\n");
    for (size_t i = 0; i < builds().size(); ++i) {
        const Samples& s = samples[i];
        std::printf("%-20s %-22s %-22s %-22s %-22s %-22s %-8zu", builds()[i].name,
                    bench::formatSpread(bench::spreadOf(s.created), 2).c_str(),
                    bench::formatSpread(bench::spreadOf(s.entered), 2).c_str(),
                    bench::formatSpread(bench::spreadOf(s.drawn), 2).c_str(),
                    bench::formatSpread(bench::spreadOf(s.total), 2).c_str(),
                    bench::formatSpread(bench::spreadOf(s.rest), 2).c_str(), s.pictures);
        if (prefetch) {
            std::printf(" %-22s %s", bench::formatSpread(bench::spreadOf(s.ahead), 2).c_str(),
                        *builds()[i].ahead ? builds()[i].ahead : "no");
        }
        std::printf("\n");
    }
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
    std::vector<Samples> cold(builds().size()), ahead(builds().size());
    for (int r = 0; r < rounds; ++r) {
        // Cold and prefetched builds of the same scene one after the other, their order swapped
        // every round.
        for (size_t k = 0; k < builds().size(); ++k) {
            const size_t i = r % 2 == 0 ? k : builds().size() - 1 - k;
            for (bool prefetch : {r % 2 == 0, r % 2 != 0})
                buildOnce(builds()[i], prefetch, shape, *renderer, prefetch ? ahead[i] : cold[i]);
        }
    }
    eng::Director::instance().reset();

    print("Scene builds, cold", rounds, cold, false);
    std::printf("\n");
    print("Scene builds after a prefetch", rounds, ahead, true);
    return 0;
}
