/*
 * Paints a named icon onto a caller's canvas from a few shapes given in unit-square coordinates. A
 * constant table pairs names with painter functions; drawIcon searches it, wraps the canvas,
 * centre, size and style in a Frame and passes that to the painter, while isIcon and iconNames
 * read the same table. Painters stack their parts from back to front, so the order of their
 * statements is part of the picture: a later fill covers an earlier one. Parts joined with unite
 * before body share one dark rim, parts given to body separately get a rim between them, and flat
 * adds none. Nothing is kept between calls.
 */
#include "icons.hpp"

#include "icon_frame.hpp"
#include "room_icons.hpp"

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

namespace gen {

namespace {

using icon::Frame;
using icon::kPi;
using icon::Painter;

void house(const Frame& f) {
    // Roof, walls and chimney are united first so that the rim runs round the whole silhouette;
    // three separate bodies would draw dark lines across the joins.
    f.body(
        unite({f.poly({{0.08f, 0.5f}, {0.5f, 0.1f}, {0.92f, 0.5f}}),
               f.rect(0.2f, 0.42f, 0.8f, 0.9f, 0.04f), f.rect(0.66f, 0.14f, 0.78f, 0.4f, 0.02f)}),
        f.style.main);
    // The door ends at 0.9, the same height as the foot of the walls, and has no rim that would
    // stick out below them.
    f.flat(f.rect(0.41f, 0.6f, 0.59f, 0.9f, 0.05f), f.style.detail);
}

void arrow(const Frame& f) {
    // grow works in canvas pixels, so the 0.03 has to pass through f.l() to keep the arrow's
    // proportions at other sizes.
    f.body(grow(f.poly({{0.12f, 0.4f},
                        {0.5f, 0.4f},
                        {0.5f, 0.2f},
                        {0.86f, 0.5f},
                        {0.5f, 0.8f},
                        {0.5f, 0.6f},
                        {0.12f, 0.6f}}),
                f.l(0.03f)),
           f.style.main);
}

void play(const Frame& f) {
    // The triangle sits right of centre by its bounds (0.32 to 0.8) but its centroid is at x =
    // (0.32 + 0.32 + 0.8) / 3 = 0.48, which makes it look centred.
    f.body(grow(f.poly({{0.32f, 0.2f}, {0.8f, 0.5f}, {0.32f, 0.8f}}), f.l(0.05f)), f.style.main);
}

void replay(const Frame& f) {
    // The arc runs clockwise from -54 to 243 degrees and leaves a gap of 63 degrees at the top. It
    // starts near (0.66, 0.29), inside the triangle, so the arrowhead hides that end of the
    // stroke.
    f.body(unite({f.arc(0.5f, 0.52f, 0.28f, -kPi * 0.3f, kPi * 1.35f, 0.12f),
                  f.poly({{0.62f, 0.1f}, {0.9f, 0.3f}, {0.6f, 0.42f}})}),
           f.style.main);
}

void camera(const Frame& f) {
    f.body(
        unite({f.rect(0.1f, 0.3f, 0.9f, 0.82f, 0.08f), f.rect(0.34f, 0.18f, 0.64f, 0.36f, 0.04f)}),
        f.style.main);
    // The lens is a body of its own so that its rim sets it off from the case. The darker disc
    // shares its centre, and the white glint is moved 0.05 up and left to look like a reflection.
    f.body(f.disc(0.5f, 0.56f, 0.19f), f.style.detail);
    f.flat(f.disc(0.5f, 0.56f, 0.1f), darker(f.style.detail, 0.5f));
    f.flat(f.disc(0.45f, 0.51f, 0.035f), Colour{1, 1, 1, 0.9f});
    f.flat(f.rect(0.72f, 0.36f, 0.82f, 0.43f, 0.02f), f.style.detail);
}

// Shared by speaker and speakerOff. It stays left of x = 0.54 so that each of them has the
// right-hand side free for its own marks.
void speakerBody(const Frame& f) {
    f.body(unite({f.rect(0.12f, 0.38f, 0.34f, 0.62f, 0.03f),
                  f.poly({{0.28f, 0.38f}, {0.54f, 0.16f}, {0.54f, 0.84f}, {0.28f, 0.62f}})}),
           f.style.main);
}

void speaker(const Frame& f) {
    speakerBody(f);
    // Both waves are centred on the mouth of the cone at x = 0.54 and open 0.9 radians, about 52
    // degrees, above and below the horizontal.
    f.body(f.arc(0.54f, 0.5f, 0.16f, -0.9f, 0.9f, 0.07f), f.style.main);
    f.body(f.arc(0.54f, 0.5f, 0.3f, -0.9f, 0.9f, 0.07f), f.style.main);
}

void speakerOff(const Frame& f) {
    speakerBody(f);
    f.body(
        unite({f.line(0.64f, 0.36f, 0.9f, 0.64f, 0.09f), f.line(0.64f, 0.64f, 0.9f, 0.36f, 0.09f)}),
        f.style.detail);
}

void grid(const Frame& f) {
    // Tiles span 0.14 to 0.48 and 0.52 to 0.86, leaving equal margins. The 0.04 gap is wider than
    // one rim (0.035 of the size, once that exceeds a pixel) but narrower than two, so it fills
    // with dark without a rim covering a neighbouring tile's face.
    const float a = 0.14f, b = 0.52f, w = 0.34f;
    f.body(f.rect(a, a, a + w, a + w, 0.08f), f.style.main);
    f.body(f.rect(b, a, b + w, a + w, 0.08f), f.style.detail);
    f.body(f.rect(a, b, a + w, b + w, 0.08f), f.style.detail);
    f.body(f.rect(b, b, b + w, b + w, 0.08f), f.style.main);
}

void cross(const Frame& f) {
    f.body(unite({f.line(0.22f, 0.22f, 0.78f, 0.78f, 0.16f),
                  f.line(0.22f, 0.78f, 0.78f, 0.22f, 0.16f)}),
           f.style.main);
}

void tick(const Frame& f) {
    // stroke takes canvas points and a pixel width, so the points go through f.p() and the width
    // through f.l() here, as Frame does inside its own helpers.
    f.body(stroke({f.p(0.18f, 0.52f), f.p(0.42f, 0.76f), f.p(0.84f, 0.26f)}, f.l(0.15f)),
           f.style.main);
}

void hand(const Frame& f) {
    // A hand pointing up with the index finger.
    Shape palm = f.rect(0.3f, 0.46f, 0.76f, 0.92f, 0.14f);
    // The finger reaches down to 0.55, past the top of the palm at 0.46; the overlap is what lets
    // unite merge them without a gap.
    Shape index = f.line(0.4f, 0.1f, 0.4f, 0.55f, 0.15f);
    Shape thumb = f.line(0.22f, 0.52f, 0.36f, 0.7f, 0.13f);
    Shape knuckles = unite(
        {f.line(0.54f, 0.48f, 0.54f, 0.56f, 0.13f), f.line(0.68f, 0.5f, 0.68f, 0.58f, 0.12f)});
    f.body(unite({palm, index, thumb, knuckles}), f.style.main);
    // The nail is centred on the finger's axis at x = 0.4, so the two have to be moved together.
    f.flat(f.rect(0.35f, 0.12f, 0.45f, 0.2f, 0.04f), lighter(f.style.main, 0.5f));
    f.flat(f.rect(0.32f, 0.84f, 0.74f, 0.92f, 0.04f), f.style.detail);
}

void starIcon(const Frame& f) {
    // star and heart are called with canvas coordinates, so the centre is converted with f.p() and
    // the radii with f.l().
    Vec c = f.p(0.5f, 0.54f);
    f.body(grow(star(c.x, c.y, f.l(0.4f), f.l(0.18f), 5), f.l(0.02f)), f.style.main);
    f.shine(0.44f, 0.42f, 0.08f, 0.05f);
}

// A round, smiling sun: the disc over the roots of twelve rays, so it never reads as a star.
void sunIcon(const Frame& f) {
    std::vector<Shape> rays;
    for (int i = 0; i < 12; ++i) {
        // Rays are 30 degrees apart and each is 22.5 degrees wide at its base (half is 11.25),
        // which leaves 7.5 degrees between neighbours.
        const float a = 2 * kPi * static_cast<float>(i) / 12, half = kPi / 16;
        auto at = [&](float angle, float r) {
            return f.p(0.5f + r * std::cos(angle), 0.5f + r * std::sin(angle));
        };
        // The base corners lie at radius 0.3, inside the 0.32 disc painted later, so the disc
        // hides the flat bases and only the points up to 0.49 stay visible.
        rays.push_back(polygon({at(a - half, 0.3f), at(a, 0.49f), at(a + half, 0.3f)}));
    }
    f.body(unite(std::move(rays)), f.style.detail);
    // Has to follow the rays, whose roots it covers, and come before the face, which it would
    // otherwise paint over.
    f.body(f.disc(0.5f, 0.5f, 0.32f), f.style.main);
    f.shine(0.4f, 0.33f, 0.09f, 0.05f);
    f.flat(f.oval(0.4f, 0.45f, 0.035f, 0.05f), f.ink());
    f.flat(f.oval(0.6f, 0.45f, 0.035f, 0.05f), f.ink());
    f.flat(f.oval(0.33f, 0.57f, 0.05f, 0.035f), Colour{1, 0.45f, 0.45f, 0.45f});
    f.flat(f.oval(0.67f, 0.57f, 0.05f, 0.035f), Colour{1, 0.45f, 0.45f, 0.45f});
    // Angles grow clockwise because y points down, so 0.22 to 0.78 of pi passes through the lowest
    // point, (0.5, 0.66), and the mouth curves into a smile.
    f.flat(f.arc(0.5f, 0.5f, 0.16f, 0.22f * kPi, 0.78f * kPi, 0.045f), f.ink());
}

void heartIcon(const Frame& f) {
    Vec c = f.p(0.5f, 0.5f);
    f.body(heart(c.x, c.y, f.l(0.8f)), f.style.main);
    f.shine(0.34f, 0.36f, 0.08f, 0.06f);
}

void bottle(const Frame& f) {
    f.body(unite({f.rect(0.28f, 0.34f, 0.72f, 0.92f, 0.12f),
                  f.rect(0.42f, 0.2f, 0.58f, 0.38f, 0.03f)}),
           f.style.main);
    // The cap overlaps the neck, which begins at 0.2, and is painted after it, so its rim marks
    // the edge between them.
    f.body(f.rect(0.38f, 0.08f, 0.62f, 0.22f, 0.04f), f.style.detail);
    f.flat(f.rect(0.36f, 0.5f, 0.64f, 0.76f, 0.05f), lighter(f.style.main, 0.6f));
    f.flat(f.disc(0.5f, 0.63f, 0.07f), f.style.detail);
    f.shine(0.36f, 0.44f, 0.03f, 0.08f);
}

void shower(const Frame& f) {
    f.body(unite({f.line(0.18f, 0.92f, 0.18f, 0.22f, 0.09f),
                  f.line(0.18f, 0.22f, 0.52f, 0.22f, 0.09f)}),
           f.style.detail);
    f.body(f.poly({{0.4f, 0.46f}, {0.52f, 0.2f}, {0.64f, 0.2f}, {0.8f, 0.46f}}), f.style.main);
    // Two rows of four drops. The i % 2 term staggers them: the upper row alternates between y =
    // 0.6 and 0.68, the lower between 0.8 and 0.75, shifted 0.03 to the right.
    for (int i = 0; i < 4; ++i) {
        float x = 0.44f + 0.1f * static_cast<float>(i);
        f.flat(f.oval(x, 0.6f + 0.08f * static_cast<float>(i % 2), 0.025f, 0.045f),
               Colour{0.3f, 0.7f, 1.0f, 1});
        f.flat(f.oval(x + 0.03f, 0.8f - 0.05f * static_cast<float>(i % 2), 0.025f, 0.045f),
               Colour{0.3f, 0.7f, 1.0f, 1});
    }
}

void towel(const Frame& f) {
    // A folded bath towel: a soft slab with a turned-over flap, stripes and a fringe.
    Colour shade = darker(f.style.main, 0.18f);
    std::vector<Shape> fringe;
    // Eight threads from x = 0.2 to about 0.8, centred under the towel. They start at 0.8, above
    // the slab's lower edge at 0.82, so the slab painted next covers their upper ends.
    for (int i = 0; i < 8; ++i) {
        float x = 0.2f + 0.086f * static_cast<float>(i);
        fringe.push_back(f.line(x, 0.8f, x, 0.9f, 0.025f));
    }
    f.body(unite(std::move(fringe)), lighter(f.style.main, 0.2f));
    f.body(f.rect(0.12f, 0.34f, 0.88f, 0.82f, 0.08f), f.style.main);
    f.flat(f.rect(0.12f, 0.62f, 0.88f, 0.67f, 0.0f), f.style.detail);
    f.flat(f.rect(0.12f, 0.7f, 0.88f, 0.72f, 0.0f), f.style.detail);
    // The flap's top edge at 0.34 disappears under the rolled edge painted next, which reaches
    // down to 0.36.
    f.body(f.poly({{0.12f, 0.34f}, {0.88f, 0.34f}, {0.8f, 0.52f}, {0.2f, 0.52f}}), shade);
    f.body(f.rect(0.1f, 0.2f, 0.9f, 0.36f, 0.08f), lighter(f.style.main, 0.25f));
    f.shine(0.3f, 0.27f, 0.12f, 0.03f);
}

void toothbrush(const Frame& f) {
    // Upright and slim, bristles to the left: at rest it hides behind the tool panel.
    f.body(unite({f.line(0.55f, 0.92f, 0.55f, 0.36f, 0.11f),
                  f.line(0.55f, 0.38f, 0.55f, 0.1f, 0.14f)}),
           f.style.main);
    // The bristles run from y = 0.12 to 0.32 along the head and start at x = 0.5, on the head
    // itself, so no gap shows between them and the handle.
    std::vector<Shape> bristles;
    for (int i = 0; i < 5; ++i) {
        float y = 0.12f + 0.05f * static_cast<float>(i);
        bristles.push_back(f.line(0.5f, y, 0.39f, y, 0.035f));
    }
    f.body(unite(std::move(bristles)), Colour{1, 1, 1, 1});
    f.flat(f.disc(0.55f, 0.7f, 0.03f), f.style.detail);
    f.shine(0.53f, 0.55f, 0.015f, 0.1f);
}

void comb(const Frame& f) {
    // Upright and slim, teeth to the left: at rest it hides behind the tool panel.
    f.body(f.rect(0.46f, 0.06f, 0.58f, 0.94f, 0.05f), f.style.main);
    std::vector<Shape> teeth;
    // Eleven teeth spread from y = 0.12 to 0.88, the same span as the inlay painted last. They
    // begin at x = 0.48, inside the spine, and get their own rim because they are a separate body.
    for (int i = 0; i < 11; ++i) {
        float y = 0.12f + 0.076f * static_cast<float>(i);
        teeth.push_back(f.line(0.48f, y, 0.28f, y, 0.035f));
    }
    f.body(unite(std::move(teeth)), f.style.main);
    f.flat(f.rect(0.5f, 0.12f, 0.54f, 0.88f, 0.02f), f.style.detail);
}

void scissors(const Frame& f) {
    // The blades cross just below the centre, where the small disc painted last acts as the pivot.
    // Their steel colour is fixed; the style's colours go to the handles and the pivot.
    f.body(unite({f.line(0.44f, 0.62f, 0.78f, 0.08f, 0.09f),
                  f.line(0.56f, 0.62f, 0.22f, 0.08f, 0.09f)}),
           Colour{0.85f, 0.88f, 0.92f, 1});
    // A full turn from 0 to 2 pi ends on its starting point, so the stroke closes into a finger
    // ring.
    f.body(f.arc(0.36f, 0.76f, 0.12f, 0, 2 * kPi, 0.08f), f.style.main);
    f.body(f.arc(0.64f, 0.76f, 0.12f, 0, 2 * kPi, 0.08f), f.style.main);
    f.flat(f.disc(0.5f, 0.5f, 0.04f), f.style.detail);
}

void dryer(const Frame& f) {
    f.body(f.rect(0.12f, 0.28f, 0.5f, 0.5f, 0.05f), f.style.main);
    f.body(f.line(0.6f, 0.5f, 0.64f, 0.88f, 0.16f), f.style.detail);
    // The round housing comes after the nozzle and the handle because it covers the inner ends of
    // both.
    f.body(f.disc(0.6f, 0.4f, 0.24f), f.style.main);
    f.flat(f.disc(0.6f, 0.4f, 0.12f), f.style.detail);
    // Three puffs of air in front of the nozzle, centred at y = 0.3, 0.4 and 0.5. Each is the
    // right half of a small circle, reaching x = 0.07, just short of the nozzle at 0.12.
    for (int i = 0; i < 3; ++i) {
        float y = 0.24f + 0.1f * static_cast<float>(i);
        f.flat(f.arc(0.02f, y + 0.06f, 0.05f, -kPi / 2, kPi / 2, 0.03f), Colour{1, 1, 1, 0.8f});
    }
}

void spray(const Frame& f) {
    f.body(f.rect(0.3f, 0.42f, 0.7f, 0.92f, 0.1f), f.style.main);
    f.body(f.poly({{0.36f, 0.44f},
                   {0.36f, 0.2f},
                   {0.78f, 0.2f},
                   {0.78f, 0.3f},
                   {0.62f, 0.3f},
                   {0.62f, 0.44f}}),
           f.style.detail);
    f.body(f.line(0.56f, 0.32f, 0.66f, 0.46f, 0.06f), f.style.detail);
    // The three drops sit beyond the nozzle's end at x = 0.78, with the middle one 0.04 further
    // out.
    for (int i = 0; i < 3; ++i)
        f.flat(f.disc(0.86f + 0.04f * static_cast<float>(i % 2),
                      0.14f + 0.08f * static_cast<float>(i), 0.025f),
               Colour{0.5f, 0.8f, 1, 1});
    f.flat(f.rect(0.38f, 0.58f, 0.62f, 0.78f, 0.04f), lighter(f.style.main, 0.6f));
}

void earbrush(const Frame& f) {
    f.body(f.line(0.2f, 0.8f, 0.8f, 0.2f, 0.07f), f.style.detail);
    f.body(f.oval(0.22f, 0.78f, 0.1f, 0.1f), f.style.main);
    f.body(f.oval(0.78f, 0.22f, 0.1f, 0.1f), f.style.main);
}

void apple(const Frame& f) {
    f.body(unite({f.disc(0.38f, 0.58f, 0.28f), f.disc(0.62f, 0.58f, 0.28f)}), f.style.main);
    // The two discs of the fruit meet in a dip at about y = 0.33 on the centre line; the stem
    // starts at 0.34, just inside it, so it appears to grow out of the apple.
    f.body(f.line(0.5f, 0.34f, 0.54f, 0.14f, 0.05f), Colour{0.45f, 0.28f, 0.1f, 1});
    f.body(f.oval(0.66f, 0.2f, 0.12f, 0.06f), f.style.detail);
    f.shine(0.32f, 0.48f, 0.06f, 0.1f);
}

void cupcake(const Frame& f) {
    f.body(f.poly({{0.2f, 0.56f}, {0.8f, 0.56f}, {0.7f, 0.92f}, {0.3f, 0.92f}}), f.style.detail);
    for (int i = 0; i < 4; ++i) {
        float x = 0.34f + 0.1f * static_cast<float>(i);
        f.flat(f.line(x, 0.6f, x, 0.88f, 0.025f), darker(f.style.detail, 0.25f));
    }
    // Painted after the wrapper so that the icing hangs over the wrapper's top edge at 0.56.
    f.body(
        unite({f.disc(0.3f, 0.52f, 0.14f), f.disc(0.5f, 0.44f, 0.18f), f.disc(0.7f, 0.52f, 0.14f)}),
        f.style.main);
    f.body(f.disc(0.5f, 0.22f, 0.08f), Colour{0.9f, 0.1f, 0.2f, 1});
}

void juice(const Frame& f) {
    // The straw goes first, so the glass, which starts at y = 0.22, hides its lower end.
    f.body(f.line(0.56f, 0.3f, 0.72f, 0.04f, 0.05f), f.style.detail);
    f.body(f.poly({{0.24f, 0.22f}, {0.76f, 0.22f}, {0.68f, 0.92f}, {0.32f, 0.92f}}),
           Colour{0.85f, 0.95f, 1, 1});
    // The style's main colour is the drink; the glass has a fixed colour. The drink is inset from
    // the glass and starts at 0.38, leaving the top of the glass empty.
    f.flat(f.poly({{0.27f, 0.38f}, {0.73f, 0.38f}, {0.67f, 0.88f}, {0.33f, 0.88f}}), f.style.main);
    f.shine(0.36f, 0.5f, 0.03f, 0.12f);
}

void banana(const Frame& f) {
    // A crescent: one disc minus another of the same radius moved by (-0.12, -0.14). Its greatest
    // thickness equals that shift, about 0.18, so changing the offset makes the fruit fatter or
    // thinner.
    f.body(subtract(f.disc(0.42f, 0.38f, 0.42f), f.disc(0.3f, 0.24f, 0.42f)), f.style.main);
    f.flat(f.disc(0.8f, 0.46f, 0.04f), f.style.detail);
}

void carrot(const Frame& f) {
    f.body(unite({f.line(0.5f, 0.3f, 0.3f, 0.06f, 0.07f), f.line(0.5f, 0.3f, 0.7f, 0.06f, 0.07f),
                  f.line(0.5f, 0.3f, 0.5f, 0.04f, 0.07f)}),
           f.style.detail);
    // Painted over the leaves, whose stalks all start at (0.5, 0.3) on the root's top edge.
    f.body(grow(f.poly({{0.32f, 0.3f}, {0.68f, 0.3f}, {0.5f, 0.94f}}), f.l(0.03f)), f.style.main);
    f.flat(f.line(0.42f, 0.46f, 0.5f, 0.46f, 0.025f), darker(f.style.main, 0.3f));
    f.flat(f.line(0.5f, 0.62f, 0.58f, 0.62f, 0.025f), darker(f.style.main, 0.3f));
}

void milk(const Frame& f) {
    f.body(f.poly({{0.28f, 0.34f}, {0.5f, 0.12f}, {0.72f, 0.34f}, {0.72f, 0.92f}, {0.28f, 0.92f}}),
           f.style.main);
    f.flat(f.rect(0.34f, 0.5f, 0.66f, 0.76f, 0.05f), f.style.detail);
    f.flat(f.disc(0.5f, 0.63f, 0.07f), f.style.main);
}

void donut(const Frame& f) {
    f.body(subtract(f.disc(0.5f, 0.5f, 0.4f), f.disc(0.5f, 0.5f, 0.13f)),
           Colour{0.85f, 0.6f, 0.3f, 1});
    // The glaze is centred 0.03 higher than the dough, so a narrow strip of dough shows above it
    // (0.1 to 0.13) and a wider one below (0.81 to 0.9).
    f.flat(subtract(f.disc(0.5f, 0.47f, 0.34f), f.disc(0.5f, 0.5f, 0.18f)), f.style.main);
    for (int i = 0; i < 8; ++i) {
        // Eight sprinkles 45 degrees apart, turned by 0.3 radians so that none lies exactly on an
        // axis. Radius 0.26 is halfway between the glaze's inner radius 0.18 and its outer 0.34.
        float a = static_cast<float>(i) * kPi / 4 + 0.3f;
        float x = 0.5f + 0.26f * std::cos(a), y = 0.47f + 0.26f * std::sin(a);
        f.flat(f.line(x - 0.025f, y, x + 0.025f, y + 0.02f, 0.03f), f.style.detail);
    }
}

void icecream(const Frame& f) {
    f.body(f.poly({{0.3f, 0.5f}, {0.7f, 0.5f}, {0.5f, 0.94f}}), Colour{0.9f, 0.7f, 0.4f, 1});
    f.body(
        unite({f.disc(0.5f, 0.36f, 0.22f), f.disc(0.36f, 0.48f, 0.1f), f.disc(0.64f, 0.48f, 0.1f)}),
        f.style.main);
    f.body(f.disc(0.5f, 0.12f, 0.06f), f.style.detail);
}

void dress(const Frame& f) {
    f.body(f.poly({{0.36f, 0.1f},
                   {0.44f, 0.1f},
                   {0.5f, 0.18f},
                   {0.56f, 0.1f},
                   {0.64f, 0.1f},
                   {0.66f, 0.42f},
                   {0.9f, 0.92f},
                   {0.1f, 0.92f},
                   {0.34f, 0.42f}}),
           f.style.main);
    // The belt spans 0.33 to 0.67, slightly more than the waist points at 0.34 and 0.66, and so
    // covers the corner where the skirt begins to flare.
    f.flat(f.rect(0.33f, 0.4f, 0.67f, 0.47f, 0.02f), f.style.detail);
    for (int i = 0; i < 4; ++i)
        f.flat(f.disc(0.26f + 0.16f * static_cast<float>(i), 0.82f, 0.04f),
               lighter(f.style.main, 0.5f));
}

void skirt(const Frame& f) {
    f.body(f.poly({{0.3f, 0.14f}, {0.7f, 0.14f}, {0.92f, 0.88f}, {0.08f, 0.88f}}), f.style.main);
    f.flat(f.rect(0.3f, 0.14f, 0.7f, 0.24f, 0.02f), f.style.detail);
    // The pleats fan out with the hem: their tops are 0.12 apart (0.38, 0.5, 0.62) and their lower
    // ends 0.2 apart (0.3, 0.5, 0.7), so the middle one is vertical.
    for (int i = 0; i < 3; ++i)
        f.flat(f.line(0.38f + 0.12f * static_cast<float>(i), 0.3f,
                      0.3f + 0.2f * static_cast<float>(i), 0.84f, 0.025f),
               darker(f.style.main, 0.2f));
}

void sleeve(const Frame& f) {
    // Leans outwards, with the cuff button on the outer side: the mirror image is the other arm.
    f.body(f.poly({{0.28f, 0.08f}, {0.66f, 0.08f}, {0.84f, 0.82f}, {0.28f, 0.84f}}), f.style.main);
    // The cuff starts at 0.78, above the sleeve's uneven lower edge (0.82 to 0.84), and hides it.
    f.body(f.rect(0.24f, 0.78f, 0.88f, 0.94f, 0.05f), f.style.detail);
    f.flat(f.disc(0.76f, 0.86f, 0.04f), lighter(f.style.detail, 0.6f));
}

void necklace(const Frame& f) {
    // Eleven beads, both ends included, along a half circle. With y pointing down the positive
    // sine makes the chain hang: bead 5 is the lowest, at (0.5, 0.66), above the pendant.
    for (int i = 0; i <= 10; ++i) {
        float a = kPi * static_cast<float>(i) / 10;
        f.body(f.disc(0.5f + 0.36f * std::cos(a), 0.3f + 0.36f * std::sin(a), 0.05f), f.style.main);
    }
    Vec c = f.p(0.5f, 0.8f);
    f.body(heart(c.x, c.y, f.l(0.24f)), f.style.detail);
}

void bag(const Frame& f) {
    // pi to 2 pi is the upper half of the circle. The handle's feet end at y = 0.4, below the
    // bag's top edge at 0.38, so the bag painted next covers them.
    f.body(f.arc(0.5f, 0.4f, 0.2f, kPi, 2 * kPi, 0.07f), f.style.detail);
    f.body(f.rect(0.16f, 0.38f, 0.84f, 0.9f, 0.1f), f.style.main);
    f.flat(f.rect(0.16f, 0.38f, 0.84f, 0.56f, 0.1f), darker(f.style.main, 0.15f));
    f.body(f.disc(0.5f, 0.56f, 0.05f), f.style.detail);
}

void bracelet(const Frame& f) {
    // Both radii shrink by 0.12 from the outer oval to the inner, so the band is equally wide at
    // the sides and at the top and bottom.
    f.body(subtract(f.oval(0.5f, 0.5f, 0.42f, 0.3f), f.oval(0.5f, 0.5f, 0.3f, 0.18f)),
           f.style.main);
    for (int i = 0; i < 5; ++i) {
        // Five stones from 0.15 pi to 0.85 pi, which is the lower, front half of the band. Radii
        // 0.36 and 0.24 follow its middle line; stone 2 sits at (0.5, 0.74).
        float a = kPi * (0.15f + 0.175f * static_cast<float>(i));
        f.body(f.disc(0.5f + 0.36f * std::cos(a), 0.5f + 0.24f * std::sin(a), 0.05f),
               f.style.detail);
    }
}

void shoe(const Frame& f) {
    f.body(f.poly({{0.12f, 0.3f},
                   {0.3f, 0.3f},
                   {0.44f, 0.5f},
                   {0.86f, 0.6f},
                   {0.9f, 0.76f},
                   {0.24f, 0.76f},
                   {0.24f, 0.56f},
                   {0.12f, 0.56f}}),
           f.style.main);
    f.body(f.rect(0.12f, 0.54f, 0.22f, 0.86f, 0.02f), f.style.detail);
    f.flat(f.rect(0.2f, 0.72f, 0.92f, 0.8f, 0.03f), f.style.detail);
    f.flat(f.disc(0.5f, 0.56f, 0.05f), lighter(f.style.main, 0.6f));
}

void glasses(const Frame& f) {
    // Two round lenses on a bridge, with the arms reaching back.
    f.body(subtract(f.disc(0.3f, 0.5f, 0.2f), f.disc(0.3f, 0.5f, 0.13f)), f.style.main);
    f.body(subtract(f.disc(0.7f, 0.5f, 0.2f), f.disc(0.7f, 0.5f, 0.13f)), f.style.main);
    // The lens has exactly the radius of the hole in its frame. It is flat because a rim of its
    // own would be painted over the frame's inner edge.
    f.flat(f.disc(0.3f, 0.5f, 0.13f), mix(f.style.detail, Colour{1, 1, 1, 0.5f}, 0.5f));
    f.flat(f.disc(0.7f, 0.5f, 0.13f), mix(f.style.detail, Colour{1, 1, 1, 0.5f}, 0.5f));
    f.body(f.arc(0.5f, 0.5f, 0.1f, kPi, 2 * kPi, 0.05f), f.style.main);
    f.body(f.rect(0.02f, 0.42f, 0.1f, 0.47f, 0.02f), f.style.main);
    f.body(f.rect(0.9f, 0.42f, 0.98f, 0.47f, 0.02f), f.style.main);
}

void hairband(const Frame& f) {
    // An arch worn over the head, with a bow on one side.
    f.body(f.arc(0.5f, 0.62f, 0.36f, kPi, 2 * kPi, 0.09f), f.style.main);
    // b is already in canvas pixels, so the sideways offsets of the two hearts need f.l(). The
    // knot comes last and covers the place where the hearts meet.
    Vec b = f.p(0.72f, 0.3f);
    f.body(heart(b.x - f.l(0.1f), b.y, f.l(0.2f)), f.style.detail);
    f.body(heart(b.x + f.l(0.1f), b.y, f.l(0.2f)), f.style.detail);
    f.body(f.disc(0.72f, 0.32f, 0.06f), darker(f.style.detail, 0.2f));
}

void tie(const Frame& f) {
    f.body(f.poly({{0.38f, 0.1f}, {0.62f, 0.1f}, {0.56f, 0.26f}, {0.44f, 0.26f}}), f.style.main);
    // Knot and blade are separate bodies although they share a colour, so that a dark line divides
    // them at y = 0.26.
    f.body(f.poly({{0.44f, 0.26f}, {0.56f, 0.26f}, {0.68f, 0.78f}, {0.5f, 0.94f}, {0.32f, 0.78f}}),
           f.style.main);
    for (int i = 0; i < 3; ++i) {
        // The stripes are 0.16 wide, which still fits the blade at the first one, y = 0.4, where
        // it spans only about 0.41 to 0.59.
        const float y = 0.4f + 0.15f * static_cast<float>(i);
        f.flat(f.rect(0.42f, y, 0.58f, y + 0.05f, 0.02f), f.style.detail);
    }
}

// Phases 0 and 1 both give an opening of 1 and phase 0.5 gives 0.25, so an animation can loop
// without a jump and the wings never close completely.
void butterfly(const Frame& f) {
    // The wings open and close over one cycle of the phase; the body stays still.
    float open = 0.25f + 0.75f * std::abs(std::cos(f.style.phase * kPi));
    // Only the horizontal offset and radius scale with the opening, which folds the wings towards
    // the body. The extra 0.01 keeps their inner edges at or past the centre line at each phase:
    // for an upper left wing, 0.5 - 0.2 * open + 0.2 * open + 0.01 = 0.51.
    auto wing = [&](float dx, float dy, float rx, float ry, Colour c) {
        f.body(f.oval(0.5f + dx * open, 0.5f + dy, rx * open + 0.01f, ry), c);
    };
    wing(-0.2f, -0.14f, 0.2f, 0.2f, f.style.main);
    wing(0.2f, -0.14f, 0.2f, 0.2f, f.style.main);
    wing(-0.15f, 0.16f, 0.14f, 0.15f, f.style.detail);
    wing(0.15f, 0.16f, 0.14f, 0.15f, f.style.detail);
    f.flat(f.oval(0.5f - 0.2f * open, 0.36f, 0.07f * open + 0.005f, 0.07f), Colour{1, 1, 1, 0.7f});
    f.flat(f.oval(0.5f + 0.2f * open, 0.36f, 0.07f * open + 0.005f, 0.07f), Colour{1, 1, 1, 0.7f});
    // Painted after the wings to cover their inner edges. The body and feelers keep a fixed colour
    // whatever the style.
    f.body(f.line(0.5f, 0.24f, 0.5f, 0.76f, 0.08f), Colour{0.3f, 0.2f, 0.25f, 1});
    f.flat(
        unite({f.line(0.5f, 0.26f, 0.4f, 0.08f, 0.025f), f.line(0.5f, 0.26f, 0.6f, 0.08f, 0.025f)}),
        Colour{0.3f, 0.2f, 0.25f, 1});
}

// The name is a view, so it must refer to text that outlives the table, as string literals do.
struct Entry {
    std::string_view name;
    Painter paint;
};

// The single link between names and painters: a painter without a row cannot be drawn by name.
// Lookup takes the first match, so names must be unique, and the order here is the order iconNames
// reports. The rows with icon:: use painters defined outside this anonymous namespace.
constexpr Entry kIcons[] = {
    {"house", house},
    {"arrow", arrow},
    {"play", play},
    {"replay", replay},
    {"camera", camera},
    {"speaker", speaker},
    {"speakerOff", speakerOff},
    {"grid", grid},
    {"cross", cross},
    {"tick", tick},
    {"hand", hand},
    {"star", starIcon},
    {"sun", sunIcon},
    {"heart", heartIcon},
    {"bottle", bottle},
    {"shower", shower},
    {"towel", towel},
    {"toothbrush", toothbrush},
    {"comb", comb},
    {"scissors", scissors},
    {"dryer", dryer},
    {"spray", spray},
    {"earbrush", earbrush},
    {"apple", apple},
    {"cupcake", cupcake},
    {"juice", juice},
    {"banana", banana},
    {"carrot", carrot},
    {"milk", milk},
    {"donut", donut},
    {"icecream", icecream},
    {"dress", dress},
    {"skirt", skirt},
    {"sleeve", sleeve},
    {"necklace", necklace},
    {"bag", bag},
    {"bracelet", bracelet},
    {"shoe", shoe},
    {"glasses", glasses},
    {"hairband", hairband},
    {"tie", tie},
    {"butterfly", butterfly},
    {"ear", icon::ear},
    {"spider", icon::spider},
    {"basket", icon::basket},
    {"flower", icon::flower},
    {"vase", icon::vase},
    {"duster", icon::duster},
};

}  // namespace

// Exact, case-sensitive comparison: "speakerOff" is known, "speakeroff" is not. Lets a caller test
// a name without provoking drawIcon's exception.
bool isIcon(std::string_view name) {
    for (const Entry& e : kIcons)
        if (e.name == name) return true;
    return false;
}

const std::vector<std::string_view>& iconNames() {
    // Built on the first call and then reused; the language guarantees a single initialisation
    // even when threads arrive together. The reference stays valid until the program ends, and the
    // views point at the table's literals.
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> v;
        for (const Entry& e : kIcons) v.push_back(e.name);
        return v;
    }();
    return names;
}

// size is the full side of the square, not half of it: with cx = 100 and size = 50, a unit x of
// 0.08 lands at 100 + (0.08 - 0.5) * 50 = 79.
void drawIcon(Canvas& canvas, std::string_view name, float cx, float cy, float size,
              const IconStyle& style) {
    for (const Entry& e : kIcons) {
        if (e.name == name) {
            // The Frame is a temporary holding references to the canvas and the style. It lasts
            // until the painter returns, so a painter must not keep it.
            e.paint(Frame{canvas, cx, cy, size, style});
            return;
        }
    }
    // Reached only when no row matched, so the canvas is still untouched. The view is turned into
    // a string because it cannot be appended to one with +.
    throw std::invalid_argument("unknown icon: " + std::string(name));
}

}  // namespace gen
