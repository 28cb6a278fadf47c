/*
 * Draws furniture, props and a stage curtain from shapes in unit coordinates, and picks the
 * drawing by name. drawObject finds the name in a table and calls its painter with the box; the
 * painter takes its colours from the box's look and lets the box turn fractions into pixels, so a
 * drawing follows the box's size and proportions. Painters lay shapes from back to front and keep
 * nothing between calls, so the order of their statements decides what covers what. The name
 * queries read the same table, so a name they report is one that can be drawn.
 */
#include "objects.hpp"

#include <cmath>
#include <stdexcept>
#include <string>

namespace gen {

namespace object {

namespace {

const Colour kWhite{1, 1, 1, 1};

}  // namespace

void pillow(const Box& b) {
    // Puffed up between four pinched corners, each with a little tuft; a stitched seam runs
    // round inside the edge, and the middle is lit like a soft cushion.
    Colour c = b.look.main;
    const Vec corners[] = {{0.08f, 0.15f}, {0.92f, 0.15f}, {0.92f, 0.85f}, {0.08f, 0.85f}};
    // The tufts go down before the body, which then covers their inner ends. du and dv point away
    // from the middle: the corner at (0.08, 0.15) gives -1 and -1.
    for (Vec k : corners) {
        float du = k.x < 0.5f ? -1.0f : 1.0f, dv = k.y < 0.5f ? -1.0f : 1.0f;
        // Three strands fan out from each corner: t = -1 reaches 0.028 across and 0.11 down, t = 1
        // reaches 0.052 across and 0.05 down.
        for (float t : {-1.0f, 0.0f, 1.0f})
            b.part(b.line(k.x, k.y, k.x + du * (0.04f + 0.012f * t), k.y + dv * (0.08f - 0.03f * t),
                          0.035f),
                   b.look.detail);
    }
    // A start point and four segments of three points each, one per side; the last point repeats
    // the first to close the outline.
    Shape body = b.curve({{0.08f, 0.15f},
                          {0.3f, 0.03f},
                          {0.7f, 0.03f},
                          {0.92f, 0.15f},
                          {0.99f, 0.38f},
                          {0.99f, 0.62f},
                          {0.92f, 0.85f},
                          {0.7f, 0.97f},
                          {0.3f, 0.97f},
                          {0.08f, 0.85f},
                          {0.01f, 0.62f},
                          {0.01f, 0.38f},
                          {0.08f, 0.15f}});
    // The rim is filled by hand instead of through part(), which would add its own top-left
    // shading where this body needs a round glow.
    b.canvas.fill(grow(body, b.edge()), darker(c, 0.45f));
    Vec mid = b.p(0.45f, 0.42f);
    float reach = b.w * 0.5f;
    b.canvas.fill(body, [=](float x, float y) {
        // The factor 2.4 makes a vertical offset count about 1.55 times as much as a horizontal
        // one, so the glow is wider than it is tall. d reaches 1 at half the box's width to either
        // side of mid.
        float d = std::sqrt((x - mid.x) * (x - mid.x) + (y - mid.y) * (y - mid.y) * 2.4f) / reach;
        return mix(lighter(c, 0.4f), darker(c, 0.2f), d);
    });
    Colour seam = darker(b.look.detail, 0.1f);
    // The dashes come from x + y in pixels: a remainder below 5 is thread and the other 4 pixels
    // are clear. A sum of 12 leaves 3 and is painted, a sum of 16 leaves 7 and is not. The dash
    // length therefore stays the same at any box size.
    b.canvas.fill(outline(grow(body, -b.l(0.1f)), b.l(0.022f)), [=](float x, float y) {
        return std::fmod(x + y, 9.0f) < 5.0f ? seam : withAlpha(seam, 0);
    });
    b.flat(b.oval(0.36f, 0.27f, 0.13f, 0.04f), Colour{1, 1, 1, 0.55f});
}

// Nothing is read from look here, so the colour parameters have no effect on this drawing.
void cotton(const Box& b) {
    // A fluffy ball of cotton wool: soft bumps all round, pale blue shadows, a few fibres.
    struct Bump {
        float u, v, r;
    };
    const Bump bumps[] = {{0.5f, 0.56f, 0.34f},  {0.28f, 0.55f, 0.24f}, {0.72f, 0.55f, 0.24f},
                          {0.38f, 0.33f, 0.22f}, {0.62f, 0.32f, 0.22f}, {0.5f, 0.25f, 0.2f},
                          {0.36f, 0.74f, 0.2f},  {0.64f, 0.74f, 0.2f},  {0.17f, 0.62f, 0.15f},
                          {0.83f, 0.62f, 0.15f}};
    std::vector<Shape> parts;
    for (const Bump& k : bumps) parts.push_back(b.disc(k.u, k.v, k.r * 0.9f));
    // Joined into one shape before filling, so the rim and the shading run round the whole ball
    // and not round each bump.
    Shape ball = unite(std::move(parts));
    b.flat(grow(ball, b.edge()), parseColour("#a9b8cc"));
    Vec top = b.p(0.42f, 0.3f);
    float reach = b.h * 0.75f;
    b.canvas.fill(ball, [=](float x, float y) {
        float d = std::sqrt((x - top.x) * (x - top.x) + (y - top.y) * (y - top.y)) / reach;
        return mix(kWhite, parseColour("#d6e2f0"), d);
    });
    Colour fibre = parseColour("#c4d2e4");
    // Each fibre is a single Bezier segment: start, two controls, end.
    b.flat(b.path({{0.3f, 0.6f}, {0.38f, 0.52f}, {0.46f, 0.66f}, {0.54f, 0.58f}}, 0.03f), fibre);
    b.flat(b.path({{0.52f, 0.42f}, {0.6f, 0.36f}, {0.66f, 0.48f}, {0.74f, 0.44f}}, 0.03f), fibre);
    b.flat(b.path({{0.42f, 0.78f}, {0.5f, 0.72f}, {0.56f, 0.84f}, {0.64f, 0.78f}}, 0.03f), fibre);
    b.shine(0.4f, 0.3f, 0.1f, 0.06f);
}

void needle(const Box& b) {
    // A long thin needle, its eye at the top with a red thread through it, its point at the
    // bottom; lit like polished steel.
    Shape shaft = b.curve({{0.5f, 0.995f},
                           {0.54f, 0.8f},
                           {0.62f, 0.5f},
                           {0.62f, 0.07f},
                           {0.62f, 0.01f},
                           {0.38f, 0.01f},
                           {0.38f, 0.07f},
                           {0.38f, 0.5f},
                           {0.46f, 0.8f},
                           {0.5f, 0.995f}});
    Shape eye = b.rect(0.47f, 0.045f, 0.53f, 0.17f, 0.03f);
    // The eye is cut out of the shaft, so the steel gradient leaves it unpainted.
    Shape steel = subtract(shaft, eye);
    Colour thread = b.look.detail;
    // The thread's back half first, so the needle hides where it passes behind.
    b.part(b.path({{0.5f, 0.1f}, {0.2f, 0.16f}, {0.14f, 0.26f}, {0.22f, 0.34f}}, 0.075f), thread);
    // Thinner than the rim part() would give, because the shaft is slim, but at least one pixel so
    // it doesn't vanish in small pictures.
    b.flat(grow(steel, std::max(1.0f, b.edge() * 0.7f)), parseColour("#4a5866"));
    // The shaft runs from 0.38 to 0.62 of the width, hence 0.24; t below goes from 0 at its left
    // side to 1 at its right.
    float left = b.p(0.38f, 0).x, width = b.w * 0.24f;
    b.canvas.fill(steel, [=](float x, float) {
        float t = (x - left) / width;
        // The brightest line lies at t = 0.35, left of the middle. Light falls to 0.44 at the left
        // side and to about -0.04 at the right, which gives the look of a round bar.
        float light = 1 - std::abs(t - 0.35f) * 1.6f;
        return mix(parseColour("#7d8b99"), parseColour("#f4f8fb"), light);
    });
    // The front half starts at the same point in the eye as the back half, so the two read as one
    // thread.
    b.part(b.path({{0.5f, 0.1f},
                   {0.8f, 0.14f},
                   {0.9f, 0.28f},
                   {0.78f, 0.4f},
                   {0.66f, 0.52f},
                   {0.86f, 0.64f},
                   {0.8f, 0.78f}},
                  0.075f),
           thread);
}

void glue(const Box& b) {
    // A squeezy glue bottle standing up: a white body with a label showing a drop, and an orange
    // cap that narrows to a pointed nozzle (the picture is turned over to pour).
    Colour body = b.look.main, cap = b.look.detail;
    // Nozzle, collar, body and label are painted in that order, each covering the lower edge or
    // the middle of what came before. The collar starts at 0.22 and hides the nozzle's base at
    // 0.26.
    b.part(b.poly({{0.42f, 0.26f}, {0.5f, 0.04f}, {0.58f, 0.26f}}), cap);
    b.part(b.rect(0.33f, 0.22f, 0.67f, 0.34f, 0.04f), cap);
    b.part(b.curve({{0.4f, 0.33f},
                    {0.4f, 0.36f},
                    {0.24f, 0.38f},
                    {0.24f, 0.46f},
                    {0.24f, 0.6f},
                    {0.24f, 0.8f},
                    {0.24f, 0.9f},
                    {0.24f, 0.96f},
                    {0.76f, 0.96f},
                    {0.76f, 0.9f},
                    {0.76f, 0.8f},
                    {0.76f, 0.6f},
                    {0.76f, 0.46f},
                    {0.76f, 0.38f},
                    {0.6f, 0.36f},
                    {0.6f, 0.33f},
                    {0.4f, 0.33f}}),
           mix(body, parseColour("#dfe8f2"), 0.15f));
    b.part(b.rect(0.24f, 0.52f, 0.76f, 0.84f, 0.02f), cap);
    b.flat(b.curve({{0.5f, 0.56f},
                    {0.46f, 0.64f},
                    {0.42f, 0.68f},
                    {0.42f, 0.73f},
                    {0.42f, 0.8f},
                    {0.58f, 0.8f},
                    {0.58f, 0.73f},
                    {0.58f, 0.68f},
                    {0.54f, 0.64f},
                    {0.5f, 0.56f}}),
           kWhite);
    b.shine(0.32f, 0.46f, 0.035f, 0.05f);
    b.shine(0.32f, 0.9f, 0.03f, 0.03f);
}

namespace {

// t runs from the lighter wood at 0 to the darker at 1. The dresser passes 0, 0.2 and 0.4, so its
// lower drawers are a little darker.
Colour wood(const Box& b, float t) {
    return mix(lighter(b.look.main, 0.18f), darker(b.look.main, 0.12f), t);
}

// A board of wood with a rim, grain lines along it and a lit top edge.
void board(const Box& b, float u0, float v0, float u1, float v1, Colour c) {
    Shape s = b.rect(u0, v0, u1, v1, 0.02f);
    b.canvas.fill(grow(s, b.edge()), darker(c, 0.5f));
    // The span is at least one pixel, so a board of almost no height doesn't divide by zero in the
    // gradient.
    float y0 = b.p(0, v0).y, span = std::max(1.0f, b.p(0, v1).y - y0);
    b.canvas.fill(
        s, [=](float, float y) { return mix(lighter(c, 0.2f), darker(c, 0.1f), (y - y0) / span); });
    // The lit strip takes the top 18% of the board's own height, so thick and thin boards keep the
    // same proportions.
    b.flat(b.rect(u0, v0, u1, v0 + (v1 - v0) * 0.18f, 0.01f), withAlpha(lighter(c, 0.5f), 0.6f));
}

}  // namespace

void dresser(const Box& b) {
    // A chest of three drawers, two knobs each, on four short legs; its top overhangs a little.
    Colour c = b.look.main, knob = b.look.detail;
    // The legs taper from 0.06 wide to 0.03 at the foot. They are painted first and start at 0.86,
    // so the chest, which reaches down to 0.88, hides their tops.
    for (float u : {0.1f, 0.84f})
        b.part(b.poly({{u, 0.86f}, {u + 0.06f, 0.86f}, {u + 0.045f, 0.985f}, {u + 0.015f, 0.985f}}),
               darker(c, 0.25f));
    b.part(b.rect(0.06f, 0.08f, 0.94f, 0.88f, 0.02f), darker(c, 0.08f));
    board(b, 0.02f, 0.01f, 0.98f, 0.09f, c);
    for (int k = 0; k < 3; ++k) {
        // The drawers start at 0.13, 0.375 and 0.62 and are 0.21 high, leaving gaps of 0.035. The
        // last ends at 0.83, still inside the chest.
        float v0 = 0.13f + 0.245f * static_cast<float>(k), v1 = v0 + 0.21f;
        board(b, 0.11f, v0, 0.89f, v1, wood(b, 0.2f * static_cast<float>(k)));
        for (float u : {0.32f, 0.68f}) {
            b.part(b.disc(u, (v0 + v1) / 2, 0.045f), knob);
            b.flat(b.disc(u - 0.012f, (v0 + v1) / 2 - 0.01f, 0.014f), Colour{1, 1, 1, 0.7f});
        }
    }
}

void table(const Box& b) {
    // A low wooden table: a thick top, an apron under it, two front legs and two back ones.
    Colour c = b.look.main;
    // The back legs stop at 0.9 while the front ones reach 0.985, which sets them further away.
    // Apron and top come last and cover where the legs begin.
    for (float u : {0.17f, 0.76f}) b.part(b.rect(u, 0.3f, u + 0.06f, 0.9f, 0.01f), darker(c, 0.3f));
    for (float u : {0.07f, 0.86f})
        b.part(b.poly({{u, 0.3f}, {u + 0.075f, 0.3f}, {u + 0.06f, 0.985f}, {u + 0.015f, 0.985f}}),
               darker(c, 0.1f));
    board(b, 0.1f, 0.3f, 0.9f, 0.44f, darker(c, 0.15f));
    board(b, 0.02f, 0.02f, 0.98f, 0.3f, c);
}

void wiper(const Box& b) {
    // A floor wiper: a yellow sponge in a green holder on a stout handle.
    Colour sponge = b.look.main, holder = b.look.detail;
    b.part(b.line(0.52f, 0.5f, 0.86f, 0.06f, 0.16f), darker(holder, 0.15f));
    b.part(b.rect(0.8f, 0.02f, 0.95f, 0.14f, 0.06f), holder);
    b.part(b.rect(0.06f, 0.64f, 0.94f, 0.97f, 0.1f), sponge);
    for (int k = 0; k < 7; ++k) {
        // Seven pores run from 0.14 to 0.86 across in a zigzag: even k sits at 0.86 down, odd k at
        // 0.76.
        float u = 0.14f + 0.12f * static_cast<float>(k), v = k % 2 ? 0.76f : 0.86f;
        b.flat(b.disc(u, v, 0.035f), darker(sponge, 0.2f));
    }
    // Painted after the handle and the sponge, because it hides the lower end of one and the top
    // edge of the other.
    b.part(b.rect(0.1f, 0.46f, 0.9f, 0.66f, 0.06f), holder);
    b.shine(0.3f, 0.52f, 0.12f, 0.035f);
}

void curtain(const Box& b) {
    // A stage curtain hanging from its rod in deep folds, gathered by a tie-back and falling
    // open again to the floor.
    Colour c = b.look.main, gold = b.look.detail;
    // Half the cloth's width at height v. It is narrowest at 0.62, with 0.17, and widens to 0.48
    // at 0.12 above and 0.96 below; v = 0.37 gives d = 0.5 and about 0.40. The result stays at
    // 0.17 or more, which the fold shading relies on when it divides by it.
    auto halfWidth = [](float v) {
        float d = std::min(1.0f, std::abs(v - 0.62f) / (v < 0.62f ? 0.5f : 0.34f));
        return 0.17f + 0.31f * (1 - (1 - d) * (1 - d));
    };
    std::vector<Vec> left, right;
    for (int k = 0; k <= 48; ++k) {
        float v = 0.03f + 0.97f * static_cast<float>(k) / 48;
        left.push_back(b.p(0.5f - halfWidth(v), v));
        right.push_back(b.p(0.5f + halfWidth(v), v));
    }
    std::vector<Vec> outlinePts(left.begin(), left.end());
    // The right edge is added from bottom to top, so the polygon runs round the cloth instead of
    // crossing itself.
    outlinePts.insert(outlinePts.end(), right.rbegin(), right.rend());
    Shape cloth = polygon(std::move(outlinePts));
    b.canvas.fill(grow(cloth, b.edge()), darker(c, 0.55f));
    const float x0 = b.x0, y0 = b.y0, w = b.w, h = b.h;
    b.canvas.fill(cloth, [=](float x, float y) {
        float v = (y - y0) / h, u = (x - x0) / w;
        float across = (u - 0.5f) / halfWidth(v);  // -1..1 across the cloth at this height
        // Light crests fall at across = 0 and at two thirds to either side, dark troughs at one
        // third and at both edges. Since across is relative to the local width, the folds draw
        // together at the tie-back.
        float fold = 0.5f + 0.5f * std::cos(across * kPi * 3.0f);
        Colour base = mix(darker(c, 0.4f), lighter(c, 0.25f), fold * fold);
        // Darkens the hem: nothing down to v = 0.85, then rising to 0.45 of the way at the floor.
        return mix(base, darker(c, 0.25f), std::max(0.0f, v - 0.85f) * 3);
    });
    // The band lies over the narrowest part of the cloth, at 0.62; moving the waist in halfWidth
    // means moving this and the tassel too.
    b.part(b.curve({{0.3f, 0.6f},
                    {0.5f, 0.58f},
                    {0.5f, 0.58f},
                    {0.7f, 0.6f},
                    {0.72f, 0.64f},
                    {0.72f, 0.64f},
                    {0.7f, 0.66f},
                    {0.5f, 0.64f},
                    {0.5f, 0.64f},
                    {0.3f, 0.66f},
                    {0.28f, 0.64f},
                    {0.28f, 0.64f},
                    {0.3f, 0.6f}}),
           gold);
    b.part(b.line(0.66f, 0.64f, 0.7f, 0.69f, 0.05f), gold);
    b.part(b.poly({{0.7f, 0.69f}, {0.62f, 0.75f}, {0.8f, 0.75f}}), darker(gold, 0.1f));
    for (int k = 0; k < 5; ++k) {
        float u = 0.64f + 0.035f * static_cast<float>(k);
        b.flat(b.line(u, 0.745f, u, 0.77f, 0.03f), darker(gold, 0.3f));
    }
    for (int k = 0; k < 4; ++k)
        b.part(b.disc(0.2f + 0.2f * static_cast<float>(k), 0.035f, 0.06f), gold);
    // The rod is painted after the rings, so it passes in front of them.
    b.part(b.rect(0.0f, 0.005f, 1.0f, 0.03f, 0.05f), darker(gold, 0.15f));
    b.shine(0.3f, 0.015f, 0.2f, 0.004f);
}

}  // namespace object

namespace {

struct Entry {
    std::string_view name;
    object::Painter paint;
};

// The one list of drawable names. A new drawing needs its painter declared in objects.hpp and a
// row here; the lookups compare names exactly, including case, and take the first match.
constexpr Entry kObjects[] = {
    {"pillow", object::pillow},     {"cotton", object::cotton},     {"needle", object::needle},
    {"glue", object::glue},         {"dresser", object::dresser},   {"table", object::table},
    {"wiper", object::wiper},       {"curtain", object::curtain},   {"bodice", object::bodice},
    {"skirt", object::skirt},       {"sleeve", object::sleeve},     {"dress", object::dress},
    {"shirt", object::shirt},       {"trousers", object::trousers}, {"outfit", object::outfit},
    {"shoe", object::shoe},         {"tie", object::tie},           {"glasses", object::glasses},
    {"headwear", object::headwear}, {"necklace", object::necklace}, {"bag", object::bag},
    {"bracelet", object::bracelet},
};

}  // namespace

bool isObject(std::string_view name) {
    for (const Entry& e : kObjects)
        if (e.name == name) return true;
    return false;
}

const std::vector<std::string_view>& objectNames() {
    // Built from the table on the first call and kept for the life of the program. The views point
    // at string literals, so they stay valid.
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> v;
        for (const Entry& e : kObjects) v.push_back(e.name);
        return v;
    }();
    return names;
}

void drawObject(const object::Box& box, std::string_view name) {
    for (const Entry& e : kObjects) {
        if (e.name == name) {
            e.paint(box);
            return;
        }
    }
    throw std::invalid_argument("unknown object: " + std::string(name));
}

}  // namespace gen
