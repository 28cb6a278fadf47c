// Redrawing only what changed must leave every frame exactly as a whole redraw makes it, and must
// redraw little when little moves.
#include <SDL.h>

#include <vector>

#include "engine/director/director.hpp"
#include "engine/render/frame_damage.hpp"
#include "render_fixture.hpp"
#include "support/drawn_frame.hpp"

namespace eng::testing {
namespace {

using Pixels = FrameDamage::Pixels;

// Every pixel different, so that a picture drawn from a pixel off shows.
TexturePtr gradientTexture(int w, int h) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < h; ++y) {
        auto* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < w; ++x) {
            row[4 * x + 0] = uint8_t(x * 37 + y * 11);
            row[4 * x + 1] = uint8_t(y * 53 + x * 3);
            row[4 * x + 2] = uint8_t((x ^ y) * 29);
            row[4 * x + 3] = 255;
        }
    }
    return std::make_shared<Texture>(s, "<gradient>");
}

TEST(DamageRects, TouchingOnesMergeAndTheClosestMergePastTheBound) {
    std::vector<Pixels> grazing;
    addDamage(grazing, {0, 0, 100, 10}, 3);
    addDamage(grazing, {95, 5, 10, 100}, 3);  // their bounds would be mostly empty
    EXPECT_EQ(grazing.size(), 2u);

    std::vector<Pixels> rects;
    addDamage(rects, {0, 0, 10, 10}, 3);
    addDamage(rects, {10, 0, 10, 10}, 3);  // shares an edge
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].w, 20);
    addDamage(rects, {500, 500, 10, 10}, 3);
    addDamage(rects, {900, 0, 10, 10}, 3);
    ASSERT_EQ(rects.size(), 3u);
    addDamage(rects, {510, 500, 5, 10}, 3);  // shares an edge with the second: no new one
    EXPECT_EQ(rects.size(), 3u);
    addDamage(rects, {0, 40, 10, 10}, 3);  // a fourth: the two that grow least become one
    ASSERT_EQ(rects.size(), 3u);
    bool merged = false;
    for (const Pixels& r : rects) merged |= r.x == 0 && r.y == 0 && r.w == 20 && r.h == 50;
    EXPECT_TRUE(merged);
}

// What a frame's damage comes to on a 100 by 100 target: the regions drawn, or the whole frame.
TEST(DamageRects, AFrameIsDrawnInRegionsThatShareNoPixelAndNoQuadDrawnWhole) {
    struct Case {
        const char* name;
        std::vector<Pixels> rects, whole;
        bool regions;  // false: the frame is drawn whole
        std::vector<Pixels> expected;
    };
    const Case cases[] = {
        {"apart", {{0, 0, 10, 10}, {50, 50, 20, 20}}, {}, true, {{0, 0, 10, 10}, {50, 50, 20, 20}}},
        {"edgeToEdge",
         {{0, 0, 10, 10}, {10, 0, 10, 10}},
         {},
         true,
         {{0, 0, 10, 10}, {10, 0, 10, 10}}},
        {"overlappingMostly", {{0, 0, 20, 20}, {5, 5, 20, 20}}, {}, true, {{0, 0, 25, 25}}},
        // Their bounds would be 900 pixels for 700: the second keeps what the first leaves.
        {"overlappingAtACorner",
         {{0, 0, 20, 20}, {10, 10, 20, 20}},
         {},
         true,
         {{0, 0, 20, 20}, {10, 20, 20, 10}, {20, 10, 10, 10}}},
        {"crossing",
         {{0, 40, 100, 10}, {40, 0, 10, 100}},
         {},
         true,
         {{0, 40, 100, 10}, {40, 0, 10, 40}, {40, 50, 10, 50}}},
        // The union of the first two comes to overlap the third.
        {"chained", {{0, 0, 20, 20}, {2, 2, 20, 20}, {15, 0, 10, 10}}, {}, true, {{0, 0, 25, 22}}},
        {"clippedToTheTarget", {{-10, 90, 30, 30}}, {}, true, {{0, 90, 20, 10}}},
        {"offTheTarget", {{100, 0, 10, 10}, {0, -20, 10, 20}}, {}, true, {}},
        {"aQuadDrawnWholeInBoth",
         {{0, 0, 10, 10}, {40, 0, 10, 10}},
         {{5, 2, 40, 4}},
         true,
         {{0, 0, 50, 10}}},
        // Cut round the first, the second's pieces are joined again by a quad drawn whole: the
        // join overlaps the first, and is joined with it rather than cut once more.
        {"cutThenJoined",
         {{0, 0, 20, 20}, {10, 10, 20, 20}},
         {{22, 15, 6, 10}},
         true,
         {{0, 0, 30, 30}}},
        {"aQuadDrawnWholeInOne",
         {{0, 0, 10, 10}, {40, 0, 10, 10}},
         {{5, 2, 20, 4}},
         true,
         {{0, 0, 10, 10}, {40, 0, 10, 10}}},
        {"halfTheTarget", {{0, 0, 100, 50}}, {}, true, {{0, 0, 100, 50}}},
        {"pastHalf", {{0, 0, 100, 50}, {0, 50, 1, 1}}, {}, false, {}},
        // Apart they are a third of the target; joined by a quad drawn whole, their union is more.
        {"joinedPastHalf", {{0, 0, 40, 40}, {60, 60, 40, 40}}, {{30, 30, 40, 40}}, false, {}},
        {"overlapsPastHalf", {{0, 0, 60, 60}, {40, 40, 60, 60}}, {}, false, {}},
    };
    for (const Case& c : cases) {
        std::vector<Pixels> rects = c.rects;
        ASSERT_EQ(settleDamage(rects, c.whole, {}, 100, 100), c.regions) << c.name;
        if (!c.regions) continue;
        ASSERT_EQ(rects.size(), c.expected.size()) << c.name;
        for (size_t i = 0; i < rects.size(); ++i) {
            const Pixels &r = rects[i], &e = c.expected[i];
            EXPECT_TRUE(r.x == e.x && r.y == e.y && r.w == e.w && r.h == e.h)
                << c.name << " " << i << ": " << r.x << "," << r.y << " " << r.w << "x" << r.h;
        }
    }
}

// Regions that would cost more than half what the whole frame does give way to it: a quad costs
// its pixels in the region and 16384 more each time it is drawn, once for each region it reaches.
TEST(DamageRects, AFrameIsDrawnWholeWhenItsRegionsWouldCostMoreThanHalfOfIt) {
    struct Case {
        const char* name;
        std::vector<Pixels> rects;
        bool regions;
    };
    // Four quads: a wide one over the top, and three small ones along the bottom.
    const std::vector<Pixels> drawn = {
        {0, 0, 100, 20}, {0, 80, 10, 10}, {40, 80, 10, 10}, {80, 80, 10, 10}};
    const Case cases[] = {
        {"oneSmall", {{0, 80, 10, 10}}, true},
        {"twoSmall", {{0, 80, 10, 10}, {40, 80, 10, 10}}, true},
        {"threeSmall", {{0, 80, 10, 10}, {40, 80, 10, 10}, {80, 80, 10, 10}}, false},
        // Three small regions under the wide quad draw it three times: 3 * 16384 + 300 of
        // 4 * 16384 + 2300.
        {"theWideOneThrice", {{0, 0, 10, 10}, {45, 0, 10, 10}, {90, 0, 10, 10}}, false},
        {"nothingReached", {{50, 40, 10, 10}}, true},
    };
    for (const Case& c : cases) {
        std::vector<Pixels> rects = c.rects;
        EXPECT_EQ(settleDamage(rects, {}, drawn, 100, 100), c.regions) << c.name;
    }
}

// A scene drawn frame after frame while its parts move, turn, pulse, fade, swap places, come and
// go; one renderer redraws what changed, the other draws every frame whole.
class DamageTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        renderer = Renderer::createHeadless();
        whole = Renderer::createHeadless(960, 640, {.damageTracking = false});
    }
    // Draws the director's frame on both; the number of pixels that differ.
    int drawBoth() {
        DrawList list;
        Director::instance().mainLoop(1.0 / 30);
        Director::instance().collectFrame(list);
        renderer->drawList(list);
        whole->drawList(list);
        // As drawn, alpha and all: pictures of the frame would hide the alpha.
        const SurfacePtr a = testing_support::drawnFrame(*renderer),
                         b = testing_support::drawnFrame(*whole);
        int differing = 0;
        for (int y = 0; y < a->h; ++y) {
            const auto* ra =
                reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(a->pixels) + y * a->pitch);
            const auto* rb =
                reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(b->pixels) + y * b->pitch);
            for (int x = 0; x < a->w; ++x) differing += ra[x] != rb[x];
        }
        return differing;
    }
    std::unique_ptr<Renderer> whole;
};

TEST_F(DamageTest, EveryFrameComesOutAsAWholeRedraw) {
    scene->addChild(spriteOf(solidTexture(960, 640, {40, 80, 120, 255}), {480, 320}));
    auto huge = spriteOf(gradientTexture(64, 64), {480, 320});
    // Stretched by SDL itself, past what copies are made for: drawn in pieces, clipped, it must
    // match itself drawn whole.
    huge->setScale(23.7f);
    huge->setOpacity(60);
    scene->addChild(huge);
    auto walker = spriteOf(quadrantTexture(40), {100, 100});
    scene->addChild(walker);
    auto turner = spriteOf(quadrantTexture(50), {700, 400});
    scene->addChild(turner);
    auto pulser = spriteOf(solidTexture(30, 30, {250, 200, 0, 180}), {300, 500});
    scene->addChild(pulser);
    auto over = spriteOf(solidTexture(60, 60, kGreen), {500, 200});
    auto under = spriteOf(solidTexture(60, 60, kRed), {520, 210});
    scene->addChild(over, 2);
    scene->addChild(under, 1);
    std::shared_ptr<Sprite> visitor;

    EXPECT_EQ(drawBoth(), 0);
    for (int f = 1; f <= 40; ++f) {
        walker->setPosition(100 + f * 7.3f, 100 + f * 2.1f);
        turner->setRotation(f * 9.5f);
        pulser->setScale(1 + 0.05f * float(f % 7));
        pulser->setOpacity(uint8_t(100 + f * 3));
        if (f == 10) over->setLocalZOrder(0);  // swaps places with the one beneath
        if (f == 15) {
            visitor = spriteOf(solidTexture(20, 20, kWhite), {850, 80});
            scene->addChild(visitor);
        }
        if (f == 25) visitor->removeFromParent();
        if (f == 30) huge->setOpacity(90);
        ASSERT_EQ(drawBoth(), 0) << "frame " << f;
        EXPECT_FALSE(renderer->lastStats().redrawnPixels == 0) << "frame " << f;
    }
}

TEST_F(DamageTest, LittleMovingRedrawsLittleAndNothingMovingNothing) {
    scene->addChild(spriteOf(solidTexture(960, 640, {40, 80, 120, 255}), {480, 320}));
    scene->addChild(spriteOf(quadrantTexture(64), {300, 300}));
    auto mover = spriteOf(solidTexture(20, 20, kWhite), {100, 100});
    scene->addChild(mover);

    ASSERT_EQ(drawBoth(), 0);
    EXPECT_EQ(renderer->lastStats().redrawnPixels, 960 * 640);  // the first frame is whole
    ASSERT_EQ(drawBoth(), 0);
    EXPECT_EQ(renderer->lastStats().redrawnPixels, 0);
    mover->setPosition(110, 100);
    ASSERT_EQ(drawBoth(), 0);
    // The old and new place, 30 by 20, with a margin of two pixels all round.
    EXPECT_EQ(renderer->lastStats().redrawnPixels, 34 * 24);
    renderer->redrawAll();
    ASSERT_EQ(drawBoth(), 0);
    EXPECT_EQ(renderer->lastStats().redrawnPixels, 960 * 640);
}

// Two bars crossing, each moving a pixel: where they cross is drawn once.
TEST_F(DamageTest, WhereDamageCrossesItIsDrawnOnce) {
    scene->addChild(spriteOf(solidTexture(960, 640, {40, 80, 120, 255}), {480, 320}));
    auto across = spriteOf(solidTexture(100, 10, kWhite), {300, 300});
    auto down = spriteOf(solidTexture(10, 100, kRed), {300, 300});
    scene->addChild(across);
    scene->addChild(down);
    ASSERT_EQ(drawBoth(), 0);
    across->setPosition(301, 300);
    down->setPosition(300, 301);
    ASSERT_EQ(drawBoth(), 0);
    // 105 by 14 and 14 by 105 with their margins, the 14 by 14 where they cross drawn once.
    EXPECT_EQ(renderer->lastStats().redrawnPixels, 105 * 14 + 14 * 105 - 14 * 14);
}

}  // namespace
}  // namespace eng::testing
