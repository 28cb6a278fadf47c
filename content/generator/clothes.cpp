// The dress-up clothes. Each is drawn where it sits on the dress-up skeleton's picture: a top's
// shoulders meet the neck near its top edge and its waist lies three quarters down; a skirt or a
// pair of trousers starts at the waist; a sleeve runs from the shoulder (top) to the wrist;
// glasses have their lenses on the eyes; headwear is an arch round the head's crown. `variant`
// picks the shape, so every category offers a few different things, not only colours.
#include <cmath>

#include "objects.hpp"

namespace gen::object {

namespace {

const Colour kWhite{1, 1, 1, 1};

// Wraps the variant into 0..shapes-1, whatever its sign. The second modulo is needed because C++
// keeps the dividend's sign: with four shapes, variant -1 gives -1, then 3, while variant 5 gives
// 1. `shapes` must be positive and match the number of branches in the caller, whose closing else
// takes the last index.
int pick(const Box& b, int shapes) {
    return ((b.look.variant % shapes) + shapes) % shapes;
}

// Stripes across a shape, every `period` of the height, `share` of it painted.
void stripes(const Box& b, const Shape& within, Colour c, float period, float share) {
    // The paint function works in canvas pixels, so the period is turned from a share of the box
    // height into a pixel step here. A box 200 high with period 0.1 and share 0.45 gets a 20 pixel
    // step with the first 9 painted.
    float y0 = b.y0, step = b.h * period;
    b.canvas.fill(within, [=](float, float y) {
        // Gaps return the same colour at zero alpha. std::fmod keeps the sign of its first
        // argument, so a point above y0 gives a negative remainder and counts as painted; `within`
        // should therefore not reach above the box.
        return std::fmod(y - y0, step) < step * share ? c : withAlpha(c, 0);
    });
}

// Lays dots on a square grid measured from the box's top left corner, not from the shape, and
// fills them only inside `within`. The radius has to stay below half the spacing, or the dots are
// cut off at their cell edges.
void dots(const Box& b, const Shape& within, Colour c, float spacing, float radius) {
    float step = b.l(spacing), r = b.l(radius);
    float x0 = b.x0, y0 = b.y0;
    b.canvas.fill(within, [=](float x, float y) {
        float row = std::floor((y - y0) / step);
        // Shifts odd rows by half a step, which staggers the dots. With a step of 20, row 0 has
        // centres at 10, 30, 50 from the left edge and row 1 at 0, 20, 40.
        float ox = std::fmod(row, 2.0f) * step / 2;
        // Taking off half a step measures from the middle of the cell, so dx and dy are both zero
        // at a dot's centre.
        float dx = std::fmod(x - x0 + ox, step) - step / 2, dy = std::fmod(y - y0, step) - step / 2;
        return dx * dx + dy * dy < r * r ? c : withAlpha(c, 0);
    });
}

// Two triangles meet tip to tip at (u, v), each reaching `size` sideways and 0.7 of it up and
// down. The knot goes on last to cover the point where they touch.
void bow(const Box& b, float u, float v, float size, Colour c) {
    float s = size;
    b.part(b.poly({{u, v}, {u - s, v - s * 0.7f}, {u - s, v + s * 0.7f}}), c);
    b.part(b.poly({{u, v}, {u + s, v - s * 0.7f}, {u + s, v + s * 0.7f}}), c);
    // The factor corrects the knot's radius for the box's proportions: it is 1 in a box taller
    // than wide, and 2 in one of 200 by 100.
    b.part(b.disc(u, v, s * 0.22f * b.w / std::min(b.w, b.h)), darker(c, 0.15f));
}

}  // namespace

// Builds the neck opening and the body first, cuts one from the other, then adds the waistband and
// the trim of the chosen shape. Later parts lie over earlier ones, so the order of the calls is
// the order of the layers.
void bodice(const Box& b) {
    Colour c = b.look.main, d = b.look.detail;
    int shape = pick(b, 4);
    // A curve takes a start point and then three points per segment, so its length must be 3n + 1;
    // here 7 points make two segments, and the last repeats the first to close the outline. Shapes
    // 0 and 3 share the wider oval.
    Shape neck = shape == 1   ? b.curve({{0.36f, 0.2f},
                                         {0.42f, 0.3f},
                                         {0.58f, 0.3f},
                                         {0.64f, 0.2f},
                                         {0.6f, 0.16f},
                                         {0.4f, 0.16f},
                                         {0.36f, 0.2f}})
                 : shape == 2 ? b.oval(0.5f, 0.05f, 0.13f, 0.06f)
                              : b.oval(0.5f, 0.05f, 0.16f, 0.09f);
    // Shape 1 starts at 0.2 instead of 0.07, leaving the shoulders bare for the straps below.
    Shape body = shape == 1 ? b.poly({{0.22f, 0.2f},
                                      {0.78f, 0.2f},
                                      {0.76f, 0.72f},
                                      {0.78f, 0.79f},
                                      {0.22f, 0.79f},
                                      {0.24f, 0.72f}})
                            : b.poly({{0.19f, 0.07f},
                                      {0.81f, 0.07f},
                                      {0.79f, 0.2f},
                                      {0.76f, 0.72f},
                                      {0.78f, 0.79f},
                                      {0.22f, 0.79f},
                                      {0.24f, 0.72f},
                                      {0.21f, 0.2f}});
    // The straps run down to 0.22, just past the body's top edge at 0.2, and are painted before
    // the body so that it covers their lower ends. At 0.3 and 0.7 they pass outside the neck
    // curve, which spans 0.36 to 0.64.
    if (shape == 1) {
        b.part(b.line(0.3f, 0.08f, 0.3f, 0.22f, 0.06f), c);
        b.part(b.line(0.7f, 0.08f, 0.7f, 0.22f, 0.06f), c);
    }
    // The neck is cut out of the shape, not painted over it, so whatever was on the canvas before
    // stays visible in the opening.
    b.part(subtract(body, neck), c);
    b.part(b.rect(0.22f, 0.7f, 0.78f, 0.78f, 0.02f), d);
    if (shape == 0) {
        bow(b, 0.5f, 0.74f, 0.09f, d);
        b.flat(b.path({{0.34f, 0.13f}, {0.4f, 0.2f}, {0.6f, 0.2f}, {0.66f, 0.13f}}, 0.03f),
               withAlpha(d, 0.9f));
    } else if (shape == 1) {
        // The rectangle ends the dots at 0.69, just above the waistband that starts at 0.7 and is
        // already painted.
        dots(b, intersect(body, b.rect(0.2f, 0.22f, 0.8f, 0.69f, 0)), lighter(c, 0.5f), 0.12f,
             0.025f);
    } else if (shape == 2) {
        // The left collar half; the right one below has the same points with u replaced by 1 - u,
        // so a change to one needs the mirrored change in the other.
        b.part(b.curve({{0.5f, 0.09f},
                        {0.4f, 0.08f},
                        {0.3f, 0.1f},
                        {0.33f, 0.18f},
                        {0.4f, 0.2f},
                        {0.47f, 0.16f},
                        {0.5f, 0.09f}}),
               kWhite);
        b.part(b.curve({{0.5f, 0.09f},
                        {0.6f, 0.08f},
                        {0.7f, 0.1f},
                        {0.67f, 0.18f},
                        {0.6f, 0.2f},
                        {0.53f, 0.16f},
                        {0.5f, 0.09f}}),
               kWhite);
        // Buttons at 0.3, 0.43 and 0.56, which leaves the last one clear of the waistband at 0.7.
        for (int k = 0; k < 3; ++k)
            b.part(b.disc(0.5f, 0.3f + 0.13f * static_cast<float>(k), 0.035f), d);
    } else {
        // Nine discs along the lower half of an ellipse. As v grows downwards, a positive sine
        // hangs the frill below the neck: k = 0 is at (0.7, 0.07), k = 4 at (0.5, 0.18) and k = 8
        // at (0.3, 0.07).
        std::vector<Shape> frill;
        for (int k = 0; k <= 8; ++k) {
            float a = kPi * static_cast<float>(k) / 8;
            frill.push_back(b.disc(0.5f + 0.2f * std::cos(a), 0.07f + 0.11f * std::sin(a), 0.05f));
        }
        // United so that the discs are painted as one shape, with the neck removed again because
        // the middle discs reach up into the opening.
        b.part(subtract(unite(std::move(frill)), neck), lighter(d, 0.3f));
        b.part(b.rect(0.22f, 0.6f, 0.78f, 0.66f, 0.02f), d);
    }
}

void skirt(const Box& b) {
    Colour c = b.look.main, d = b.look.detail;
    int shape = pick(b, 4);
    if (shape == 0) {
        // Four segments, 13 points. The doubled control point at -0.02 lifts the waistline only
        // slightly: halfway along, the curve gets three quarters of it, about 0.015 above the box.
        Shape s = b.curve({{0.24f, 0.0f},
                           {0.5f, -0.02f},
                           {0.5f, -0.02f},
                           {0.76f, 0.0f},
                           {0.84f, 0.3f},
                           {0.9f, 0.6f},
                           {0.95f, 0.82f},
                           {0.7f, 0.9f},
                           {0.3f, 0.9f},
                           {0.05f, 0.82f},
                           {0.1f, 0.6f},
                           {0.16f, 0.3f},
                           {0.24f, 0.0f}});
        b.part(s, c);
        for (float u : {0.36f, 0.5f, 0.64f}) {
            // Fans the pleats out towards the hem. The one at 0.36 has a spread of -0.224 and ends
            // at about 0.293, the one at 0.64 ends at about 0.707, and the middle one stays
            // upright.
            float spread = (u - 0.5f) * 1.6f;
            b.flat(b.line(u, 0.06f, u + spread * 0.3f, 0.84f, 0.015f), darker(c, 0.2f));
        }
        b.part(b.rect(0.08f, 0.74f, 0.92f, 0.8f, 0.01f), d);
    } else if (shape == 1) {
        // The frill goes on before the skirt, whose lower edge then hides the upper part of the
        // discs and leaves a scalloped rim below.
        std::vector<Shape> frills;
        for (int k = 0; k < 9; ++k)
            frills.push_back(b.disc(0.1f + 0.1f * static_cast<float>(k), 0.66f, 0.07f));
        b.part(unite(std::move(frills)), lighter(d, 0.3f));
        Shape s = b.curve({{0.24f, 0.0f},
                           {0.5f, -0.02f},
                           {0.5f, -0.02f},
                           {0.76f, 0.0f},
                           {0.96f, 0.1f},
                           {1.0f, 0.5f},
                           {0.9f, 0.64f},
                           {0.6f, 0.7f},
                           {0.4f, 0.7f},
                           {0.1f, 0.64f},
                           {0.0f, 0.5f},
                           {0.04f, 0.1f},
                           {0.24f, 0.0f}});
        b.part(s, c);
        dots(b, s, lighter(c, 0.55f), 0.16f, 0.03f);
        b.shine(0.3f, 0.25f, 0.08f, 0.1f);
    } else if (shape == 2) {
        // Hem heights and half widths of the three tiers, from the waist down. Both arrays are
        // indexed by the tier number and have to keep the same length as the loop.
        const float hems[] = {0.33f, 0.62f, 0.92f};
        const float halfs[] = {0.3f, 0.38f, 0.46f};
        // Runs from the lowest tier to the top one, so that each tier overlaps the start of the
        // one beneath it.
        for (int k = 2; k >= 0; --k) {
            // A lower tier starts 0.06 above the hem of the tier before it, so no gap can show:
            // tier 1 starts at 0.27 and tier 2 at 0.56. Tier 0 has no predecessor, and the test
            // also keeps k - 1 from indexing below the array.
            float top = k == 0 ? 0.0f : hems[k - 1] - 0.06f, hem = hems[k], hw = halfs[k];
            float topHw = k == 0 ? 0.26f : halfs[k - 1] - 0.04f;
            // Doubling a control point pulls the curve evenly from both ends. The hem's controls
            // lie 0.06 below its corners, so it sags by three quarters of that, 0.045; the lowest
            // tier thus reaches about 0.965 and stays inside the box.
            Shape tier = b.curve({{0.5f - topHw, top},
                                  {0.5f, top},
                                  {0.5f, top},
                                  {0.5f + topHw, top},
                                  {0.5f + hw, hem - 0.1f},
                                  {0.5f + hw, hem},
                                  {0.5f + hw, hem},
                                  {0.5f, hem + 0.06f},
                                  {0.5f, hem + 0.06f},
                                  {0.5f - hw, hem},
                                  {0.5f - hw, hem},
                                  {0.5f - hw, hem - 0.1f},
                                  {0.5f - topHw, top}});
            b.part(tier, k % 2 ? lighter(c, 0.15f) : c);
            b.flat(b.path({{0.5f - hw + 0.02f, hem - 0.03f},
                           {0.4f, hem + 0.01f},
                           {0.6f, hem + 0.01f},
                           {0.5f + hw - 0.02f, hem - 0.03f}},
                          0.02f),
                   d);
        }
    } else {
        // Five segments, 16 points. The two segments along the bottom mirror each other about 0.5
        // and give the wavy hem.
        Shape s = b.curve({{0.24f, 0.0f},
                           {0.5f, -0.02f},
                           {0.5f, -0.02f},
                           {0.76f, 0.0f},
                           {0.82f, 0.2f},
                           {0.84f, 0.4f},
                           {0.8f, 0.52f},
                           {0.65f, 0.46f},
                           {0.6f, 0.56f},
                           {0.5f, 0.5f},
                           {0.4f, 0.56f},
                           {0.35f, 0.46f},
                           {0.2f, 0.52f},
                           {0.16f, 0.4f},
                           {0.18f, 0.2f},
                           {0.24f, 0.0f}});
        b.part(s, c);
        b.flat(b.path({{0.5f, 0.08f}, {0.48f, 0.25f}, {0.52f, 0.4f}, {0.5f, 0.5f}}, 0.015f),
               darker(c, 0.2f));
        // Painted after the crease so that the knot hides its upper end at 0.08.
        bow(b, 0.5f, 0.07f, 0.12f, d);
    }
}

void sleeve(const Box& b) {
    // Leans outwards, the outer side to the right: the mirror image is the other arm.
    Colour c = b.look.main, d = b.look.detail;
    // The shapes differ in length as well as cut: 0 reaches the wrist, 1 and 2 end in a band at
    // 0.44, and 3 flares out to a frill at about 0.6.
    int shape = pick(b, 4);
    if (shape == 0) {
        b.part(b.poly({{0.28f, 0.06f}, {0.66f, 0.06f}, {0.84f, 0.82f}, {0.28f, 0.84f}}), c);
        // The cuff covers the sleeve's slanted lower edge, which runs from 0.84 on the inner side
        // to 0.82 on the outer one.
        b.part(b.rect(0.24f, 0.78f, 0.88f, 0.94f, 0.05f), d);
        b.flat(b.disc(0.76f, 0.86f, 0.04f), lighter(d, 0.6f));
    } else if (shape == 1) {
        b.part(b.curve({{0.3f, 0.04f},
                        {0.1f, 0.1f},
                        {0.1f, 0.34f},
                        {0.3f, 0.38f},
                        {0.5f, 0.42f},
                        {0.8f, 0.42f},
                        {0.86f, 0.3f},
                        {0.9f, 0.1f},
                        {0.6f, 0.0f},
                        {0.3f, 0.04f}}),
               c);
        b.part(b.rect(0.24f, 0.36f, 0.86f, 0.44f, 0.04f), d);
        b.shine(0.4f, 0.14f, 0.1f, 0.05f);
    } else if (shape == 2) {
        b.part(b.poly({{0.28f, 0.04f}, {0.68f, 0.04f}, {0.76f, 0.4f}, {0.26f, 0.42f}}), c);
        b.part(b.rect(0.24f, 0.36f, 0.8f, 0.44f, 0.04f), d);
    } else {
        // Five discs centred on the sleeve's lower edge at 0.6. The sleeve is painted over them
        // afterwards, so only their lower halves hang out.
        std::vector<Shape> frill;
        for (int k = 0; k < 5; ++k)
            frill.push_back(b.disc(0.16f + 0.17f * static_cast<float>(k), 0.6f, 0.12f));
        b.part(unite(std::move(frill)), lighter(d, 0.3f));
        b.part(b.poly({{0.3f, 0.04f}, {0.66f, 0.04f}, {0.92f, 0.6f}, {0.1f, 0.6f}}), c);
    }
}

// The skirt has to come first: the bodice's waistband lands at about 0.41 to 0.46 of the full
// height and covers the skirt's top edge at 0.42. Moving either box means checking that overlap
// again.
void dress(const Box& b) {
    skirt(b.sub(0.1f, 0.42f, 0.9f, 1.0f));
    bodice(b.sub(0.22f, -0.02f, 0.78f, 0.6f));
}

void shirt(const Box& b) {
    Colour c = b.look.main, d = b.look.detail;
    int shape = pick(b, 3);
    Shape body = b.poly({{0.38f, 0.03f},
                         {0.14f, 0.03f},
                         {0.0f, 0.13f},
                         {0.14f, 0.25f},
                         {0.2f, 0.2f},
                         {0.2f, 0.82f},
                         {0.8f, 0.82f},
                         {0.8f, 0.2f},
                         {0.86f, 0.25f},
                         {1.0f, 0.13f},
                         {0.86f, 0.03f},
                         {0.62f, 0.03f}});
    // The V's tip at (0.5, 0.14) is also the point where the two collar flaps of shape 1 meet. The
    // oval of the other shapes is repeated in their neckline trims below, so those numbers belong
    // together.
    Shape neck = shape == 1 ? b.poly({{0.4f, 0.0f}, {0.6f, 0.0f}, {0.5f, 0.14f}})
                            : b.oval(0.5f, 0.02f, 0.13f, 0.06f);
    // Kept under its own name because the stripes need the body without the neck as well.
    Shape cloth = subtract(body, neck);
    b.part(cloth, c);
    if (shape == 0) {
        // star() works in canvas pixels, so its centre goes through p and its radii through l,
        // unlike the parts built from box fractions.
        Vec s = b.p(0.5f, 0.42f);
        b.part(star(s.x, s.y, b.l(0.16f), b.l(0.07f), 5), d);
        // An outline is centred on the edge, so half of this band lies on the cloth and half
        // inside the opening.
        b.flat(outline(b.oval(0.5f, 0.02f, 0.13f, 0.06f), b.l(0.03f)), darker(c, 0.2f));
    } else if (shape == 1) {
        b.part(b.poly({{0.5f, 0.14f}, {0.36f, 0.01f}, {0.3f, 0.1f}, {0.45f, 0.2f}}), kWhite);
        b.part(b.poly({{0.5f, 0.14f}, {0.64f, 0.01f}, {0.7f, 0.1f}, {0.55f, 0.2f}}), kWhite);
        b.flat(b.line(0.5f, 0.16f, 0.5f, 0.8f, 0.012f), darker(c, 0.3f));
        for (int k = 0; k < 4; ++k)
            b.part(b.disc(0.54f, 0.26f + 0.14f * static_cast<float>(k), 0.025f), d);
        b.part(b.rect(0.26f, 0.3f, 0.4f, 0.42f, 0.02f), lighter(c, 0.15f));
    } else {
        // The clip starts at 0.1, exactly one period down, so the first stripe has its full
        // height. It ends at 0.76, where the hem band begins.
        stripes(b, intersect(cloth, b.rect(0, 0.1f, 1, 0.76f, 0)), d, 0.1f, 0.45f);
        b.part(b.rect(0.2f, 0.76f, 0.8f, 0.83f, 0.02f), darker(c, 0.15f));
        b.flat(outline(b.oval(0.5f, 0.02f, 0.13f, 0.06f), b.l(0.04f)), darker(c, 0.2f));
    }
}

void trousers(const Box& b) {
    Colour c = b.look.main, d = b.look.detail;
    int shape = pick(b, 3);
    // The leg length is what mainly sets the shapes apart. It must stay below the crotch point at
    // 0.46 (a larger value); the shortest, 0.58, leaves 0.12 of separate leg.
    float hem = shape == 0 ? 0.98f : shape == 1 ? 0.58f : 0.86f;
    // Both legs are one polygon, with the notch between them running up to (0.5, 0.46).
    Shape pair = b.poly({{0.21f, 0.19f},
                         {0.79f, 0.19f},
                         {0.83f, hem},
                         {0.54f, hem},
                         {0.5f, 0.46f},
                         {0.46f, hem},
                         {0.17f, hem}});
    b.part(pair, c);
    b.flat(b.line(0.5f, 0.26f, 0.5f, 0.44f, 0.012f), darker(c, 0.3f));
    b.part(b.rect(0.2f, 0.18f, 0.8f, 0.25f, 0.02f), darker(c, 0.2f));
    for (float u : {0.3f, 0.5f, 0.7f}) b.flat(b.rect(u - 0.015f, 0.18f, u + 0.015f, 0.25f, 0), d);
    if (shape == 0) {
        b.flat(b.line(0.32f, 0.5f, 0.31f, 0.96f, 0.01f), darker(c, 0.2f));
        b.flat(b.line(0.68f, 0.5f, 0.69f, 0.96f, 0.01f), darker(c, 0.2f));
    } else if (shape == 1) {
        // Cuffs are placed relative to the hem and stand out 0.01 on each side of the leg, whose
        // left half spans 0.17 to 0.46 there.
        b.part(b.rect(0.16f, hem - 0.05f, 0.47f, hem, 0.01f), d);
        b.part(b.rect(0.53f, hem - 0.05f, 0.84f, hem, 0.01f), d);
        b.part(b.rect(0.24f, 0.3f, 0.36f, 0.4f, 0.02f), lighter(c, 0.2f));
    } else {
        b.part(b.rect(0.16f, hem - 0.07f, 0.47f, hem + 0.01f, 0.01f), lighter(c, 0.25f));
        b.part(b.rect(0.53f, hem - 0.07f, 0.84f, hem + 0.01f, 0.01f), lighter(c, 0.25f));
        Colour stitch = d;
        b.flat(b.path({{0.26f, 0.26f}, {0.28f, 0.34f}, {0.36f, 0.36f}, {0.42f, 0.3f}}, 0.012f),
               stitch);
        b.flat(b.path({{0.74f, 0.26f}, {0.72f, 0.34f}, {0.64f, 0.36f}, {0.58f, 0.3f}}, 0.012f),
               stitch);
        // The seams stop at hem - 0.09, just short of the turned-up cuff that starts at hem -
        // 0.07.
        b.flat(b.line(0.3f, 0.5f, 0.3f, hem - 0.09f, 0.008f), stitch);
        b.flat(b.line(0.7f, 0.5f, 0.7f, hem - 0.09f, 0.008f), stitch);
    }
}

// The trousers go first because the shirt hangs over them: their waistband lies at about 0.39 to
// 0.45 of the full height, the shirt's hem at about 0.51.
void outfit(const Box& b) {
    Box legs = b.sub(0.28f, 0.26f, 0.72f, 1.0f);
    // trousers() reads only the main and detail colours, so the second colour has to be put in the
    // main slot before the call.
    legs.look.main = b.look.second;
    trousers(legs);
    shirt(b.sub(0.06f, 0.0f, 0.94f, 0.62f));
}

void shoe(const Box& b) {
    // The toe to the right; the mirror image is the other foot. The leg comes in from the top
    // between a third and four fifths of the width.
    Colour c = b.look.main, d = b.look.detail;
    int shape = pick(b, 3);
    if (shape == 0) {
        b.part(b.curve({{0.26f, 0.3f},
                        {0.5f, 0.26f},
                        {0.66f, 0.34f},
                        {0.78f, 0.46f},
                        {0.96f, 0.5f},
                        {1.0f, 0.7f},
                        {0.96f, 0.82f},
                        {0.6f, 0.84f},
                        {0.3f, 0.84f},
                        {0.22f, 0.8f},
                        {0.2f, 0.6f},
                        {0.2f, 0.4f},
                        {0.26f, 0.3f}}),
               c);
        // The sole is painted after the upper and starts at 0.78, covering the upper's lower edge
        // at 0.84.
        b.part(b.rect(0.19f, 0.78f, 0.98f, 0.94f, 0.08f), kWhite);
        b.part(b.curve({{0.8f, 0.5f},
                        {0.95f, 0.52f},
                        {0.99f, 0.68f},
                        {0.96f, 0.8f},
                        {0.88f, 0.8f},
                        {0.8f, 0.7f},
                        {0.8f, 0.5f}}),
               kWhite);
        for (int k = 0; k < 3; ++k) {
            // Each lace sits 0.09 further right and 0.05 lower than the last, which follows the
            // slope of the instep.
            float u = 0.48f + 0.09f * static_cast<float>(k);
            b.flat(b.line(u, 0.36f + 0.05f * static_cast<float>(k), u + 0.08f,
                          0.46f + 0.05f * static_cast<float>(k), 0.05f),
                   d);
        }
    } else if (shape == 1) {
        // The shaft starts at the very top of the box, from 0.3 to 0.8 of the width, so that the
        // leg disappears into it.
        b.part(b.curve({{0.3f, 0.0f},
                        {0.55f, 0.0f},
                        {0.8f, 0.0f},
                        {0.8f, 0.0f},
                        {0.8f, 0.3f},
                        {0.8f, 0.4f},
                        {0.84f, 0.46f},
                        {1.0f, 0.5f},
                        {1.0f, 0.8f},
                        {0.96f, 0.84f},
                        {0.6f, 0.86f},
                        {0.3f, 0.86f},
                        {0.28f, 0.8f},
                        {0.28f, 0.5f},
                        {0.3f, 0.2f},
                        {0.3f, 0.0f}}),
               c);
        b.part(b.rect(0.26f, 0.82f, 0.99f, 0.96f, 0.06f), darker(c, 0.45f));
        b.part(b.rect(0.28f, 0.0f, 0.82f, 0.12f, 0.04f), lighter(d, 0.2f));
        b.part(b.rect(0.46f, 0.34f, 0.62f, 0.5f, 0.03f), d);
    } else {
        b.part(b.curve({{0.26f, 0.5f},
                        {0.5f, 0.56f},
                        {0.7f, 0.5f},
                        {0.84f, 0.54f},
                        {1.0f, 0.58f},
                        {1.0f, 0.8f},
                        {0.94f, 0.86f},
                        {0.6f, 0.88f},
                        {0.3f, 0.88f},
                        {0.24f, 0.84f},
                        {0.2f, 0.7f},
                        {0.2f, 0.56f},
                        {0.26f, 0.5f}}),
               c);
        b.part(b.rect(0.22f, 0.84f, 0.98f, 0.95f, 0.05f), darker(c, 0.4f));
        b.part(b.line(0.34f, 0.55f, 0.78f, 0.55f, 0.08f), c);
        b.part(b.disc(0.7f, 0.55f, 0.06f), d);
        bow(b, 0.88f, 0.6f, 0.06f, d);
    }
    // Common to all three shapes and painted last, so the spot has to lie on the upper in each of
    // them.
    b.shine(0.42f, 0.56f, 0.06f, 0.05f);
}

void tie(const Box& b) {
    // The knot at the collar (the top), the blade hanging down the shirt.
    Colour c = b.look.main, d = b.look.detail;
    int shape = pick(b, 3);
    // The bow version uses only the top 30 percent of the box and returns early, so that it gets
    // neither the blade nor the long tie's knot and highlight.
    if (shape == 1) {
        Box bowBox = b.sub(0, 0, 1, 0.3f);
        b.part(bowBox.curve({{0.5f, 0.5f},
                             {0.3f, 0.2f},
                             {0.1f, 0.05f},
                             {0.04f, 0.2f},
                             {0.0f, 0.5f},
                             {0.04f, 0.8f},
                             {0.1f, 0.95f},
                             {0.3f, 0.8f},
                             {0.5f, 0.5f}}),
               c);
        b.part(bowBox.curve({{0.5f, 0.5f},
                             {0.7f, 0.2f},
                             {0.9f, 0.05f},
                             {0.96f, 0.2f},
                             {1.0f, 0.5f},
                             {0.96f, 0.8f},
                             {0.9f, 0.95f},
                             {0.7f, 0.8f},
                             {0.5f, 0.5f}}),
               c);
        dots(b, unite({bowBox.rect(0, 0, 0.45f, 1, 0), bowBox.rect(0.55f, 0, 1, 1, 0)}), d, 0.16f,
             0.035f);
        // Covers the middle, where both wings come to a point at (0.5, 0.5).
        b.part(bowBox.rect(0.38f, 0.3f, 0.62f, 0.7f, 0.1f), darker(c, 0.15f));
        return;
    }
    Shape blade =
        b.poly({{0.4f, 0.12f}, {0.6f, 0.12f}, {0.74f, 0.84f}, {0.5f, 0.97f}, {0.26f, 0.84f}});
    b.part(blade, c);
    if (shape == 0) {
        Colour stripe = d;
        float x0 = b.x0, y0 = b.y0, step = b.l(0.32f);
        b.canvas.fill(blade, [=](float x, float y) {
            // Subtracting 0.8 of x makes the stripes diagonal: 10 pixels to the right, a stripe
            // lies 8 pixels lower. Adding 100 whole steps leaves the pattern unmoved but keeps the
            // first argument positive, as std::fmod would otherwise return negative remainders and
            // paint the gaps.
            return std::fmod((y - y0) - (x - x0) * 0.8f + 100 * step, step) < step * 0.35f
                       ? stripe
                       : withAlpha(stripe, 0);
        });
    } else {
        dots(b, blade, d, 0.3f, 0.07f);
        b.part(b.rect(0.22f, 0.44f, 0.78f, 0.48f, 0.02f), parseColour("#ffd23f"));
    }
    // Painted after the blade, overlapping its top edge by 0.01 so that no seam shows between
    // them.
    b.part(b.poly({{0.28f, 0.01f}, {0.72f, 0.01f}, {0.62f, 0.13f}, {0.38f, 0.13f}}),
           darker(c, 0.1f));
    b.shine(0.44f, 0.3f, 0.04f, 0.08f);
}

void glasses(const Box& b) {
    // The lenses sit on the eyes (a little inside each third); the arms reach the head's sides.
    Colour frame = b.look.main, tint = b.look.detail;
    int shape = pick(b, 3);
    // The two centres add up to 1, which keeps the glasses symmetric.
    const float lens[] = {0.314f, 0.686f};
    b.part(b.line(0.03f, 0.42f, 0.2f, 0.42f, 0.07f), frame);
    b.part(b.line(0.8f, 0.42f, 0.97f, 0.42f, 0.07f), frame);
    for (float u : lens) {
        Shape glass = shape == 0   ? b.disc(u, 0.5f, 0.31f)
                      : shape == 1 ? b.rect(u - 0.125f, 0.22f, u + 0.125f, 0.8f, 0.1f)
                                   : b.curve({{u - 0.13f, 0.25f},
                                              {u, 0.2f},
                                              {u, 0.2f},
                                              {u + 0.13f, 0.25f},
                                              {u + 0.14f, 0.6f},
                                              {u + 0.06f, 0.85f},
                                              {u, 0.85f},
                                              {u - 0.06f, 0.85f},
                                              {u - 0.14f, 0.6f},
                                              {u - 0.13f, 0.25f}});
        // The rim is the lens shape grown outwards and filled whole; the lens painted over it
        // leaves just the border visible.
        b.part(grow(glass, b.l(0.07f)), frame);
        Colour lensColour = shape == 2 ? darker(tint, 0.6f) : withAlpha(lighter(tint, 0.5f), 0.55f);
        // White goes under the tint because the rim colour fills the lens area too. Shapes 0 and 1
        // use a tint with alpha 0.55, which would otherwise let the frame colour through.
        b.canvas.fill(glass, Colour{1, 1, 1, 1});
        b.canvas.fill(glass, lensColour);
        b.flat(b.line(u - 0.07f, 0.34f, u - 0.02f, 0.3f, 0.06f), Colour{1, 1, 1, 0.8f});
    }
    b.part(b.path({{0.44f, 0.46f}, {0.47f, 0.36f}, {0.53f, 0.36f}, {0.56f, 0.46f}}, 0.07f), frame);
}

void headwear(const Box& b) {
    // Round the head's crown: the head's centre is near the bottom middle of the picture.
    Colour c = b.look.main, d = b.look.detail;
    int shape = pick(b, 3);
    Vec centre = b.p(0.5f, 0.94f);
    // One design unit in pixels: 1 for a 232 by 120 picture, 2 for 464 by 240. Radii and offsets
    // below are multiplied by it, so they scale together with the picture.
    float px = std::min(b.w, b.h) / 120.0f;  // drawn for a 232 by 120 picture
    // Polar coordinates round the head's centre. With y growing downwards, angles between pi and
    // two pi lie above the centre, and 1.5 pi points straight up.
    auto at = [&](float angle, float radius) {
        return Vec{centre.x + radius * px * std::cos(angle),
                   centre.y + radius * px * std::sin(angle)};
    };
    if (shape == 0) {
        std::vector<Vec> pts;
        // 41 points over the crown, stopping 0.2 radians short of horizontal on both sides. With
        // the 13 unit stroke the band covers radii 96.5 to 109.5; the centre lies 112.8 units
        // down, so the top of the band just fits.
        for (int k = 0; k <= 40; ++k) pts.push_back(at(kPi + 0.2f + (kPi - 0.4f) * k / 40.0f, 103));
        b.part(stroke(pts, 13 * px), c);
        Vec knot = at(kPi * 1.7f, 104);
        float s = 16 * px;
        b.part(polygon({knot, {knot.x - s * 1.3f, knot.y - s}, {knot.x - s * 1.3f, knot.y + s}}),
               d);
        b.part(polygon({knot, {knot.x + s * 1.3f, knot.y - s}, {knot.x + s * 1.3f, knot.y + s}}),
               d);
        b.part(circle(knot.x, knot.y, s * 0.45f), darker(d, 0.15f));
    } else if (shape == 1) {
        // The circle is cut off by a rectangle whose lower edge is 44 units above the head's
        // centre. The brim ellipse sits on that same height and hides the straight cut, so the two
        // values of 44 must move together.
        Shape dome = intersect(circle(centre.x, centre.y, 108 * px),
                               roundedRect(centre.x - 120 * px, centre.y - 120 * px,
                                           centre.x + 120 * px, centre.y - 44 * px, 0));
        b.part(dome, c);
        b.part(ellipse(centre.x, centre.y - 44 * px, 86 * px, 12 * px), darker(c, 0.1f));
        b.flat(capsule(at(kPi * 1.5f, 106), {centre.x, centre.y - 46 * px}, 3 * px),
               darker(c, 0.25f));
        b.part(circle(centre.x, centre.y - 108 * px, 7 * px), d);
        Vec s = {centre.x + 38 * px, centre.y - 70 * px};
        b.part(star(s.x, s.y, 14 * px, 6 * px, 5), d);
    } else {
        // The outline runs from the lower left over five peaks, 35 units apart, to the lower
        // right. Even peaks are 112 units high and odd ones 100, with valleys at 84 halfway
        // between them.
        std::vector<Vec> pts{{centre.x - 70 * px, centre.y - 70 * px}};
        for (int k = 0; k <= 4; ++k) {
            float x = centre.x - 70 * px + 35 * px * static_cast<float>(k);
            pts.push_back({x, centre.y - (k % 2 ? 100 : 112) * px});
            // No valley follows the last peak, because the outline goes straight down to the lower
            // right corner from there.
            if (k < 4) pts.push_back({x + 17.5f * px, centre.y - 84 * px});
        }
        pts.push_back({centre.x + 70 * px, centre.y - 70 * px});
        Shape crown = polygon(pts);
        b.part(crown, d);
        b.part(roundedRect(centre.x - 72 * px, centre.y - 80 * px, centre.x + 72 * px,
                           centre.y - 64 * px, 4 * px),
               darker(d, 0.1f));
        // The jewels are 40 units apart, at 72 units, the middle of the band that spans 64 to 80.
        for (int k = 0; k < 3; ++k)
            b.part(circle(centre.x - 40 * px + 40 * px * static_cast<float>(k), centre.y - 72 * px,
                          5 * px),
                   k == 1 ? c : lighter(c, 0.3f));
    }
}

void necklace(const Box& b) {
    Colour c = b.look.main, d = b.look.detail;
    int shape = pick(b, 3);
    std::vector<Vec> chain;
    // 21 points along a hanging half ellipse, from the right end (0.88, 0.1) through the lowest
    // point (0.5, 0.6) to the left end (0.12, 0.1).
    for (int k = 0; k <= 20; ++k) {
        float a = kPi * static_cast<float>(k) / 20;
        chain.push_back(b.p(0.5f + 0.38f * std::cos(a), 0.1f + 0.5f * std::sin(a)));
    }
    if (shape == 2) b.part(stroke(chain, b.l(0.04f)), parseColour("#ffc83d"));
    // The step is 1 for shape 1 and 2 otherwise, giving 21 or 11 beads. As 20 is even and index 10
    // is too, the larger step still hits both ends and the lowest point.
    for (size_t k = 0; k < chain.size(); k += shape == 1 ? 1 : 2) {
        float r = shape == 0 ? 0.055f : shape == 1 ? 0.045f : 0.025f;
        b.part(circle(chain[k].x, chain[k].y, b.l(r)), shape == 1 ? kWhite : c);
    }
    Vec at = b.p(0.5f, 0.76f);
    if (shape == 0) {
        b.part(heart(at.x, at.y, b.l(0.3f)), d);
    } else if (shape == 1) {
        b.part(star(at.x, at.y, b.l(0.16f), b.l(0.07f), 5), c);
    } else {
        // Five petals, 72 degrees apart. Neighbouring centres are about 0.094 apart with radii of
        // 0.065, so they overlap and unite into one flower; the disc painted last covers the small
        // gap in the middle.
        std::vector<Shape> petals;
        for (int k = 0; k < 5; ++k) {
            float a = static_cast<float>(k) * 2 * kPi / 5;
            petals.push_back(circle(at.x + b.l(0.08f) * std::cos(a),
                                    at.y + b.l(0.08f) * std::sin(a), b.l(0.065f)));
        }
        b.part(unite(std::move(petals)), c);
        b.part(circle(at.x, at.y, b.l(0.05f)), d);
    }
}

void bag(const Box& b) {
    Colour c = b.look.main, d = b.look.detail;
    int shape = pick(b, 3);
    if (shape == 0) {
        // The handle goes on first and its ends reach 0.42, so the bag's body, starting at 0.4,
        // covers them. The other two shapes hide their strap ends the same way.
        b.part(b.path({{0.3f, 0.42f}, {0.3f, 0.06f}, {0.7f, 0.06f}, {0.7f, 0.42f}}, 0.07f), d);
        b.part(b.poly({{0.2f, 0.4f}, {0.8f, 0.4f}, {0.9f, 0.92f}, {0.1f, 0.92f}}), c);
        b.part(b.poly({{0.2f, 0.4f}, {0.8f, 0.4f}, {0.76f, 0.6f}, {0.24f, 0.6f}}),
               darker(c, 0.12f));
        // The clasp straddles the flap's lower edge at 0.6, so it has to be painted after both the
        // body and the flap.
        b.part(b.rect(0.44f, 0.55f, 0.56f, 0.66f, 0.03f), d);
    } else if (shape == 1) {
        b.part(b.path({{0.22f, 0.6f}, {0.3f, 0.0f}, {0.7f, 0.0f}, {0.78f, 0.6f}}, 0.04f), d);
        b.part(b.disc(0.5f, 0.66f, 0.3f), c);
        b.part(b.curve({{0.22f, 0.56f},
                        {0.3f, 0.42f},
                        {0.7f, 0.42f},
                        {0.78f, 0.56f},
                        {0.7f, 0.7f},
                        {0.3f, 0.7f},
                        {0.22f, 0.56f}}),
               darker(c, 0.12f));
        b.part(b.disc(0.5f, 0.66f, 0.05f), d);
    } else {
        b.part(b.line(0.32f, 0.38f, 0.32f, 0.12f, 0.06f), d);
        b.part(b.line(0.68f, 0.38f, 0.68f, 0.12f, 0.06f), d);
        b.part(b.line(0.32f, 0.12f, 0.68f, 0.12f, 0.06f), d);
        b.part(b.rect(0.16f, 0.36f, 0.84f, 0.94f, 0.06f), c);
        Vec f = b.p(0.5f, 0.65f);
        for (int k = 0; k < 5; ++k) {
            float a = static_cast<float>(k) * 2 * kPi / 5;
            b.flat(
                circle(f.x + b.l(0.09f) * std::cos(a), f.y + b.l(0.09f) * std::sin(a), b.l(0.07f)),
                lighter(c, 0.6f));
        }
        b.flat(circle(f.x, f.y, b.l(0.06f)), d);
    }
    b.shine(0.3f, 0.72f, 0.05f, 0.1f);
}

void bracelet(const Box& b) {
    Colour c = b.look.main, d = b.look.detail;
    int shape = pick(b, 3);
    // The solid bangle, used by shape 1 alone; the other two shapes are threaded on a thin cord
    // instead.
    Shape ring = subtract(b.oval(0.5f, 0.5f, 0.44f, 0.36f), b.oval(0.5f, 0.5f, 0.3f, 0.2f));
    if (shape == 1) {
        b.part(ring, c);
        b.part(b.oval(0.5f, 0.82f, 0.1f, 0.12f), d);
        b.shine(0.5f, 0.78f, 0.04f, 0.04f);
        b.shine(0.26f, 0.3f, 0.06f, 0.04f);
        return;
    }
    b.part(outline(b.oval(0.5f, 0.5f, 0.37f, 0.28f), b.l(0.05f)),
           shape == 0 ? darker(c, 0.2f) : parseColour("#ffc83d"));
    for (int k = 0; k < 12; ++k) {
        float a = 2 * kPi * static_cast<float>(k) / 12;
        // Uses the same radii, 0.37 and 0.28, as the cord's oval above, which is what keeps the
        // beads on the cord.
        float u = 0.5f + 0.37f * std::cos(a), v = 0.5f + 0.28f * std::sin(a);
        if (shape == 0) {
            b.part(b.disc(u, v, 0.11f), k % 2 ? c : d);
        } else if (k % 3 == 0) {
            Vec s = b.p(u, v + 0.1f);
            b.part(star(s.x, s.y, b.l(0.16f), b.l(0.07f), 5), k % 2 ? c : d);
        }
    }
}

}  // namespace gen::object
