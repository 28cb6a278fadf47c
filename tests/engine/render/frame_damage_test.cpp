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
        {"eightTenthsOfTheTarget", {{0, 0, 100, 80}}, {}, true, {{0, 0, 100, 80}}},
        {"pastEightTenths", {{0, 0, 100, 80}, {0, 80, 1, 1}}, {}, false, {}},
        // Apart they are a third of the target; joined by a quad drawn whole, their union is more.
        {"joinedPastEightTenths",
         {{0, 0, 40, 40}, {60, 60, 40, 40}},
         {{30, 30, 40, 40}},
         false,
         {}},
        // Cut apart they are 4900 and 3300 pixels.
        {"overlapsPastEightTenths", {{0, 0, 70, 70}, {30, 30, 70, 70}}, {}, false, {}},
    };
    // The shapes alone: no quad drawn, nothing but pixels counted, regions while they are at most
    // eight tenths of the target.
    const DamageCosts pixelsOnly{0, 0, 0, 8, 10};
    for (const Case& c : cases) {
        std::vector<Pixels> rects = c.rects;
        ASSERT_EQ(settleDamage(rects, c.whole, {}, 100, 100, pixelsOnly), c.regions) << c.name;
        if (!c.regions) continue;
        ASSERT_EQ(rects.size(), c.expected.size()) << c.name;
        for (size_t i = 0; i < rects.size(); ++i) {
            const Pixels &r = rects[i], &e = c.expected[i];
            EXPECT_TRUE(r.x == e.x && r.y == e.y && r.w == e.w && r.h == e.h)
                << c.name << " " << i << ": " << r.x << "," << r.y << " " << r.w << "x" << r.h;
        }
    }
}

// Regions that would cost more than eight tenths of what the whole frame does give way to it,
// each quad costing its pixels in a region and, each time it is drawn, 2048 more upright or 4096
// more turned, each region 4096 more (the costs damage_bench measured). On a 960 by 640 target: a
// background, four sprites of 64 by 64 along the top, a turned picture of 200 by 200 in the
// middle. The whole frame: 4096 + (2048 + 614400) + 4 * (2048 + 4096) + (4096 + 40000) = 689216.
TEST(DamageRects, AFrameIsDrawnWholeWhenItsRegionsWouldCostMoreThanEightTenthsOfIt) {
    struct Case {
        const char* name;
        std::vector<Pixels> rects;
        bool regions;
    };
    const std::vector<DamageReach> drawn = {
        {{0, 0, 960, 640}, false},   {{100, 100, 64, 64}, false}, {{300, 100, 64, 64}, false},
        {{500, 100, 64, 64}, false}, {{700, 100, 64, 64}, false}, {{400, 300, 200, 200}, true}};
    const Case cases[] = {
        // 4096 + (2048 + 4096) + (2048 + 4096)
        {"aSprite", {{100, 100, 64, 64}}, true},
        // 4096 + (2048 + 40000) + (4096 + 40000)
        {"theTurnedOne", {{400, 300, 200, 200}}, true},
        // In four pieces, each 4096 + (2048 + 10000) + (4096 + 10000)
        {"theTurnedOneInFour",
         {{400, 300, 100, 100}, {500, 300, 100, 100}, {400, 400, 100, 100}, {500, 400, 100, 100}},
         true},
        // 4096 + (2048 + 470400) + 4 * (2048 + 4096) + (4096 + 38000) = 543216, 0.788 of it
        {"theTop490Rows", {{0, 0, 960, 490}}, true},
        // 0.78 of the pixels, but with the quads' set-ups 554816, 0.805 of it
        {"theTop500Rows", {{0, 0, 960, 500}}, false},
        // The top 490 rows and a sliver apart: one region more, and the background again, 558960
        {"theTop490RowsAndASliver", {{0, 0, 960, 490}, {0, 630, 960, 10}}, false},
        {"offTheTarget", {{980, 40, 10, 10}}, true},
    };
    for (const Case& c : cases) {
        std::vector<Pixels> rects = c.rects;
        EXPECT_EQ(settleDamage(rects, {}, drawn, 960, 640), c.regions) << c.name;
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

// A faded picture is drawn by the straight blit clipped to each region, as cheaply as its pixels
// there: two changes at its two ends stay two small regions, not one across it.
TEST_F(DamageTest, AFadedPictureBetweenTwoChangesIsDrawnInBothRegionsApart) {
    scene->addChild(spriteOf(solidTexture(960, 640, {40, 80, 120, 255}), {480, 320}));
    auto faded = spriteOf(solidTexture(600, 40, kWhite), {480, 320});
    faded->setOpacity(128);
    scene->addChild(faded);
    auto left = spriteOf(solidTexture(20, 20, kRed), {200, 320});
    auto right = spriteOf(solidTexture(20, 20, kGreen), {760, 320});
    scene->addChild(left);
    scene->addChild(right);
    ASSERT_EQ(drawBoth(), 0);
    left->setPosition(201, 320);
    right->setPosition(761, 320);
    ASSERT_EQ(drawBoth(), 0);
    // Each 21 by 20 with a margin of two pixels all round.
    EXPECT_EQ(renderer->lastStats().regions, 2);
    EXPECT_EQ(renderer->lastStats().redrawnPixels, 2 * 25 * 24);
}

// A picture whose size changes every frame is stretched into one reused picture; drawn in several
// regions of a frame (a bar crossing it cuts its damage in pieces), it is stretched once, not
// copied again for the second region. Drawn by the damage alone: a second renderer drawing the
// same picture would take its copies over.
// Each piece stretches only what it shows: drawn in several regions, no pixel of it is worked
// out twice.
TEST_F(DamageTest, APictureChangingSizeDrawnInPiecesStretchesEachPixelOnce) {
    scene->addChild(spriteOf(solidTexture(960, 640, {40, 80, 120, 255}), {480, 320}));
    auto bar = spriteOf(solidTexture(700, 6, kWhite), {480, 400});
    scene->addChild(bar);
    auto grower = spriteOf(gradientTexture(400, 400), {480, 320});
    scene->addChild(grower);
    int split = 0;
    for (int f = 0; f <= 20; ++f) {
        grower->setScale(0.5f + 0.01f * float(f));
        bar->setPosition(480, 400 - 4.0f * float(f));
        DrawList list;
        Director::instance().mainLoop(1.0 / 30);
        Director::instance().collectFrame(list);
        renderer->drawList(list);
        const Renderer::Stats& s = renderer->lastStats();
        if (f < 8) continue;  // its first sizes are kept as copies, until their budget is spent
        const int side = int(400 * (0.5f + 0.01f * float(f)) + 0.5f);
        EXPECT_GE(s.stretched, 1) << "frame " << f;
        EXPECT_LE(s.stretchedPixels, long(side) * side) << "frame " << f;
        EXPECT_GT(s.stretchedPixels, 0) << "frame " << f;
        split += s.regions > 1 && s.stretched > 1;
    }
    EXPECT_GT(split, 0);  // some frames did draw it in pieces
}

}  // namespace
}  // namespace eng::testing
