/*
 * Paints one manifest entry into a new canvas, going by its kind, its size and its loose JSON
 * parameters. paintPicture checks the size, passes the canvas to the painter for that kind, and
 * then applies mirror, flip and rest to the finished drawing whatever the kind was. The painters
 * share small helpers that read a parameter or take a default, and they build the picture from
 * back to front. Random decoration is seeded from the entry's name, so the same entry is painted
 * the same way each time. Values that can't be used raise an exception, and the canvas is dropped
 * with it.
 */
#include "pictures.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <stdexcept>

#include "dust.hpp"
#include "font.hpp"
#include "icons.hpp"
#include "objects.hpp"

namespace gen {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
const Colour kWhite{1, 1, 1, 1};

// The fallback covers an absent key and nothing else: a key that holds something other than a
// string throws.
Colour colourParam(const nlohmann::json& p, const char* key, const char* fallback) {
    if (!p.contains(key)) return parseColour(fallback);
    return parseColour(p.at(key).get<std::string>());
}

std::string stringParam(const nlohmann::json& p, const char* key, const char* fallback) {
    return p.contains(key) ? p.at(key).get<std::string>() : std::string(fallback);
}

float numberParam(const nlohmann::json& p, const char* key, float fallback) {
    return p.contains(key) ? p.at(key).get<float>() : fallback;
}

// Small deterministic scatter for decorations, so a picture is the same on every build.
struct Scatter {
    // Must not be zero. The shifts and exclusive-ors below turn zero into zero again, so each
    // number would be 0; hashName avoids that value.
    std::uint32_t state;
    float next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Keeps four decimal digits, so the result lies between 0 and 0.9999: a state of 23456
        // gives 0.3456.
        return static_cast<float>(state % 10000u) / 10000.0f;
    }
};

// A 32-bit FNV-1a hash. The multiplication is meant to wrap, and the cast to unsigned char gives
// bytes above 127 the same value whether or not char is signed on the platform.
std::uint32_t hashName(std::string_view s) {
    std::uint32_t h = 2166136261u;
    for (char c : s) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h ? h : 1u;
}

// Paints the icon or the label a button or panel carries.
void drawSymbol(Canvas& c, const nlohmann::json& p, float cx, float cy, float w, float h,
                Colour base) {
    Colour symbol = colourParam(p, "iconColour", "#ffffff");
    // Icon and label are independent: with both given, the label is drawn over the icon at the
    // same centre.
    if (p.contains("icon")) {
        IconStyle style{symbol, colourParam(p, "detail", "#ffd54a"), numberParam(p, "phase", 0)};
        drawIcon(c, p.at("icon").get<std::string>(), cx, cy, std::min(w, h), style);
    }
    if (p.contains("label")) {
        std::string label = p.at("label").get<std::string>();
        // The whole label is checked before any of it is drawn, so a character the font lacks
        // stops the picture with an error.
        for (char ch : label)
            if (!hasGlyph(ch)) throw std::invalid_argument("label has no glyph for: " + label);
        drawLabel(c, label, cx, cy, w, h, symbol, darker(base, 0.6f));
    }
}

void paintSolid(Canvas& c, const nlohmann::json& p) {
    c.fillAll(colourParam(p, "colour", "#000000"));
}

void paintButton(Canvas& c, const nlohmann::json& p) {
    float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    Colour base = colourParam(p, "colour", "#ff7a45");
    // The margin is 4% of the shorter side but at least 1.5 pixels, which gives the lip and its
    // rim some room outside the face. A 200 by 100 button gets 4 pixels.
    float m = std::max(1.5f, std::min(w, h) * 0.04f);
    // Any value other than "circle" gives the rounded rectangle, and "circle" on a canvas that
    // isn't square gives an ellipse.
    bool round = stringParam(p, "shape", "rounded") == "circle";
    Shape body = round ? ellipse(w / 2, h / 2, w / 2 - m, h / 2 - m)
                       : roundedRect(m, m, w - m, h - m, std::min(w, h) * 0.28f);
    // A darker lip under the face gives the pressable, slightly raised look.
    c.fill(translate(grow(body, m * 0.6f), 0, m * 0.5f), darker(base, 0.45f));
    c.fill(body,
           [&](float, float y) { return mix(lighter(base, 0.35f), darker(base, 0.1f), y / h); });
    c.fill(outline(grow(body, -m * 0.9f), m * 0.5f), withAlpha(lighter(base, 0.6f), 0.7f));
    // The gloss goes on before the symbol, so it doesn't wash out the icon or the text.
    c.fill(ellipse(w / 2, h * 0.28f, w * 0.32f, h * 0.12f), Colour{1, 1, 1, 0.28f});
    drawSymbol(c, p, w / 2, h / 2, w * 0.62f, h * 0.62f, base);
}

void paintIcon(Canvas& c, const nlohmann::json& p) {
    float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    // An icon on its own takes its main colour from "colour", whereas one on a button takes it
    // from "iconColour".
    IconStyle style{colourParam(p, "colour", "#ff6f91"), colourParam(p, "detail", "#ffd54a"),
                    numberParam(p, "phase", 0)};
    float size = std::min(w, h) * 0.94f;
    drawIcon(c, stringParam(p, "icon", "star"), w / 2, h / 2, size, style);
}

void paintObject(Canvas& c, const nlohmann::json& p) {
    // The order follows the fields of Look: main, detail, variant, second. The "trousers" colour
    // ends up in second.
    object::Look look{colourParam(p, "colour", "#ff6f91"), colourParam(p, "detail", "#ffd54a"),
                      p.contains("variant") ? p.at("variant").get<int>() : 0,
                      colourParam(p, "trousers", "#34495e")};
    float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    float bw = w, bh = h;
    if (p.contains("aspect")) {
        // Drawn as it is worn, at that shape, and centred: the grid's square of a long tie.
        auto a = p.at("aspect").get<std::vector<float>>();
        // Both numbers are divisors below, so zero and negative values are refused first.
        if (a.size() != 2 || a[0] <= 0 || a[1] <= 0)
            throw std::invalid_argument("aspect must be [width, height]");
        // The largest scale at which the shape fits in 90% of the canvas both ways. On a 100 by
        // 100 canvas an aspect of [1, 4] gives k = 22.5 and a box of 22.5 by 90 at (38.75, 5).
        float k = std::min(w * 0.9f / a[0], h * 0.9f / a[1]);
        bw = a[0] * k, bh = a[1] * k;
    }
    drawObject(object::Box{c, (w - bw) / 2, (h - bh) / 2, bw, bh, look},
               stringParam(p, "object", "pillow"));
}

void paintParticle(Canvas& c, const nlohmann::json& p) {
    float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    Colour colour = colourParam(p, "colour", "#ffffff");
    // The radius is half the shorter side, so the dot stays round and inside the canvas when the
    // sides differ.
    c.softDot(w / 2, h / 2, std::min(w, h) / 2, lighter(colour, 0.7f), colour);
}

void paintPanel(Canvas& c, const nlohmann::json& p) {
    float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    Colour base = colourParam(p, "colour", "#fff3d6");
    Colour border = colourParam(p, "border", "#ff9f43");
    // The border is a share of the shorter side and at least 2 pixels; the inner line and the
    // title position below are measured in it.
    float bw = std::max(2.0f, std::min(w, h) * numberParam(p, "borderWidth", 0.04f));
    float r = std::min(w, h) * numberParam(p, "radius", 0.12f);
    Shape body = roundedRect(bw / 2, bw / 2, w - bw / 2, h - bw / 2, r);
    c.fill(body, [&](float, float y) { return mix(lighter(base, 0.3f), base, y / h); });
    c.fill(outline(grow(body, -bw / 2), bw), border);
    c.fill(outline(grow(body, -bw * 1.6f), std::max(1.0f, bw * 0.25f)), withAlpha(border, 0.5f));
    if (p.contains("label")) {
        // A title band along the top, or the whole panel for banners too low for a title.
        bool centred = stringParam(p, "labelAt", "top") == "centre";
        // A title band is 16% of the height, capped at 64 pixels so that tall panels don't get
        // huge titles. A 400 by 300 panel with default settings has a border of 12, a band of 48
        // and its text centred 48 pixels down.
        float band = centred ? h * 0.5f : std::min(h * 0.16f, 64.0f);
        float y = centred ? h / 2 : bw * 2 + band / 2;
        drawLabel(c, p.at("label").get<std::string>(), w / 2, y, w * 0.8f, band,
                  p.contains("iconColour") ? colourParam(p, "iconColour", "#ffffff") : border,
                  darker(border, 0.5f));
    }
}

// A word on its own, on a transparent ground, so that a line can be put together from words.
// The text fills the height, so words of one height share one letter size whatever their width.
void paintLabel(Canvas& c, const nlohmann::json& p) {
    float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    if (!p.contains("label")) throw std::invalid_argument("a label picture needs a label");
    std::string label = p.at("label").get<std::string>();
    for (char ch : label)
        if (!hasGlyph(ch)) throw std::invalid_argument("label has no glyph for: " + label);
    // The text may use the width less a twentieth of the height at either end, and 78% of the
    // height, which leaves room round the letters for the outline colour.
    drawLabel(c, label, w / 2, h / 2, w - h * 0.1f, h * 0.78f, colourParam(p, "colour", "#6a4cff"),
              colourParam(p, "border", "#ffffff"));
}

void paintBar(Canvas& c, const nlohmann::json& p) {
    float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    // "frame" paints the empty trough, "fill" the filling alone and "both" the two together, so a
    // game can lay a growing fill over a fixed frame.
    std::string part = stringParam(p, "part", "both");
    Colour frame = colourParam(p, "frame", "#6d4c9f");
    Colour fill = colourParam(p, "colour", "#7ee081");
    float r = h / 2;
    Shape outer = roundedRect(0.5f, 0.5f, w - 0.5f, h - 0.5f, r);
    float inset = std::max(2.0f, h * 0.18f);
    // Taking the inset off the radius as well keeps the frame equally thick round the ends. A bar
    // 40 high has an outer radius of 20, an inset of 7.2 and an inner radius of 12.8.
    Shape inner = roundedRect(inset, inset, w - inset, h - inset, r - inset);
    if (part == "frame" || part == "both") {
        c.fill(outer, frame);
        c.fill(inner, darker(frame, 0.45f));
    }
    // A fill painted alone takes the full outer shape, since there is no frame in its picture to
    // sit inside.
    Shape fillShape = part == "fill" ? outer : inner;
    if (part == "fill" || part == "both") {
        float stripe = std::max(6.0f, h * 0.8f);
        c.fill(fillShape, [&](float x, float y) {
            Colour col = mix(lighter(fill, 0.35f), darker(fill, 0.15f), y / h);
            // Diagonal candy stripes make a moving fill easy to follow.
            float band = std::fmod(x + y, stripe * 2);
            return band < stripe ? col : lighter(col, 0.25f);
        });
        c.fill(roundedRect(inset * 1.5f, h * 0.22f, w - inset * 1.5f, h * 0.38f, h * 0.08f),
               Colour{1, 1, 1, 0.35f});
    }
    // An unknown part matches neither test above and would leave the canvas unpainted, so it is
    // reported here.
    if (part != "frame" && part != "fill" && part != "both")
        throw std::invalid_argument("bar part must be frame, fill or both: " + part);
}

void paintBackground(Canvas& c, const nlohmann::json& p, std::uint32_t seed) {
    float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    c.verticalGradient(colourParam(p, "top", "#7fd3ff"), colourParam(p, "bottom", "#c9f7ff"));
    Colour decor = colourParam(p, "decorColour", "#ffffff");
    // All decorations draw from this one sequence. Adding or reordering items in "decor", or
    // changing a loop count, moves whatever is scattered after that point.
    Scatter rnd{seed};
    std::vector<std::string> items;
    if (p.contains("decor")) items = p.at("decor").get<std::vector<std::string>>();
    // Items are painted in the order listed, so later ones cover earlier ones: a floor listed
    // after the bubbles hides those in the lower part.
    for (const std::string& d : items) {
        if (d == "clouds") {
            for (int i = 0; i < 4; ++i) {
                // Clouds keep to the upper sky, 10% to 90% across and 8% to 38% down. x, y and s
                // take their numbers one after another, in a fixed order.
                float x = w * (0.1f + 0.8f * rnd.next()), y = h * (0.08f + 0.3f * rnd.next());
                float s = std::min(w, h) * (0.06f + 0.05f * rnd.next());
                // Three puffs and a flat base are joined before filling; filled one by one at 0.9
                // alpha, their overlaps would show.
                c.fill(unite({circle(x, y, s), circle(x + s, y + s * 0.2f, s * 0.8f),
                              circle(x - s, y + s * 0.3f, s * 0.7f),
                              roundedRect(x - s * 1.6f, y, x + s * 1.7f, y + s, s * 0.5f)}),
                       withAlpha(decor, 0.9f));
            }
        } else if (d == "bubbles") {
            for (int i = 0; i < 14; ++i) {
                float x = w * rnd.next(), y = h * rnd.next();
                float r = std::min(w, h) * (0.015f + 0.04f * rnd.next());
                c.fill(circle(x, y, r), withAlpha(decor, 0.25f));
                c.fill(outline(circle(x, y, r), std::max(1.0f, r * 0.15f)), withAlpha(decor, 0.6f));
            }
        } else if (d == "stars") {
            for (int i = 0; i < 12; ++i) {
                // Stars stay in the top 60% of the picture.
                float x = w * rnd.next(), y = h * 0.6f * rnd.next();
                float r = std::min(w, h) * (0.012f + 0.02f * rnd.next());
                c.fill(star(x, y, r, r * 0.45f, 5, rnd.next()), withAlpha(decor, 0.85f));
            }
        } else if (d == "hills") {
            Colour hill = colourParam(p, "hillColour", "#8fdc6a");
            // Both centres lie below the bottom edge, so just the caps show, with their tops at
            // 0.75 and 0.78 of the height.
            c.fill(ellipse(w * 0.25f, h * 1.05f, w * 0.45f, h * 0.3f), darker(hill, 0.1f));
            c.fill(ellipse(w * 0.8f, h * 1.1f, w * 0.5f, h * 0.32f), hill);
        } else if (d == "hearts") {
            for (int i = 0; i < 8; ++i) {
                float x = w * rnd.next(), y = h * rnd.next();
                c.fill(heart(x, y, std::min(w, h) * (0.04f + 0.04f * rnd.next())),
                       withAlpha(decor, 0.4f));
            }
        } else if (d == "floor") {
            Colour floor = colourParam(p, "floorColour", "#e0b07a");
            // Runs one pixel past the sides and the bottom, so no softened edge of the shape shows
            // there.
            c.fill(roundedRect(-1, h * 0.72f, w + 1, h + 1, 0), floor);
            // Seven joints, each 2 pixels wide, at the eighths of the width; the outer edges get
            // none.
            for (int i = 1; i < 8; ++i)
                c.fill(roundedRect(w * static_cast<float>(i) / 8 - 1, h * 0.72f,
                                   w * static_cast<float>(i) / 8 + 1, h + 1, 0),
                       darker(floor, 0.15f));
        } else {
            throw std::invalid_argument("unknown background decoration: " + d);
        }
    }
    if (p.contains("label"))
        drawLabel(c, p.at("label").get<std::string>(), w / 2, h / 2, w * 0.7f, h * 0.25f, kWhite,
                  darker(colourParam(p, "top", "#7fd3ff"), 0.5f));
}

void paintCharacter(Canvas& c, const nlohmann::json& p) {
    float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    Colour skin = colourParam(p, "skin", "#ffd2b0");
    Colour hair = colourParam(p, "hair", "#7b4a2a");
    Colour body = colourParam(p, "body", "#ff6fae");
    Colour eyes = colourParam(p, "eyes", "#3b6fd6");
    std::string style = stringParam(p, "hairStyle", "bob");
    std::string mouth = stringParam(p, "mouth", "smile");
    std::string ears = stringParam(p, "ears", "none");
    // "bare": a slim torso and arms in skin, for a character whose clothes are separate pictures
    // laid over it, so nothing of a body colour peeks out round them.
    bool bare = stringParam(p, "torso", "dressed") == "bare";
    // The head's radius is the unit for nearly all that follows. Whichever side is tighter decides
    // it: a 200 by 400 canvas gives 68 from the width, where the height would allow 96.
    float r = std::min(w * 0.34f, h * 0.24f);
    // The centre lies 1.25 radii below the 8% line, which puts the tips of cat ears exactly on
    // that line.
    float hx = w / 2, hy = h * 0.08f + r * 1.25f;
    float rim = std::max(1.0f, r * 0.05f);
    // Each part gets a dark rim of its own, so shapes that should look like one piece have to be
    // united before they come here.
    auto part = [&](const Shape& s, Colour col) {
        c.fill(grow(s, rim), darker(col, 0.5f));
        c.fill(s, col);
    };

    // Body and arms first so the head overlaps them.
    float top = hy + r * 0.8f, bottom = h - rim * 2;
    if (bare) {
        // The bare torso ends at a fixed number of radii below the head, not at the canvas edge,
        // and has no legs.
        float waist = hy + r * 2.45f;
        part(unite({roundedRect(hx - r * 0.45f, top - r * 0.3f, hx + r * 0.45f, waist, r * 0.2f),
                    capsule({hx - r * 0.55f, top + r * 0.2f}, {hx - r * 1.05f, top + r * 0.9f},
                            r * 0.28f),
                    capsule({hx + r * 0.55f, top + r * 0.2f}, {hx + r * 1.05f, top + r * 0.9f},
                            r * 0.28f)}),
             skin);
    } else {
        // The dressed body widens from 0.55 of a radius at the shoulders to 0.95 at the bottom of
        // the canvas.
        part(unite({polygon({{hx - r * 0.55f, top},
                             {hx + r * 0.55f, top},
                             {hx + r * 0.95f, bottom},
                             {hx - r * 0.95f, bottom}}),
                    capsule({hx - r * 0.55f, top + r * 0.2f}, {hx - r * 1.05f, top + r * 0.9f},
                            r * 0.28f),
                    capsule({hx + r * 0.55f, top + r * 0.2f}, {hx + r * 1.05f, top + r * 0.9f},
                            r * 0.28f)}),
             body);
    }
    // The hands are skin in both cases and are painted after the arms, whose ends they cover.
    part(circle(hx - r * 1.05f, top + r * 0.95f, r * 0.16f), skin);
    part(circle(hx + r * 1.05f, top + r * 0.95f, r * 0.16f), skin);
    if (!bare)
        c.fill(star(hx, top + (bottom - top) * 0.45f, r * 0.22f, r * 0.1f, 5), lighter(body, 0.6f));

    // Ears go on before the head, which then covers their roots.
    if (ears == "cat") {
        part(polygon({{hx - r * 0.95f, hy - r * 0.2f},
                      {hx - r * 0.75f, hy - r * 1.25f},
                      {hx - r * 0.2f, hy - r * 0.8f}}),
             hair);
        part(polygon({{hx + r * 0.95f, hy - r * 0.2f},
                      {hx + r * 0.75f, hy - r * 1.25f},
                      {hx + r * 0.2f, hy - r * 0.8f}}),
             hair);
    } else if (ears == "bear") {
        part(circle(hx - r * 0.75f, hy - r * 0.75f, r * 0.32f), hair);
        part(circle(hx + r * 0.75f, hy - r * 0.75f, r * 0.32f), hair);
    } else if (ears == "bunny") {
        part(ellipse(hx - r * 0.4f, hy - r * 1.3f, r * 0.2f, r * 0.6f), skin);
        part(ellipse(hx + r * 0.4f, hy - r * 1.3f, r * 0.2f, r * 0.6f), skin);
        c.fill(ellipse(hx - r * 0.4f, hy - r * 1.3f, r * 0.09f, r * 0.42f), parseColour("#ffa3c4"));
        c.fill(ellipse(hx + r * 0.4f, hy - r * 1.3f, r * 0.09f, r * 0.42f), parseColour("#ffa3c4"));
    } else if (ears != "none") {
        throw std::invalid_argument("unknown ears: " + ears);
    }
    // These styles have hair behind the head, so that part is painted now; the fringe they share
    // with "bob" follows after the face circle.
    if (style == "pigtails") {
        part(circle(hx - r * 1.05f, hy - r * 0.1f, r * 0.38f), hair);
        part(circle(hx + r * 1.05f, hy - r * 0.1f, r * 0.38f), hair);
    } else if (style == "bun") {
        part(circle(hx, hy - r * 1.05f, r * 0.38f), hair);
    } else if (style == "long") {
        part(roundedRect(hx - r * 1.08f, hy - r * 0.4f, hx + r * 1.08f, hy + r * 1.3f, r * 0.4f),
             hair);
    }

    part(circle(hx, hy, r), skin);

    // Hair over the forehead.
    if (style == "spiky") {
        std::vector<Vec> pts{{hx - r * 1.02f, hy - r * 0.05f}};
        // The angle sweeps from left to right over the top of the head, where the sine is negative
        // and y points down. Even steps stay at 1.02 radii and odd ones reach 1.35, which makes
        // three spikes.
        for (int i = 0; i <= 6; ++i) {
            float a = kPi + kPi * static_cast<float>(i) / 6;
            float rr = (i % 2 == 0) ? r * 1.02f : r * 1.35f;
            pts.push_back({hx + rr * std::cos(a), hy - r * 0.1f + rr * std::sin(a)});
        }
        pts.push_back({hx + r * 1.02f, hy - r * 0.05f});
        // A point back towards the crown gives the fringe a raised middle instead of a straight
        // lower edge.
        pts.push_back({hx, hy - r * 0.45f});
        part(polygon(pts), hair);
    } else if (style == "curly") {
        // Eight circles along the upper half of the head, united so that the rim follows the whole
        // mop and not each curl.
        std::vector<Shape> curls;
        for (int i = 0; i <= 7; ++i) {
            float a = kPi + kPi * static_cast<float>(i) / 7;
            curls.push_back(circle(hx + r * 0.92f * std::cos(a),
                                   hy - r * 0.1f + r * 0.92f * std::sin(a), r * 0.3f));
        }
        part(unite(std::move(curls)), hair);
    } else if (style != "bald") {
        // The fringe is a slightly larger head circle, cut off a quarter radius above the centre,
        // with an ellipse taken out to the right of the middle as a parting. "bob" consists of
        // this alone.
        part(intersect(circle(hx, hy, r * 1.04f),
                       subtract(roundedRect(hx - r * 1.1f, hy - r * 1.1f, hx + r * 1.1f,
                                            hy - r * 0.25f, 0),
                                ellipse(hx + r * 0.25f, hy - r * 0.2f, r * 0.55f, r * 0.3f))),
             hair);
    }
    // An unknown style has also gone through the fringe branch by now and is refused here. A new
    // style must be added to this list as well as to the drawing code.
    if (style != "spiky" && style != "curly" && style != "bald" && style != "bob" &&
        style != "pigtails" && style != "bun" && style != "long")
        throw std::invalid_argument("unknown hair style: " + style);

    // Face: big friendly eyes, rosy cheeks, a mouth.
    for (float side : {-1.0f, 1.0f}) {
        float ex = hx + side * r * 0.38f, ey = hy + r * 0.1f;
        c.fill(ellipse(ex, ey, r * 0.2f, r * 0.25f), kWhite);
        c.fill(outline(ellipse(ex, ey, r * 0.2f, r * 0.25f), rim), darker(skin, 0.6f));
        c.fill(circle(ex, ey + r * 0.05f, r * 0.13f), eyes);
        c.fill(circle(ex, ey + r * 0.05f, r * 0.065f), Colour{0.1f, 0.1f, 0.15f, 1});
        // The offset is not multiplied by side, so both eyes catch the light on the same side.
        c.fill(circle(ex - r * 0.05f, ey - r * 0.02f, r * 0.04f), kWhite);
        c.fill(ellipse(hx + side * r * 0.62f, hy + r * 0.45f, r * 0.14f, r * 0.09f),
               Colour{1, 0.45f, 0.55f, 0.5f});
    }
    Colour lip{0.55f, 0.15f, 0.2f, 1};
    if (mouth == "smile") {
        std::vector<Vec> pts;
        for (int i = 0; i <= 12; ++i) {
            // The angle runs from 0.2 to 0.8 of pi. With y pointing down this is the lower part of
            // a circle, so the corners of the mouth turn up.
            float a = kPi * (0.2f + 0.6f * static_cast<float>(i) / 12);
            pts.push_back({hx + r * 0.3f * std::cos(a), hy + r * 0.3f + r * 0.3f * std::sin(a)});
        }
        c.fill(stroke(pts, std::max(1.5f, r * 0.07f)), lip);
    } else if (mouth == "open") {
        c.fill(ellipse(hx, hy + r * 0.56f, r * 0.16f, r * 0.13f), lip);
        c.fill(ellipse(hx, hy + r * 0.62f, r * 0.09f, r * 0.05f), Colour{1, 0.5f, 0.55f, 1});
    } else if (mouth == "grin") {
        // The rectangle starts at the circle's centre line and keeps its lower half, giving a
        // straight upper lip.
        Shape half = intersect(circle(hx, hy + r * 0.4f, r * 0.3f),
                               roundedRect(hx - r, hy + r * 0.4f, hx + r, hy + r, 0));
        c.fill(half, lip);
        c.fill(roundedRect(hx - r * 0.2f, hy + r * 0.41f, hx + r * 0.2f, hy + r * 0.5f, r * 0.03f),
               kWhite);
    } else {
        throw std::invalid_argument("unknown mouth: " + mouth);
    }
}

}  // namespace

// Kept by hand: a kind added to the chain in paintPicture has to be added here too, and the other
// way round.
const std::vector<std::string_view>& pictureKinds() {
    static const std::vector<std::string_view> kinds{"solid",     "button", "icon",  "particle",
                                                     "panel",     "label",  "bar",   "background",
                                                     "character", "dust",   "object"};
    return kinds;
}

Canvas paintPicture(const PictureEntry& entry) {
    // Checked before the canvas is made, so a wrong number in a manifest can't ask for a huge or
    // empty one. 4096 is still accepted.
    if (entry.width <= 0 || entry.height <= 0 || entry.width > 4096 || entry.height > 4096)
        throw std::invalid_argument(entry.name + ": size out of range");
    Canvas c(entry.width, entry.height);
    static const nlohmann::json kNoParams = nlohmann::json::object();
    // An entry built in code may have null params. The empty object stands in for it, because
    // value() further down throws on anything that isn't an object.
    const nlohmann::json& p = entry.params.is_object() ? entry.params : kNoParams;
    if (entry.kind == "solid") {
        paintSolid(c, p);
    } else if (entry.kind == "button") {
        paintButton(c, p);
    } else if (entry.kind == "icon") {
        paintIcon(c, p);
    } else if (entry.kind == "particle") {
        paintParticle(c, p);
    } else if (entry.kind == "panel") {
        paintPanel(c, p);
    } else if (entry.kind == "label") {
        paintLabel(c, p);
    } else if (entry.kind == "bar") {
        paintBar(c, p);
    } else if (entry.kind == "background") {
        // The seed depends on the name alone: renaming a picture rearranges its decoration, while
        // changing its size keeps the layout in proportion.
        paintBackground(c, p, hashName(entry.name));
    } else if (entry.kind == "character") {
        paintCharacter(c, p);
    } else if (entry.kind == "dust") {
        paintDust(c, p, hashName(entry.name));
    } else if (entry.kind == "object") {
        paintObject(c, p);
    } else {
        throw std::invalid_argument(entry.name + ": unknown picture kind " + entry.kind);
    }
    // Left and right pieces of a pair (shoes, sleeves) are one drawing and its mirror image.
    if (p.value("mirror", false)) c.mirror();
    // Upside down: a bottle that pours from its nozzle when the game tips it over.
    if (p.value("flip", false)) c.flip();
    // A thing the scene puts down on a shelf or a chest stands on the picture's bottom edge.
    if (stringParam(p, "rest", "") == "bottom") c.restOnBottom();
    return c;
}

}  // namespace gen
