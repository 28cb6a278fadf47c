/*
 * Draws smooth-edged pictures from signed distances. A Shape pairs a function, negative inside and
 * positive outside and measured in pixels, with a box around the shape; the combining functions
 * wrap the functions of other shapes and work out a new box. Canvas::fill visits only the pixels
 * near that box, turns the distance at each pixel's centre into coverage and blends the paint in,
 * so a box that is too small cuts the shape off. Pixels stay as floats, with colour not multiplied
 * by alpha, until rgba() makes bytes of them. Row 0 is the top and y grows downwards.
 */
#include "canvas.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <stdexcept>
#include <string>

namespace gen {

namespace {

// Returns -1 for anything but a hex digit, which parseColour turns into an exception.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

constexpr float kPi = std::numbers::pi_v<float>;

float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

float length(float x, float y) {
    return std::sqrt(x * x + y * y);
}

// h is how far along a to b the nearest point lies, clamped so that it never leaves the segment.
// From (0,0) to (10,0), the point (13,4) gives h = 1.3, clamped to 1, and so the distance 5 to the
// end b. When both ends coincide h is 0, which avoids dividing by zero and leaves the distance to
// a.
float segmentDistance(float px, float py, Vec a, Vec b) {
    float bax = b.x - a.x, bay = b.y - a.y;
    float pax = px - a.x, pay = py - a.y;
    float len2 = bax * bax + bay * bay;
    float h = len2 > 0 ? clamp01((pax * bax + pay * bay) / len2) : 0.0f;
    return length(pax - bax * h, pay - bay * h);
}

}  // namespace

Colour parseColour(std::string_view text) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
        throw std::invalid_argument("colour must be #rrggbb or #rrggbbaa: " + std::string(text));
    // Alpha starts at 1 so that the six-digit form is opaque; "#ff8000" gives 1, 128/255, 0 and 1.
    float channels[4] = {0, 0, 0, 1};
    for (size_t i = 1, c = 0; i < text.size(); i += 2, ++c) {
        int hi = hexDigit(text[i]), lo = hexDigit(text[i + 1]);
        if (hi < 0 || lo < 0) throw std::invalid_argument("bad colour: " + std::string(text));
        channels[c] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return Colour{channels[0], channels[1], channels[2], channels[3]};
}

Colour mix(Colour a, Colour b, float t) {
    t = clamp01(t);
    return Colour{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                  a.a + (b.a - a.a) * t};
}

Shape circle(float cx, float cy, float r) {
    return Shape{[=](float x, float y) { return length(x - cx, y - cy) - r; }, cx - r, cy - r,
                 cx + r, cy + r};
}

Shape ellipse(float cx, float cy, float rx, float ry) {
    // Scaled-circle distance: exact on the axes, close enough elsewhere for edges of a pixel.
    float m = std::min(rx, ry);
    return Shape{[=](float x, float y) { return (length((x - cx) / rx, (y - cy) / ry) - 1) * m; },
                 cx - rx, cy - ry, cx + rx, cy + ry};
}

// The radius is held to half the shorter side: a 40 by 20 box asked for 15 gets 10 and has fully
// round ends.
Shape roundedRect(float x0, float y0, float x1, float y1, float radius) {
    float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    float hx = (x1 - x0) / 2, hy = (y1 - y0) / 2;
    float r = std::min({radius, hx, hy});
    return Shape{[=](float x, float y) {
                     // Taking absolute values folds all four corners into one. q is measured from
                     // an inner box shrunk by r: its positive parts give the distance outside that
                     // box, and its larger negative part the depth within. At the centre of a 40
                     // by 20 box with r = 5, q is (-15, -5) and the result is -5 - 5 = -10, the
                     // distance to the nearest side.
                     float qx = std::abs(x - cx) - hx + r, qy = std::abs(y - cy) - hy + r;
                     return length(std::max(qx, 0.0f), std::max(qy, 0.0f)) +
                            std::min(std::max(qx, qy), 0.0f) - r;
                 },
                 x0, y0, x1, y1};
}

// The distance is that to the nearest edge, and its sign comes from the even-odd rule, so an area
// that the outline encloses twice counts as outside.
Shape polygon(std::vector<Vec> points) {
    float x0 = std::numeric_limits<float>::max(), y0 = x0, x1 = -x0, y1 = -x0;
    for (const Vec& p : points) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    return Shape{
        [pts = std::move(points)](float x, float y) {
            float best = std::numeric_limits<float>::max();
            bool inside = false;
            // j starts at the last point, so the closing edge is included and callers need not
            // repeat the first point.
            for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
                const Vec& a = pts[i];
                const Vec& b = pts[j];
                best = std::min(best, segmentDistance(x, y, a, b));
                // Counts the edges crossed by a ray to the right. Using the same strict comparison
                // for both ends counts a corner shared by two edges once, and it skips level
                // edges, so the division never meets a zero height.
                if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
                    inside = !inside;
            }
            return inside ? -best : best;
        },
        x0, y0, x1, y1};
}

Shape star(float cx, float cy, float outer, float inner, int points, float rotation) {
    std::vector<Vec> pts;
    for (int i = 0; i < points * 2; ++i) {
        float r = (i % 2 == 0) ? outer : inner;
        // Taking off a quarter turn points the first outer tip straight up when rotation is 0.
        // Five points make ten corners, 36 degrees apart.
        float a = rotation - kPi / 2 + static_cast<float>(i) * kPi / static_cast<float>(points);
        pts.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return polygon(std::move(pts));
}

Shape heart(float cx, float cy, float size) {
    // The classic parametric heart, sampled finely enough that its facets stay below a pixel.
    std::vector<Vec> pts;
    const int steps = 72;
    // The curve is 32 units wide, so a size of 34 draws it 32 pixels wide.
    float s = size / 34.0f;
    for (int i = 0; i < steps; ++i) {
        float t = static_cast<float>(i) / steps * 2 * kPi;
        float x = 16 * std::pow(std::sin(t), 3.0f);
        float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
        // The formula's y grows upwards, hence the subtraction, and the 2 moves the curve nearer
        // to being centred on cy. At size 34 the lower tip, where y = -17, lands at cy + 15.
        pts.push_back({cx + x * s, cy - (y + 2) * s});
    }
    return polygon(std::move(pts));
}

Shape capsule(Vec a, Vec b, float width) {
    float r = width / 2;
    return Shape{[=](float x, float y) { return segmentDistance(x, y, a, b) - r; },
                 std::min(a.x, b.x) - r, std::min(a.y, b.y) - r, std::max(a.x, b.x) + r,
                 std::max(a.y, b.y) + r};
}

// Neighbouring capsules share a round end, which rounds the joints. Fewer than two points leave no
// parts, and the result draws nothing.
Shape stroke(const std::vector<Vec>& points, float width) {
    std::vector<Shape> parts;
    for (size_t i = 1; i < points.size(); ++i)
        parts.push_back(capsule(points[i - 1], points[i], width));
    return unite(std::move(parts));
}

// Controls are one start point and then three for each cubic, whose end is the next one's start:
// seven controls make two curves. Leftover controls that do not complete a cubic are ignored.
std::vector<Vec> bezier(const std::vector<Vec>& controls, int steps) {
    std::vector<Vec> pts;
    if (controls.empty()) return pts;
    pts.push_back(controls[0]);
    for (size_t i = 0; i + 3 < controls.size(); i += 3) {
        const Vec a = controls[i], b = controls[i + 1], c = controls[i + 2], d = controls[i + 3];
        // About a point every 3 pixels of the control polygon, at most `steps`: a polygon's
        // distance costs a look at every edge, so short curves stay cheap.
        float reach = std::hypot(b.x - a.x, b.y - a.y) + std::hypot(c.x - b.x, c.y - b.y) +
                      std::hypot(d.x - c.x, d.y - c.y);
        // A control polygon 30 pixels long gets 10 pieces. steps must be at least 2, since
        // std::clamp needs its lower bound not to exceed the upper.
        int n = std::clamp(static_cast<int>(reach / 3), 2, steps);
        // Starts at 1 because the point at t = 0 is already there, as the first control or the end
        // of the previous cubic.
        for (int k = 1; k <= n; ++k) {
            float t = static_cast<float>(k) / static_cast<float>(n), u = 1 - t;
            float wa = u * u * u, wb = 3 * u * u * t, wc = 3 * u * t * t, wd = t * t * t;
            pts.push_back({wa * a.x + wb * b.x + wc * c.x + wd * d.x,
                           wa * a.y + wb * b.y + wc * c.y + wd * d.y});
        }
    }
    return pts;
}

// polygon joins the last point to the first, so an open curve is closed by a straight edge.
Shape curve(const std::vector<Vec>& controls) {
    return polygon(bezier(controls));
}

namespace {
constexpr float kUnionShortcutMargin = 24.0f;
}

Shape unite(std::vector<Shape> parts) {
    // A distance this large gives no coverage anywhere, so an empty union can be filled
    // harmlessly.
    if (parts.empty()) return Shape{[](float, float) { return 1e9f; }, 0, 0, 0, 0};
    float x0 = parts[0].x0, y0 = parts[0].y0, x1 = parts[0].x1, y1 = parts[0].y1;
    for (const Shape& s : parts) {
        x0 = std::min(x0, s.x0), y0 = std::min(y0, s.y0);
        x1 = std::max(x1, s.x1), y1 = std::max(y1, s.y1);
    }
    return Shape{[ps = std::move(parts)](float x, float y) {
                     float d = std::numeric_limits<float>::max();
                     for (const Shape& s : ps) {
                         // Far outside a part's box the distance to the box stands in for the
                         // distance to the part, which keeps big unions (text) cheap. The margin
                         // must exceed any rim grown around a union, or the rim would trace the
                         // box instead of the part.
                         constexpr float m = kUnionShortcutMargin;
                         if (x < s.x0 - m || x > s.x1 + m || y < s.y0 - m || y > s.y1 + m) {
                             // For a box from 0 to 10 and a point at x = 50 level with it, bx is
                             // 40 and the part's own function is never called. The box encloses
                             // the part, so this can fall short of the true distance but not
                             // exceed it.
                             float bx = std::max({s.x0 - x, 0.0f, x - s.x1});
                             float by = std::max({s.y0 - y, 0.0f, y - s.y1});
                             d = std::min(d, length(bx, by));
                             continue;
                         }
                         d = std::min(d, s.sdf(x, y));
                     }
                     return d;
                 },
                 x0, y0, x1, y1};
}

// A point is inside only where it is inside the first shape and outside the hole. Cutting never
// makes a shape larger, so the first box still holds.
Shape subtract(Shape from, Shape hole) {
    float x0 = from.x0, y0 = from.y0, x1 = from.x1, y1 = from.y1;
    return Shape{[f = std::move(from.sdf), h = std::move(hole.sdf)](float x, float y) {
                     return std::max(f(x, y), -h(x, y));
                 },
                 x0, y0, x1, y1};
}

// Boxes that lie well apart leave x0 greater than x1, and fill then visits no pixels.
Shape intersect(Shape a, Shape b) {
    float x0 = std::max(a.x0, b.x0), y0 = std::max(a.y0, b.y0);
    float x1 = std::min(a.x1, b.x1), y1 = std::min(a.y1, b.y1);
    return Shape{[f = std::move(a.sdf), g = std::move(b.sdf)](float x, float y) {
                     return std::max(f(x, y), g(x, y));
                 },
                 x0, y0, x1, y1};
}

// The band straddles the old edge: a width of 4 reaches 2 pixels inwards and 2 outwards, so the
// box grows by only half the width.
Shape outline(Shape s, float width) {
    float w = width / 2;
    return Shape{[f = std::move(s.sdf), w](float x, float y) { return std::abs(f(x, y)) - w; },
                 s.x0 - w, s.y0 - w, s.x1 + w, s.y1 + w};
}

Shape grow(Shape s, float d) {
    // A negative d shrinks the shape but leaves the box as it was, which is merely roomier than
    // needed.
    float g = std::max(d, 0.0f);
    return Shape{[f = std::move(s.sdf), d](float x, float y) { return f(x, y) - d; }, s.x0 - g,
                 s.y0 - g, s.x1 + g, s.y1 + g};
}

Shape translate(Shape s, float dx, float dy) {
    return Shape{[f = std::move(s.sdf), dx, dy](float x, float y) { return f(x - dx, y - dy); },
                 s.x0 + dx, s.y0 + dy, s.x1 + dx, s.y1 + dy};
}

Canvas::Canvas(int width, int height)
    : width_(width),
      height_(height),
      pixels_(static_cast<size_t>(width) * height, Colour{0, 0, 0, 0}) {
    if (width <= 0 || height <= 0) throw std::invalid_argument("canvas size must be positive");
}

// Lays c over the pixel. x and y are not checked here; fill clips them to the canvas first.
void Canvas::blend(int x, int y, Colour c, float coverage) {
    float sa = c.a * coverage;
    if (sa <= 0) return;
    Colour& d = pixels_[static_cast<size_t>(y) * width_ + x];
    float oa = sa + d.a * (1 - sa);
    if (oa <= 0) return;
    float k = d.a * (1 - sa);
    // Dividing by the new alpha keeps the stored colour unmultiplied. Half-covered white on a
    // clear pixel stays full white with alpha 0.5, so soft edges do not darken; on opaque black it
    // becomes mid grey with alpha 1.
    d = Colour{(c.r * sa + d.r * k) / oa, (c.g * sa + d.g * k) / oa, (c.b * sa + d.b * k) / oa, oa};
}

void Canvas::fill(const Shape& shape, Colour colour) {
    fill(shape, [colour](float, float) { return colour; });
}

void Canvas::fill(const Shape& shape, const std::function<Colour(float, float)>& paint) {
    // The box is widened by a pixel because coverage reaches half a pixel past the edge, then
    // clipped to the canvas.
    int xs = std::max(0, static_cast<int>(std::floor(shape.x0 - 1)));
    int ys = std::max(0, static_cast<int>(std::floor(shape.y0 - 1)));
    int xe = std::min(width_ - 1, static_cast<int>(std::ceil(shape.x1 + 1)));
    int ye = std::min(height_ - 1, static_cast<int>(std::ceil(shape.y1 + 1)));
    for (int y = ys; y <= ye; ++y) {
        for (int x = xs; x <= xe; ++x) {
            float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
            // A centre on the edge is half covered; half a pixel inside gives 1 and half a pixel
            // outside gives 0. A distance of -0.2 gives 0.7.
            float coverage = clamp01(0.5f - shape.sdf(px, py));
            if (coverage > 0) blend(x, y, paint(px, py), coverage);
        }
    }
}

void Canvas::fillAll(Colour colour) {
    std::fill(pixels_.begin(), pixels_.end(), colour);
}

void Canvas::verticalGradient(Colour top, Colour bottom) {
    for (int y = 0; y < height_; ++y) {
        // Dividing by height_ - 1 makes the last row exactly the bottom colour; a canvas one row
        // high takes the top colour.
        Colour c = mix(top, bottom, height_ > 1 ? static_cast<float>(y) / (height_ - 1) : 0.0f);
        std::fill_n(pixels_.begin() + static_cast<long>(y) * width_, width_, c);
    }
}

void Canvas::softDot(float cx, float cy, float radius, Colour centre, Colour edge) {
    fill(circle(cx, cy, radius), [=](float x, float y) {
        float t = clamp01(length(x - cx, y - cy) / radius);
        Colour c = mix(centre, edge, t);
        float fall = 1 - t;
        // An S-shaped fade from 1 at the centre to 0 at the rim, level at both ends so that no
        // ring shows: halfway out it is 0.5, three quarters out about 0.16.
        c.a *= fall * fall * (3 - 2 * fall);
        return c;
    });
}

void Canvas::mirror() {
    for (int y = 0; y < height_; ++y) {
        auto row = pixels_.begin() + static_cast<long>(y) * width_;
        std::reverse(row, row + width_);
    }
}

void Canvas::flip() {
    // Only half the rows are visited, since each swap settles two; going further would swap them
    // back. The middle row of an odd height stays put.
    for (int y = 0; y < height_ / 2; ++y)
        std::swap_ranges(pixels_.begin() + static_cast<long>(y) * width_,
                         pixels_.begin() + static_cast<long>(y + 1) * width_,
                         pixels_.begin() + static_cast<long>(height_ - 1 - y) * width_);
}

// Moves the picture down until its lowest row with a pixel over half opaque is the last row.
// Fainter rows beneath it, such as a soft shadow, are pushed off the canvas.
void Canvas::restOnBottom() {
    int lowest = -1;
    for (int y = height_ - 1; y >= 0 && lowest < 0; --y)
        for (int x = 0; x < width_; ++x)
            if (pixels_[static_cast<size_t>(y) * width_ + x].a > 0.5f) {
                lowest = y;
                break;
            }
    // With height 10 and lowest 7 the shift is 2. A picture with nothing solid enough stays where
    // it is.
    const int shift = lowest < 0 ? 0 : height_ - 1 - lowest;
    if (shift == 0) return;
    // The rows move towards the end of the same buffer, so they are copied from the back; a
    // forward copy would overwrite rows it had yet to read.
    std::copy_backward(pixels_.begin(), pixels_.end() - static_cast<long>(shift) * width_,
                       pixels_.end());
    // The top rows still hold their old pixels after the copy and have to be cleared.
    std::fill_n(pixels_.begin(), static_cast<long>(shift) * width_, Colour{0, 0, 0, 0});
}

std::vector<std::uint8_t> Canvas::rgba() const {
    std::vector<std::uint8_t> out;
    out.reserve(pixels_.size() * 4);
    // Clamped before scaling so that no value wraps round in a byte, and rounded to the nearest
    // rather than cut: 0.5 becomes 128.
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(clamp01(v) * 255.0f)); };
    for (const Colour& c : pixels_) {
        out.push_back(byte(c.r));
        out.push_back(byte(c.g));
        out.push_back(byte(c.b));
        out.push_back(byte(c.a));
    }
    return out;
}

}  // namespace gen
