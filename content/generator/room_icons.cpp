#include "room_icons.hpp"

namespace gen::icon {

void ear(const Frame& f) {
    // A right ear seen from the side: the outer rim, the inner fold and the earhole shadow.
    // Drawn narrow and tall; the left ear is its mirror image.
    Colour skin = f.style.main, inner = darker(f.style.main, 0.16f);
    f.body(unite({f.oval(0.5f, 0.4f, 0.3f, 0.36f), f.oval(0.44f, 0.74f, 0.17f, 0.2f)}), skin);
    f.flat(f.oval(0.46f, 0.44f, 0.18f, 0.25f), inner);
    f.flat(f.arc(0.5f, 0.42f, 0.22f, -2.6f, 1.1f, 0.07f), lighter(skin, 0.25f));
    f.flat(f.oval(0.4f, 0.56f, 0.08f, 0.1f), darker(f.style.main, 0.35f));
    f.flat(f.arc(0.46f, 0.44f, 0.12f, -1.8f, 0.6f, 0.04f), darker(f.style.main, 0.3f));
    f.shine(0.62f, 0.24f, 0.05f, 0.08f);
}

void spider(const Frame& f) {
    // Eight bent legs, a round body and a smaller head with big friendly eyes.
    std::vector<Shape> legs;
    for (int side : {-1, 1}) {
        for (int k = 0; k < 4; ++k) {
            float y = 0.42f + 0.09f * static_cast<float>(k), s = static_cast<float>(side);
            float kneeX = 0.5f + s * 0.3f, kneeY = y - 0.12f + 0.05f * static_cast<float>(k);
            float footX = 0.5f + s * (0.44f - 0.02f * static_cast<float>(k % 2));
            float footY = y + 0.14f + 0.04f * static_cast<float>(k);
            legs.push_back(f.line(0.5f + s * 0.1f, y, kneeX, kneeY, 0.045f));
            legs.push_back(f.line(kneeX, kneeY, footX, footY, 0.04f));
        }
    }
    f.body(unite(std::move(legs)), f.style.main);
    f.body(f.oval(0.5f, 0.58f, 0.2f, 0.22f), f.style.main);
    f.body(f.disc(0.5f, 0.34f, 0.14f), f.style.main);
    f.flat(f.oval(0.5f, 0.6f, 0.09f, 0.1f), f.style.detail);
    for (float x : {0.44f, 0.56f}) {
        f.flat(f.disc(x, 0.32f, 0.055f), Colour{1, 1, 1, 1});
        f.flat(f.disc(x + 0.01f, 0.33f, 0.028f), Colour{0.1f, 0.1f, 0.1f, 1});
    }
    f.flat(f.arc(0.5f, 0.37f, 0.05f, 0.4f, 2.7f, 0.018f), Colour{1, 1, 1, 0.9f});
    f.shine(0.42f, 0.5f, 0.05f, 0.07f);
}

void basket(const Frame& f) {
    // A woven basket with a looped handle: the weave is rows of light and dark bands.
    Colour weave = f.style.main, dark = darker(f.style.main, 0.25f);
    f.body(f.arc(0.5f, 0.48f, 0.3f, 3.3f, 6.12f, 0.07f), dark);
    Shape bowl = f.poly({{0.1f, 0.44f}, {0.9f, 0.44f}, {0.8f, 0.9f}, {0.2f, 0.9f}});
    f.body(bowl, weave);
    for (int row = 0; row < 4; ++row) {
        float y = 0.52f + 0.1f * static_cast<float>(row);
        for (int k = 0; k < 6; ++k) {
            float x = 0.18f + 0.13f * static_cast<float>(k) + (row % 2 ? 0.065f : 0.0f);
            f.flat(intersect(f.oval(x, y, 0.055f, 0.03f), bowl), lighter(weave, 0.3f));
        }
        f.flat(intersect(f.rect(0.1f, y + 0.045f, 0.9f, y + 0.055f, 0), bowl), dark);
    }
    f.body(f.rect(0.06f, 0.4f, 0.94f, 0.5f, 0.05f), f.style.detail);
}

void flower(const Frame& f) {
    // A bloom on top and a long stem with a leaf, so most of it shows above a vase's neck.
    Colour green{0.3f, 0.68f, 0.25f, 1};
    f.body(f.line(0.5f, 0.4f, 0.5f, 1.0f, 0.06f), green);
    f.body(f.oval(0.62f, 0.66f, 0.1f, 0.05f), green);
    std::vector<Shape> petals;
    for (int k = 0; k < 6; ++k) {
        float a = static_cast<float>(k) * kPi / 3;
        petals.push_back(f.disc(0.5f + 0.15f * std::cos(a), 0.26f + 0.15f * std::sin(a), 0.11f));
    }
    f.body(unite(std::move(petals)), f.style.main);
    f.body(f.disc(0.5f, 0.26f, 0.09f), f.style.detail);
    f.shine(0.42f, 0.16f, 0.04f, 0.03f);
}

void vase(const Frame& f) {
    // A round-bellied vase with a narrow neck and a lip, open at the top for the stems.
    Shape shape = unite({f.oval(0.5f, 0.64f, 0.34f, 0.3f), f.rect(0.36f, 0.16f, 0.64f, 0.5f, 0.06f),
                         f.rect(0.28f, 0.08f, 0.72f, 0.2f, 0.06f)});
    f.body(shape, f.style.main);
    f.flat(f.rect(0.36f, 0.1f, 0.64f, 0.15f, 0.03f), darker(f.style.main, 0.4f));
    f.flat(intersect(f.rect(0.1f, 0.6f, 0.9f, 0.68f, 0), shape), f.style.detail);
    f.shine(0.34f, 0.58f, 0.05f, 0.14f);
}

void duster(const Frame& f) {
    // A long handle and a wide fan of soft bristles: the brush that sweeps the web away.
    f.body(f.line(0.18f, 0.86f, 0.58f, 0.42f, 0.07f), f.style.detail);
    std::vector<Shape> tufts;
    for (int k = 0; k < 7; ++k) {
        float a = -1.53f + 0.233f * static_cast<float>(k);  // fanned round the handle's line
        tufts.push_back(
            f.line(0.6f, 0.4f, 0.6f + 0.32f * std::cos(a), 0.4f + 0.32f * std::sin(a), 0.08f));
    }
    f.body(unite(std::move(tufts)), f.style.main);
    f.body(f.oval(0.6f, 0.42f, 0.07f, 0.07f), darker(f.style.detail, 0.2f));
}

}  // namespace gen::icon
