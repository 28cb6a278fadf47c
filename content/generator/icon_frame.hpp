#pragma once

// The drawing frame every icon painter gets: unit-square coordinates on the icon's square.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <vector>

#include "canvas.hpp"
#include "icons.hpp"

namespace gen::icon {

constexpr float kPi = std::numbers::pi_v<float>;

// Unit-square coordinates (0..1, y down) mapped onto the icon's square.
struct Frame {
    Canvas& canvas;
    float cx, cy, s;
    const IconStyle& style;

    Vec p(float x, float y) const { return {cx + (x - 0.5f) * s, cy + (y - 0.5f) * s}; }
    float l(float v) const { return v * s; }
    Shape rect(float x0, float y0, float x1, float y1, float r) const {
        Vec a = p(x0, y0), b = p(x1, y1);
        return roundedRect(a.x, a.y, b.x, b.y, l(r));
    }
    Shape disc(float x, float y, float r) const {
        Vec c = p(x, y);
        return circle(c.x, c.y, l(r));
    }
    Shape oval(float x, float y, float rx, float ry) const {
        Vec c = p(x, y);
        return ellipse(c.x, c.y, l(rx), l(ry));
    }
    Shape line(float x0, float y0, float x1, float y1, float w) const {
        return capsule(p(x0, y0), p(x1, y1), l(w));
    }
    Shape poly(std::initializer_list<Vec> unitPoints) const {
        std::vector<Vec> pts;
        for (Vec v : unitPoints) pts.push_back(p(v.x, v.y));
        return polygon(std::move(pts));
    }
    // An arc of a circle from angle a0 to a1 (radians, 0 = right, clockwise on screen).
    Shape arc(float x, float y, float r, float a0, float a1, float w) const {
        std::vector<Vec> pts;
        const int steps = 24;
        for (int i = 0; i <= steps; ++i) {
            float a = a0 + (a1 - a0) * static_cast<float>(i) / steps;
            pts.push_back(p(x + r * std::cos(a), y + r * std::sin(a)));
        }
        return stroke(pts, l(w));
    }
    float edge() const { return std::max(1.0f, s * 0.035f); }
    Colour ink() const { return darker(style.main, 0.6f); }
    // A part with a dark rim, so silhouettes stay readable on any background.
    void body(const Shape& shape, Colour c) const {
        canvas.fill(grow(shape, edge()), darker(c, 0.55f));
        canvas.fill(shape, c);
    }
    void flat(const Shape& shape, Colour c) const { canvas.fill(shape, c); }
    void shine(float x, float y, float rx, float ry) const {
        flat(oval(x, y, rx, ry), Colour{1, 1, 1, 0.45f});
    }
};

using Painter = void (*)(const Frame&);

}  // namespace gen::icon
