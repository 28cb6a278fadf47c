// The cost of one typical frame drawn headless with the software renderer: through the engine,
// and the same quads handed straight to SDL_RenderCopy/RenderCopyEx, to keep the engine's
// drawing strategy honest. Prints both and their ratio at the end.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <vector>

#include "engine/director/director.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/draw_list.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/sprite.hpp"
#include "engine/scene/texture.hpp"

namespace {

using namespace eng;

// A picture with soft alpha edges, like the game's art: a disc fading out towards its rim.
TexturePtr discTexture(int size, Color4B color) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
    auto* px = static_cast<Uint32*>(s->pixels);
    float r = size / 2.0f;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float d = std::hypot(x + 0.5f - r, y + 0.5f - r) / r;
            float a = std::clamp((1.0f - d) * 3.0f, 0.0f, 1.0f);
            px[y * (s->pitch / 4) + x] =
                SDL_MapRGBA(s->format, color.r, color.g, color.b, Uint8(a * color.a));
        }
    }
    return std::make_shared<Texture>(s, "<disc>");
}

TexturePtr backgroundTexture() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 960, 640, 32, SDL_PIXELFORMAT_RGBA32);
    auto* px = static_cast<Uint32*>(s->pixels);
    for (int y = 0; y < 640; ++y) {
        for (int x = 0; x < 960; ++x) {
            px[y * (s->pitch / 4) + x] =
                SDL_MapRGBA(s->format, Uint8(x / 4), Uint8(y / 3), 90, 255);
        }
    }
    return std::make_shared<Texture>(s, "<background>");
}

struct Stage {
    std::shared_ptr<Scene> scene;
    std::vector<std::shared_ptr<Sprite>> scaled;
    std::vector<std::shared_ptr<Sprite>> particles;
    std::vector<float> particleBase;
};

std::shared_ptr<Sprite> add(Scene& scene, TexturePtr tex, float x, float y) {
    auto s = Sprite::create();
    s->setTexture(std::move(tex));
    s->setPosition(x, y);
    scene.addChild(s);
    return s;
}

Stage& stage() {
    static Stage st = [] {
        Stage s;
        Director::instance().reset();
        s.scene = Scene::create();
        Director::instance().runWithScene(s.scene);
        Director::instance().mainLoop(1.0 / 30);
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> xs(0, 960), ys(0, 640), unit(0, 1);
        auto bg = add(*s.scene, backgroundTexture(), 480, 320);
        (void)bg;
        auto big = discTexture(128, {255, 200, 80, 255});
        auto other = discTexture(128, {80, 200, 255, 255});
        for (int i = 0; i < 40; ++i) add(*s.scene, big, xs(rng), ys(rng));
        for (int i = 0; i < 40; ++i) {
            auto sp = add(*s.scene, other, xs(rng), ys(rng));
            sp->setScale(1.3f);
            s.scaled.push_back(sp);
        }
        for (int i = 0; i < 5; ++i) {
            auto sp = add(*s.scene, big, xs(rng), ys(rng));
            sp->setRotation(15.0f + 30.0f * i);
        }
        auto dot = discTexture(32, {255, 255, 255, 255});
        for (int i = 0; i < 200; ++i) {
            auto sp = add(*s.scene, dot, 300 + 360 * unit(rng), 200 + 240 * unit(rng));
            float scale = 0.2f + 0.8f * unit(rng);
            sp->setScale(scale);
            sp->setOpacity(Uint8(80 + 175 * unit(rng)));
            sp->setColor({255, Uint8(120 + 135 * unit(rng)), 60});
            sp->setAdditiveBlend(i % 2 == 0);
            s.particles.push_back(sp);
            s.particleBase.push_back(scale);
        }
        return s;
    }();
    return st;
}

// What each benchmark measured, in milliseconds a frame.
std::map<std::string, double>& results() {
    static std::map<std::string, double> r;
    return r;
}

template <class Body>
void timed(benchmark::State& state, const char* name, Body body) {
    double total = 0;
    int64_t n = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        body(n);
        total += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                     .count();
        ++n;
    }
    if (n > 0) {
        results()[name] = total / double(n);
        state.counters["ms_per_frame"] = total / double(n);
    }
}

void BM_EngineFrame(benchmark::State& state) {
    stage();
    auto renderer = Renderer::createHeadless();
    renderer->setScaleCacheEnabled(state.range(0) != 0);
    timed(state, state.range(0) ? "engine" : "engine_no_cache",
          [&](int64_t) { renderer->drawFrame(); });
    state.counters["drawn"] = renderer->lastStats().drawn;
}
BENCHMARK(BM_EngineFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// Every scaled sprite and particle changes size each frame: the pre-scaled copies miss all the
// time (a zoom animation at its worst).
void BM_EngineFrameAnimatedScales(benchmark::State& state) {
    Stage& st = stage();
    auto renderer = Renderer::createHeadless();
    timed(state, "engine_animated", [&](int64_t frame) {
        auto wobble = [&](size_t i) { return 0.1f * std::sin(float(frame) * 0.37f + float(i)); };
        for (size_t i = 0; i < st.scaled.size(); ++i) st.scaled[i]->setScale(1.3f + wobble(i));
        for (size_t i = 0; i < st.particles.size(); ++i) {
            st.particles[i]->setScale(st.particleBase[i] * (1.0f + wobble(i)));
        }
        renderer->drawFrame();
    });
    state.counters["misses"] = renderer->lastStats().scaledMisses;
    state.counters["hits"] = renderer->lastStats().scaledHits;
    for (auto& sp : st.scaled) sp->setScale(1.3f);
    for (size_t i = 0; i < st.particles.size(); ++i) st.particles[i]->setScale(st.particleBase[i]);
}
BENCHMARK(BM_EngineFrameAnimatedScales)->Unit(benchmark::kMillisecond);

// The same quads as the engine draws them, handed to SDL as they come.
void BM_DirectSdlFrame(benchmark::State& state) {
    stage();
    DrawList list;
    Director::instance().collectFrame(list);
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 960, 640, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(target);
    struct Call {
        SDL_Texture* tex;
        SDL_Rect src;
        SDL_FRect dst;
        double angle;
        SDL_RendererFlip flip;
        Color4B color;
        bool additive;
    };
    std::map<const Texture*, SDL_Texture*> textures;
    std::vector<Call> calls;
    for (const DrawQuad& q : list.quads()) {
        const Texture* t = q.texture.get();
        if (!textures.count(t)) textures[t] = SDL_CreateTextureFromSurface(r, t->surface());
        const AffineTransform& m = q.toWorld;
        float sx = std::hypot(m.a, m.b), sy = std::hypot(m.c, m.d);
        float w = q.local.size.width * sx, h = q.local.size.height * sy;
        Vec2 c = m.apply({q.local.midX(), q.local.midY()});
        Call call{textures[t],
                  {int(q.source.minX()), int(q.source.minY()), int(q.source.size.width),
                   int(q.source.size.height)},
                  {c.x - w / 2, 640 - c.y - h / 2, w, h},
                  -std::atan2(m.b, m.a) * 180.0 / M_PI,
                  SDL_FLIP_NONE,
                  q.color,
                  q.additive};
        calls.push_back(call);
    }
    timed(state, "direct", [&](int64_t) {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        for (const Call& c : calls) {
            SDL_SetTextureColorMod(c.tex, c.color.r, c.color.g, c.color.b);
            SDL_SetTextureAlphaMod(c.tex, c.color.a);
            SDL_SetTextureBlendMode(c.tex, c.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
            if (c.angle != 0) {
                SDL_RenderCopyExF(r, c.tex, &c.src, &c.dst, c.angle, nullptr, c.flip);
            } else {
                SDL_RenderCopyF(r, c.tex, &c.src, &c.dst);
            }
        }
    });
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(target);
}
BENCHMARK(BM_DirectSdlFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    auto& r = results();
    if (r.count("engine") && r.count("direct")) {
        std::printf("frame: engine %.3f ms, direct SDL %.3f ms, engine/direct %.2f\n", r["engine"],
                    r["direct"], r["engine"] / r["direct"]);
    }
    if (r.count("engine_no_cache") && r.count("direct")) {
        std::printf("frame: engine without pre-scaled copies %.3f ms, engine/direct %.2f\n",
                    r["engine_no_cache"], r["engine_no_cache"] / r["direct"]);
    }
    if (r.count("engine_animated") && r.count("direct")) {
        std::printf("frame: engine with every scale changing %.3f ms, engine/direct %.2f\n",
                    r["engine_animated"], r["engine_animated"] / r["direct"]);
    }
    Director::instance().reset();
    stage().scene.reset();
    return 0;
}
