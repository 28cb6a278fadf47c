#pragma once

// The drawing frame of the pictures that fill their whole rectangle (furniture, clothes, the
// close-up things): unit coordinates across the width and down the height, so a tall needle and
// a wide table are drawn in the same terms. Lengths that must stay round (radii, line widths)
// are in units of the shorter side.
#include <algorithm>
#include <initializer_list>
#include <numbers>
#include <vector>

#include "canvas.hpp"

namespace gen::object {

constexpr float kPi = std::numbers::pi_v<float>;

struct Look {
    Colour main;
    Colour detail;
    int variant = 0;
    Colour second;  // a second piece's colour: the trousers under an outfit's shirt
};

struct Box {
    Canvas& canvas;
    float x0, y0, w, h;
    Look look;

    Vec p(float u, float v) const { return {x0 + u * w, y0 + v * h}; }
    float l(float v) const { return v * std::min(w, h); }
    Shape rect(float u0, float v0, float u1, float v1, float r) const {
        Vec a = p(u0, v0), b = p(u1, v1);
        return roundedRect(a.x, a.y, b.x, b.y, l(r));
    }
    Shape disc(float u, float v, float r) const {
        Vec c = p(u, v);
        return circle(c.x, c.y, l(r));
    }
    // An ellipse whose radii are fractions of the width and of the height.
    Shape oval(float u, float v, float ru, float rv) const {
        Vec c = p(u, v);
        return ellipse(c.x, c.y, ru * w, rv * h);
    }
    Shape line(float u0, float v0, float u1, float v1, float width) const {
        return capsule(p(u0, v0), p(u1, v1), l(width));
    }
    Shape poly(std::initializer_list<Vec> units) const {
        std::vector<Vec> pts;
        for (Vec v : units) pts.push_back(p(v.x, v.y));
        return polygon(std::move(pts));
    }
    // A closed shape of cubic Bezier segments: start, then (control, control, end) per segment.
    Shape curve(std::initializer_list<Vec> units) const {
        std::vector<Vec> pts;
        for (Vec v : units) pts.push_back(p(v.x, v.y));
        return gen::curve(pts);
    }
    // An open Bezier path drawn as a line of the given width.
    Shape path(std::initializer_list<Vec> units, float width) const {
        std::vector<Vec> pts;
        for (Vec v : units) pts.push_back(p(v.x, v.y));
        return stroke(bezier(pts, 12), l(width));
    }
    float edge() const { return std::max(1.2f, std::min(w, h) * 0.03f); }

    // A part in the cartoon style: a dark rim, and paint lit from the top left, shading to a
    // darker bottom right.
    void part(const Shape& shape, Colour c) const {
        canvas.fill(grow(shape, edge()), darker(c, 0.55f));
        shade(shape, c);
    }
    void shade(const Shape& shape, Colour c) const {
        const float sx = shape.x0, sy = shape.y0;
        const float span = std::max(1.0f, (shape.x1 - sx) * 0.35f + (shape.y1 - sy));
        const Colour top = lighter(c, 0.28f), bottom = darker(c, 0.14f);
        canvas.fill(shape, [=](float x, float y) {
            return mix(top, bottom, ((x - sx) * 0.35f + (y - sy)) / span);
        });
    }
    void flat(const Shape& shape, Colour c) const { canvas.fill(shape, c); }
    void ink(const Shape& shape) const { canvas.fill(shape, darker(look.main, 0.55f)); }
    void shine(float u, float v, float ru, float rv) const {
        flat(oval(u, v, ru, rv), Colour{1, 1, 1, 0.5f});
    }
    // The same drawing in a part of this box (the small grid pictures show a whole outfit).
    Box sub(float u0, float v0, float u1, float v1) const {
        return Box{canvas, x0 + u0 * w, y0 + v0 * h, (u1 - u0) * w, (v1 - v0) * h, look};
    }
};

using Painter = void (*)(const Box&);

}  // namespace gen::object
