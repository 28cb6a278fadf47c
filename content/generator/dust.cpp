/*
 * Paints a patch of dust from back to front: a wide glow, fainter haze, fluff balls with wisps,
 * then small dark specks. Everything blends over what the canvas already holds. All marks draw
 * from one random stream, so the same size, colour and seed repeat the picture, while adding or
 * reordering draws changes every later mark.
 */
#include "dust.hpp"

#include <algorithm>
#include <cmath>

namespace gen {

namespace {

// An xorshift generator; unit() uses the low 16 bits and can return both 0 and 1.
struct Scatter {
    std::uint32_t state;
    float unit() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state & 0xffffu) / 65535.0f;
    }
};

}  // namespace

void paintDust(Canvas& c, const nlohmann::json& p, std::uint32_t seed) {
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    const Colour fluff = parseColour(p.value("colour", std::string("#9a8d80")));
    // A zero state would stay zero for ever, so the lowest bit is forced on; seeds 6 and 7
    // therefore give the same dust.
    Scatter rng{seed | 1u};
    // A point in the oval, more often near its middle.
    auto place = [&](float spread) {
        float a = rng.unit() * 6.2832f, d = std::sqrt(rng.unit()) * spread;
        return Vec{w / 2 + std::cos(a) * d * w / 2, h / 2 + std::sin(a) * d * h / 2};
    };
    c.softDot(w / 2, h / 2, std::min(w, h) * 0.5f, withAlpha(fluff, 0.45f), withAlpha(fluff, 0));
    for (int i = 0; i < 3; ++i) {
        Vec v = place(0.45f);
        c.softDot(v.x, v.y, std::min(w, h) * 0.32f, withAlpha(fluff, 0.3f), withAlpha(fluff, 0));
    }
    const float unit = std::min(w, h);
    for (int i = 0; i < 7; ++i) {  // fluff balls: a few soft puffs with a wisp
        Vec v = place(0.7f);
        // Between 9 and 16 pixels on a canvas whose shorter side is 100.
        float r = unit * (0.09f + 0.07f * rng.unit());
        for (int k = 0; k < 4; ++k) {
            float dx = (rng.unit() - 0.5f) * r * 1.4f, dy = (rng.unit() - 0.5f) * r * 1.0f;
            c.softDot(v.x + dx, v.y + dy, r, withAlpha(lighter(fluff, 0.1f), 0.95f),
                      withAlpha(fluff, 0));
        }
        Vec end{v.x + (rng.unit() - 0.5f) * r * 5, v.y + (rng.unit() - 0.5f) * r * 2};
        c.fill(capsule(v, end, std::max(1.0f, unit * 0.012f)),
               withAlpha(darker(fluff, 0.2f), 0.6f));
    }
    for (int i = 0; i < 60; ++i) {  // specks and crumbs
        Vec v = place(0.95f);
        // The lower limit keeps specks visible on small canvases.
        float r = std::max(0.8f, unit * (0.01f + 0.02f * rng.unit()));
        c.fill(circle(v.x, v.y, r), withAlpha(darker(fluff, 0.45f + 0.3f * rng.unit()), 0.9f));
    }
}

}  // namespace gen
