#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace gen {

// Straight (not premultiplied) RGBA, each channel 0..1.
struct Colour {
    float r = 0, g = 0, b = 0, a = 1;
};

// "#rrggbb" or "#rrggbbaa"; throws std::invalid_argument on anything else.
Colour parseColour(std::string_view text);
Colour mix(Colour a, Colour b, float t);
inline Colour lighter(Colour c, float t) {
    return mix(c, Colour{1, 1, 1, c.a}, t);
}
inline Colour darker(Colour c, float t) {
    return mix(c, Colour{0, 0, 0, c.a}, t);
}
inline Colour withAlpha(Colour c, float a) {
    return Colour{c.r, c.g, c.b, a};
}

struct Vec {
    float x = 0, y = 0;
};

// A shape is a signed distance in pixels (negative inside) plus the box outside of which it
// certainly does not reach, so painting only visits the pixels that can be touched. Distances
// give antialiased edges and outlines for free.
struct Shape {
    std::function<float(float, float)> sdf;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

Shape circle(float cx, float cy, float r);
Shape ellipse(float cx, float cy, float rx, float ry);
Shape roundedRect(float x0, float y0, float x1, float y1, float radius);
Shape polygon(std::vector<Vec> points);
Shape star(float cx, float cy, float outer, float inner, int points, float rotation = 0);
Shape heart(float cx, float cy, float size);
Shape capsule(Vec a, Vec b, float width);
// A thick curve through the points (a polyline of capsules).
Shape stroke(const std::vector<Vec>& points, float width);
// Points along cubic Bezier segments: start, then (control, control, end) per segment, each
// segment sampled finely enough that its facets stay below a pixel at these sizes.
std::vector<Vec> bezier(const std::vector<Vec>& controls, int steps = 16);
// The closed outline of those segments, filled.
Shape curve(const std::vector<Vec>& controls);
Shape unite(std::vector<Shape> parts);
Shape subtract(Shape from, Shape hole);
Shape intersect(Shape a, Shape b);
// The band of the given width centred on the shape's edge.
Shape outline(Shape s, float width);
// The shape grown (positive) or shrunk (negative) by d pixels.
Shape grow(Shape s, float d);
Shape translate(Shape s, float dx, float dy);

class Canvas {
public:
    Canvas(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    Colour at(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }

    void fill(const Shape& shape, Colour colour);
    void fill(const Shape& shape, const std::function<Colour(float, float)>& paint);
    void fillAll(Colour colour);
    void verticalGradient(Colour top, Colour bottom);
    // A dot whose alpha falls off smoothly to zero at the radius: particles and glows.
    void softDot(float cx, float cy, float radius, Colour centre, Colour edge);
    // Flips the picture left to right.
    void mirror();
    // Flips the picture top to bottom.
    void flip();
    // Moves the drawing down so that its lowest visible row is the picture's bottom row: a
    // thing put down on a shelf stands on its own bottom edge.
    void restOnBottom();

    // Pixels as RGBA8888 bytes, row after row, top row first.
    std::vector<std::uint8_t> rgba() const;

private:
    void blend(int x, int y, Colour c, float coverage);

    int width_;
    int height_;
    std::vector<Colour> pixels_;
};

}  // namespace gen
