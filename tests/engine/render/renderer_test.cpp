/*
 * Draws small scenes or hand-made quad lists and checks the resulting pixels and the renderer's
 * statistics. Two tables drive the parameterised tests: an entry sets up a scene, one frame is
 * drawn, and probes at world points are compared with expected colours. Later tests swap the
 * fixture's renderer for another in mid-test to compare drawing modes, target sizes and the
 * handover of textures between renderers. The last group draws to a hidden window instead of a
 * headless target. Probes sit a few pixels inside or outside an edge, so a misplaced or wrongly
 * sized picture shows up.
 */
#include <SDL.h>

#include <functional>
#include <vector>

#include "engine/director/director.hpp"
#include "engine/scene/draw_list.hpp"
#include "engine/scene/layer.hpp"
#include "engine/scene/progress_bar.hpp"
#include "render_fixture.hpp"
#include "support/drawn_frame.hpp"

namespace eng::testing {
namespace {

struct Probe {
    float x, y;
    Color4B expected;
};

// One scene and what it must look like. Probes are world points with y up; the tolerance is per
// colour channel and leaves room for rounding in blending and scaling.
struct PixelCase {
    const char* name;
    std::function<void(Scene&)> build;
    std::vector<Probe> probes;
    int tolerance = 3;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const PixelCase& c, std::ostream* os) {
    *os << c.name;
}

class PixelCaseTest : public RenderTest, public ::testing::WithParamInterface<PixelCase> {};

TEST_P(PixelCaseTest, ShowsWhatTheSceneHolds) {
    GetParam().build(*scene);
    drawFrame();
    for (const Probe& p : GetParam().probes) {
        EXPECT_TRUE(colorNear(pixel(p.x, p.y), p.expected, GetParam().tolerance))
            << "at (" << p.x << ", " << p.y << ")";
    }
}

const PixelCase kPixelCases[] = {
    {"SpriteAtItsPosition",
     [](Scene& s) {
         // Centred on its position, the 40-pixel square spans 80 to 120 on both axes: 81 and 119
         // are just inside, 122 and 78 just outside.
         s.addChild(spriteOf(solidTexture(40, 40, kRed), {100, 100}));
     },
     {{100, 100, kRed}, {81, 81, kRed}, {119, 119, kRed}, {122, 100, kBlack}, {100, 78, kBlack}}},
    {"AnchorAtBottomLeft",
     [](Scene& s) {
         auto sp = spriteOf(solidTexture(20, 10, kGreen), {200, 300});
         // With the anchor at the corner the picture spans x 200 to 220 and y 300 to 310, so 199
         // and 311 must stay black. A centred anchor would fail these probes.
         sp->setAnchorPoint({0, 0});
         s.addChild(sp);
     },
     {{201, 301, kGreen}, {219, 309, kGreen}, {199, 305, kBlack}, {210, 311, kBlack}}},
    {"HalfOpacityThroughParent",
     [](Scene& s) {
         auto parent = Node::create();
         // The opacity is set on the parent alone, so the child must inherit it: white at 128/255
         // over black gives 128 in each channel.
         parent->setOpacity(128);
         parent->addChild(spriteOf(solidTexture(40, 40, kWhite), {300, 300}));
         s.addChild(parent);
     },
     {{300, 300, {128, 128, 128, 255}}}},
    {"TintMultipliesColour",
     [](Scene& s) {
         auto sp = spriteOf(solidTexture(40, 40, kWhite), {300, 300});
         sp->setColor({255, 128, 0});
         s.addChild(sp);
     },
     {{300, 300, {255, 128, 0, 255}}}},
    {"LaterSiblingOnTop",
     [](Scene& s) {
         s.addChild(spriteOf(solidTexture(40, 40, kRed), {400, 400}));
         s.addChild(spriteOf(solidTexture(40, 40, kBlue), {400, 400}));
     },
     {{400, 400, kBlue}}},
    {"GlobalZAboveLaterSibling",
     [](Scene& s) {
         auto first = spriteOf(solidTexture(40, 40, kRed), {400, 400});
         // Both squares cover the same place, and the blue one is added later. The red one can win
         // only if global order outranks sibling order.
         first->setGlobalZOrder(1);
         s.addChild(first);
         s.addChild(spriteOf(solidTexture(40, 40, kBlue), {400, 400}));
     },
     {{400, 400, kRed}}},
    {"AdditiveAddsToBelow",
     [](Scene& s) {
         s.addChild(spriteOf(solidTexture(40, 40, kBlue), {500, 200}));
         auto glow = spriteOf(solidTexture(40, 40, kRed), {500, 200});
         // Red is added to the blue beneath and gives magenta; ordinary blending of an opaque red
         // picture would leave plain red.
         glow->setAdditiveBlend(true);
         s.addChild(glow);
     },
     {{500, 200, {255, 0, 255, 255}}}},
    {"ScaledByTwoCoversTwiceTheArea",
     [](Scene& s) {
         auto sp = spriteOf(solidTexture(20, 20, kRed), {300, 300});
         // 20 pixels become 40 around the same centre, so the square spans 280 to 320.
         sp->setScale(2);
         s.addChild(sp);
     },
     {{281, 281, kRed}, {318, 318, kRed}, {322, 300, kBlack}, {300, 278, kBlack}}},
    {"ParentScaleAndPositionCompose",
     [](Scene& s) {
         auto parent = Node::create();
         parent->setPosition(100, 100);
         // The parent's scale applies to the child's offset as well as its size: 100 + 0.5 * 200 =
         // 200, and 40 pixels shrink to 20, spanning 190 to 210.
         parent->setScale(0.5f);
         parent->addChild(spriteOf(solidTexture(40, 40, kGreen), {200, 200}));
         s.addChild(parent);
     },
     {{200, 200, kGreen}, {191, 191, kGreen}, {212, 200, kBlack}}},
    {"PlainColourLayer",
     [](Scene& s) {
         // No size is given, and the probes near opposite corners expect the layer to fill the
         // whole design area.
         s.addChild(LayerColor::create({0, 0, 255, 255}));
     },
     {{1, 1, kBlue}, {959, 639, kBlue}, {480, 320, kBlue}}},
    {"HalfTransparentLayerOverSprite",
     [](Scene& s) {
         s.addChild(spriteOf(solidTexture(40, 40, kWhite), {300, 300}));
         // Over white, red stays 255 while green and blue keep 127/255 of their value, giving 127.
         // Over the black background the same layer gives 128 red.
         s.addChild(LayerColor::create({255, 0, 0, 128}));
     },
     {{300, 300, {255, 127, 127, 255}}, {600, 300, {128, 0, 0, 255}}}},
    {"RotatedPlainColour",
     [](Scene& s) {
         // A square turned 45 degrees about its bottom-left corner: a diamond to its right.
         auto square = LayerColor::create({0, 255, 0, 255});
         square->setContentSize({100, 100});
         square->setPosition(480, 320);
         // The diamond widens by one pixel up and down for each pixel to the right of x 480. At x
         // 500 it reaches 20 either way, so (500, 330) is inside; at x 485 it reaches only 5, so y
         // 380 and y 260 are outside.
         square->setRotation(45);
         s.addChild(square);
     },
     {{550, 320, kGreen},
      {500, 330, kGreen},
      {485, 380, kBlack},
      {485, 260, kBlack},
      {470, 320, kBlack}}},
    {"ZeroScaleDrawsNothing",
     [](Scene& s) {
         auto sp = spriteOf(solidTexture(40, 40, kRed), {300, 300});
         sp->setScale(0);
         s.addChild(sp);
     },
     {{300, 300, kBlack}}},
    {"SpritePartlyOffScreen",
     [](Scene& s) {
         auto sp = spriteOf(solidTexture(100, 100, kGreen), {0, 0});
         // The square is 150 wide around the origin, so 75 pixels of it show on each axis: 70 is
         // inside and 80 outside.
         sp->setScale(1.5f);
         s.addChild(sp);
     },
     {{1, 1, kGreen}, {70, 70, kGreen}, {80, 10, kBlack}}},
};

// The case name becomes part of the test name, so it must be unique within the table and made of
// letters and digits, without spaces.
INSTANTIATE_TEST_SUITE_P(Pixels, PixelCaseTest, ::testing::ValuesIn(kPixelCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A 40-px quadrant picture at (480, 320), its four quadrants probed 10 px from the centre.
struct Orientation {
    const char* name;
    float scaleX, scaleY, rotation;
    Color4B topLeft, topRight, bottomLeft, bottomRight;
};

void PrintTo(const Orientation& o, std::ostream* os) {
    *os << o.name;
}

class OrientationTest : public RenderTest, public ::testing::WithParamInterface<Orientation> {};

TEST_P(OrientationTest, QuadrantsLandWhereTheTransformPutsThem) {
    const Orientation& o = GetParam();
    auto sp = spriteOf(quadrantTexture(40), {480, 320});
    sp->setScale(o.scaleX, o.scaleY);
    sp->setRotation(o.rotation);
    scene->addChild(sp);
    drawFrame();
    // The probe distance grows with the scale to stay in the middle of a quadrant: at scale 2 a
    // quadrant is 40 pixels wide and is probed 20 from the centre.
    float d = 10 * std::max(std::abs(o.scaleX), std::abs(o.scaleY));
    EXPECT_TRUE(colorNear(pixel(480 - d, 320 + d), o.topLeft, 3)) << "top left";
    EXPECT_TRUE(colorNear(pixel(480 + d, 320 + d), o.topRight, 3)) << "top right";
    EXPECT_TRUE(colorNear(pixel(480 - d, 320 - d), o.bottomLeft, 3)) << "bottom left";
    EXPECT_TRUE(colorNear(pixel(480 + d, 320 - d), o.bottomRight, 3)) << "bottom right";
    // Nothing outside the picture's new extent.
    float edge = 20 * std::max(std::abs(o.scaleX), std::abs(o.scaleY)) + 3;
    EXPECT_TRUE(colorNear(pixel(480 + edge, 320), kBlack, 0));
    EXPECT_TRUE(colorNear(pixel(480, 320 - edge), kBlack, 0));
}

// Positive rotation is clockwise, and mirroring comes before it. For Rotated90AndFlippedX, the
// flip puts green and red on top, white and blue below; the turn then moves the bottom-left white
// to the top left and the top-left green to the top right. The other order would put red at the
// top left, so this row pins the order down.
const Orientation kOrientations[] = {
    {"Upright", 1, 1, 0, kRed, kGreen, kBlue, kWhite},
    {"FlippedX", -1, 1, 0, kGreen, kRed, kWhite, kBlue},
    {"FlippedY", 1, -1, 0, kBlue, kWhite, kRed, kGreen},
    {"FlippedBoth", -1, -1, 0, kWhite, kBlue, kGreen, kRed},
    {"FlippedXAndScaled", -1.5f, 1.5f, 0, kGreen, kRed, kWhite, kBlue},
    {"Rotated90Clockwise", 1, 1, 90, kBlue, kRed, kWhite, kGreen},
    {"Rotated180", 1, 1, 180, kWhite, kBlue, kGreen, kRed},
    {"Rotated90Anticlockwise", 1, 1, -90, kGreen, kWhite, kRed, kBlue},
    {"Rotated90AndFlippedX", -1, 1, 90, kWhite, kGreen, kBlue, kRed},
    {"Rotated90AndScaled", 2, 2, 90, kBlue, kRed, kWhite, kGreen},
};

INSTANTIATE_TEST_SUITE_P(Transforms, OrientationTest, ::testing::ValuesIn(kOrientations),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenderTest, ProgressBarShowsOnlyItsFilledPart) {
    auto bar = Node::make<ProgressBar>();
    bar->setTexture(solidTexture(100, 20, kWhite));
    bar->setPosition(480, 320);  // spans x 430 to 530
    // A midpoint at x 0 makes the bar grow from its left edge, and the change rate of {1, 0}
    // leaves its height alone. 30 % of 100 pixels fills x 430 to 460, while y keeps its full 310
    // to 330.
    bar->setMidpoint({0, 0.5f});
    bar->setBarChangeRate({1, 0});
    bar->setPercentage(30);
    scene->addChild(bar);
    drawFrame();
    EXPECT_TRUE(colorNear(pixel(431, 320), kWhite, 0));
    EXPECT_TRUE(colorNear(pixel(459, 320), kWhite, 0));
    EXPECT_TRUE(colorNear(pixel(461, 320), kBlack, 0));
    EXPECT_TRUE(colorNear(pixel(520, 320), kBlack, 0));
    EXPECT_TRUE(colorNear(pixel(445, 328), kWhite, 0));
    EXPECT_TRUE(colorNear(pixel(445, 331), kBlack, 0));
}

TEST_F(RenderTest, ProgressBarKeepsThePictureItShows) {
    // The left 30 % of a quadrant picture is all red on top and blue below.
    auto bar = Node::make<ProgressBar>();
    bar->setTexture(quadrantTexture(100));
    bar->setPosition(480, 320);
    // Midpoint and change rate are left at their defaults here, and the probes expect filling from
    // the left. x 470 is still in the picture's red half but past the 30 % mark at 460, so it must
    // be black.
    bar->setPercentage(30);
    scene->addChild(bar);
    drawFrame();
    EXPECT_TRUE(colorNear(pixel(440, 350), kRed, 0));
    EXPECT_TRUE(colorNear(pixel(440, 290), kBlue, 0));
    EXPECT_TRUE(colorNear(pixel(470, 350), kBlack, 0));
}

// Fades go through the colour at their midpoint: the old scene darkens, the new one appears.
class FadeTest : public RenderTest, public ::testing::WithParamInterface<double> {};

TEST_P(FadeTest, MidpointIsTheFadeColour) {
    const double seconds = GetParam();
    scene->addChild(LayerColor::create({255, 0, 0, 255}));
    drawFrame();
    auto next = Scene::create();
    next->addChild(LayerColor::create({0, 255, 0, 255}));
    Director::instance().replaceScene(next, seconds, Color3B::black());

    // The number of frames in the fade, rounded to the nearest so that floating-point error in the
    // division cannot lose one. The loop below stops one frame short of it.
    const int total = int(seconds / kFrame + 0.5);
    int darkest = 255;
    for (int i = 1; i < total; ++i) {
        drawFrame();
        Color4B c = pixel(480, 320);
        int level = std::max({int(c.r), int(c.g), int(c.b)});
        darkest = std::min(darkest, level);
        double t = i * kFrame / seconds;
        // First half: only the old scene, darkening; second half: only the new one.
        if (t < 0.45) {
            EXPECT_EQ(c.g, 0) << "frame " << i;
        }
        if (t > 0.55) {
            EXPECT_EQ(c.r, 0) << "frame " << i;
        }
        if (std::abs(t - 0.5) < 0.02) {
            EXPECT_LE(level, 2) << "frame " << i;
        }
    }
    // Not every fade length puts a frame within 0.02 of the middle, where the strict check
    // applies. This one still requires the picture to have come close to black at some point.
    EXPECT_LE(darkest, 20);
    // This is the frame that completes the fade, so the new scene must show at full strength, with
    // no tolerance.
    drawFrame();
    EXPECT_TRUE(colorNear(pixel(480, 320), kGreen, 0));
}

INSTANTIATE_TEST_SUITE_P(Lengths, FadeTest, ::testing::Values(0.4, 0.5));

TEST_F(RenderTest, InvisibleQuadsAreNotDrawn) {
    // Quads go straight to the renderer without a scene. `at` is the bottom-left corner, so the
    // first one covers x 460 to 500 and y 300 to 340, around the probe at (480, 320).
    auto quad = [](Vec2 at, uint8_t alpha, float size) {
        DrawQuad q;
        q.texture = solidTexture(40, 40, kRed);
        q.source = Rect(0, 0, 40, 40);
        q.local = Rect(0, 0, size, size);
        q.toWorld = AffineTransform::translation(at.x, at.y);
        q.color = {255, 255, 255, alpha};
        return q;
    };
    DrawList list;
    list.add(quad({460, 300}, 255, 40));
    list.add(quad({-200, 300}, 255, 40));  // off to the left
    list.add(quad({460, 900}, 255, 40));   // above the top
    list.add(quad({100, 100}, 0, 40));     // fully transparent
    list.add(quad({200, 100}, 255, 0));    // no area
    renderer->drawList(list);
    picture = renderer->readPixels();
    // All five are counted, and drawn plus culled must add up to that: 1 + 4.
    EXPECT_EQ(renderer->lastStats().quads, 5);
    EXPECT_EQ(renderer->lastStats().drawn, 1);
    EXPECT_EQ(renderer->lastStats().culled, 4);
    EXPECT_TRUE(colorNear(pixel(480, 320), kRed, 0));
    EXPECT_TRUE(colorNear(pixel(120, 120), kBlack, 0));
}

// The phone copies every frame into its own buffer, whose rows may be wider than the picture.
TEST_F(RenderTest, TheFrameIsReadStraightIntoAnyBufferOpaque) {
    auto q = [](Vec2 at, uint8_t alpha, Color4B c) {
        DrawQuad quad;
        quad.texture = solidTexture(40, 40, c);
        quad.source = Rect(0, 0, 40, 40);
        quad.local = Rect(0, 0, 40, 40);
        quad.toWorld = AffineTransform::translation(at.x, at.y);
        quad.color = {255, 255, 255, alpha};
        return quad;
    };
    DrawList list;
    list.add(q({100, 600}, 255, kRed));  // the top left corner: rows from the top
    list.add(q({500, 300}, 128, kRed));  // half see-through over black
    renderer->drawList(list);
    // Rows are 12 bytes longer than the 3840 that 960 pixels need. The 0xAB filling makes a write
    // into that padding visible.
    constexpr int kPitch = 960 * 4 + 12;
    std::vector<uint8_t> buffer(size_t(kPitch) * 640, 0xAB);
    ASSERT_TRUE(renderer->readPixelsInto(buffer.data(), kPitch));
    const auto at = [&](int x, int y) { return &buffer[size_t(kPitch) * y + 4 * x]; };
    EXPECT_EQ(std::vector<uint8_t>(at(120, 20), at(120, 20) + 4),
              (std::vector<uint8_t>{255, 0, 0, 255}));
    // The quad's alpha of 128 darkens the red but must not reach the output: the alpha byte reads
    // 255, as it does in the untouched corner checked next.
    EXPECT_EQ(std::vector<uint8_t>(at(520, 320), at(520, 320) + 4),
              (std::vector<uint8_t>{128, 0, 0, 255}));
    EXPECT_EQ(std::vector<uint8_t>(at(0, 639), at(0, 639) + 4),
              (std::vector<uint8_t>{0, 0, 0, 255}));
    // The bytes past each row's end are the buffer's own.
    for (int y = 0; y < 640; ++y)
        ASSERT_EQ(std::vector<uint8_t>(at(960, y), at(960, y) + 12), std::vector<uint8_t>(12, 0xAB))
            << y;
}

TEST_F(RenderTest, ScaledCopiesAreReusedAndMatchPlainScaling) {
    auto sp = spriteOf(quadrantTexture(64), {300, 300});
    sp->setScale(1.3f);
    scene->addChild(sp);
    drawFrame();
    // The first frame finds no copy at this scale and makes one; the second must reuse it, with no
    // further miss.
    EXPECT_EQ(renderer->lastStats().scaledMisses, 1);
    drawFrame();
    EXPECT_EQ(renderer->lastStats().scaledHits, 1);
    EXPECT_EQ(renderer->lastStats().scaledMisses, 0);
    // Moved out because the next drawFrame() replaces `picture`.
    SurfacePtr cached = std::move(picture);
    // Pictures of the frame are opaque; the alpha the edges leave is in what was drawn.
    const SurfacePtr cachedDrawn = testing_support::drawnFrame(*renderer);

    renderer = Renderer::createHeadless({.scaledCopies = false, .damageTracking = false});
    drawFrame();
    const SurfacePtr plainDrawn = testing_support::drawnFrame(*renderer);
    EXPECT_EQ(renderer->lastStats().scaledHits + renderer->lastStats().scaledMisses, 0);
    // Same footprint; colours agree away from the quadrant borders, where smoothing differs.
    for (float x : {262.f, 280.f, 320.f, 338.f}) {
        for (float y : {262.f, 280.f, 320.f, 338.f}) {
            EXPECT_TRUE(colorNear(pixelAt(cached.get(), int(x), int(640 - y)), pixel(x, y), 8))
                << "at (" << x << ", " << y << ")";
        }
    }
    // These columns, 257 and 342, are just outside the computed extent, where a copy rounded to a
    // different size would show. Row 340 is world y 300, through the picture's middle.
    for (float edge : {257.5f, 342.5f}) {
        EXPECT_EQ(pixelAt(cachedDrawn.get(), int(edge), 340).a,
                  pixelAt(plainDrawn.get(), int(edge), 340).a);
        EXPECT_TRUE(colorNear(pixelAt(cached.get(), int(edge), 340), pixel(edge, 300), 0));
    }
}

TEST_F(RenderTest, SmallerTargetStretchesTheDesignArea) {
    // The two axes shrink by different factors, x to a half and y to a quarter, so swapping or
    // sharing them would move the sprite.
    renderer = Renderer::createHeadless(480, 160);
    scene->addChild(spriteOf(solidTexture(40, 40, kRed), {100, 100}));
    drawFrame();
    ASSERT_EQ(picture->w, 480);
    ASSERT_EQ(picture->h, 160);
    // The sprite covers x 80..120 and y 80..120: pixels x 40..60, rows (640-120)/4..(640-80)/4.
    EXPECT_TRUE(colorNear(pixelAt(picture.get(), 50, 135), kRed, 0));
    EXPECT_TRUE(colorNear(pixelAt(picture.get(), 41, 131), kRed, 0));
    EXPECT_TRUE(colorNear(pixelAt(picture.get(), 62, 135), kBlack, 0));
    EXPECT_TRUE(colorNear(pixelAt(picture.get(), 50, 128), kBlack, 0));
}

TEST_F(RenderTest, TexturesSurviveTheirRenderer) {
    TexturePtr shared = solidTexture(40, 40, kGreen);
    scene->addChild(spriteOf(shared, {480, 320}));
    drawFrame();
    EXPECT_TRUE(colorNear(pixel(480, 320), kGreen, 0));
    renderer.reset();  // the texture still holds this renderer's copy
    renderer = Renderer::createHeadless();
    drawFrame();
    EXPECT_TRUE(colorNear(pixel(480, 320), kGreen, 0));
    auto second = Renderer::createHeadless();
    // Called on the second renderer directly, so the stage does not advance and `picture` is
    // untouched. The first renderer is still alive and must be able to take the texture back on
    // the next line.
    second->drawFrame();  // takes the texture over from the first
    drawFrame();
    EXPECT_TRUE(colorNear(pixel(480, 320), kGreen, 0));
}

// The software renderer keeps a picture's only copy of its pixels; they come back to the
// picture, unchanged, when that renderer goes.
TEST_F(RenderTest, PicturePixelsComeBackFromTheirRenderer) {
    TexturePtr shared = quadrantTexture(32);
    scene->addChild(spriteOf(shared, {480, 320}));
    drawFrame();
    renderer.reset();
    ASSERT_NE(shared->surface(), nullptr);
    // Surface coordinates count rows from the top, so (3, 28) is the bottom-left quadrant. The
    // comparison is exact, including alpha.
    EXPECT_EQ(pixelAt(shared->surface(), 3, 3), kRed);
    EXPECT_EQ(pixelAt(shared->surface(), 28, 3), kGreen);
    EXPECT_EQ(pixelAt(shared->surface(), 3, 28), kBlue);
    EXPECT_EQ(pixelAt(shared->surface(), 28, 28), kWhite);
    renderer = Renderer::createHeadless();
    drawFrame();
    EXPECT_TRUE(colorNear(pixel(472, 328), kRed, 0));
    EXPECT_TRUE(colorNear(pixel(488, 312), kWhite, 0));
}

}  // namespace
}  // namespace eng::testing

namespace eng::testing {
namespace {

// The dummy video driver gives windows a software framebuffer, enough to check the stretch.
class WindowRenderTest : public RenderTest {
protected:
    // The base class also makes a headless renderer; the tests here replace it with one made for
    // the window.
    void SetUp() override {
        RenderTest::SetUp();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window = SDL_CreateWindow("render test", 0, 0, 480, 320, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        // The renderer draws to the window, so it goes first; the base class's own reset then has
        // nothing left to do. The window may be null, because TearDown still runs when an
        // assertion in SetUp has failed.
        renderer.reset();
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        RenderTest::TearDown();
    }
    SDL_Window* window = nullptr;
};

TEST(WindowRenderer, KnowsOpenGlThatRunsOnTheProcessor) {
    struct Case {
        const char* glRenderer;
        bool onProcessor;
    };
    // One of the hardware strings also mentions LLVM, so that word alone must not count as a sign
    // of processor rendering. An empty string counts as hardware.
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Mesa Software Rasterizer", true},
        {"swrast", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
        {"AMD Radeon RX 580 (radeonsi, polaris10, LLVM 15.0.6, DRM 3.49)", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Renderer::isProcessorGl(c.glRenderer), c.onProcessor) << c.glRenderer;
}

// SDL's dummy video driver has no OpenGL: the window gets the software renderer, and says why.
TEST_F(WindowRenderTest, SaysWhichRendererItChose) {
    renderer = Renderer::createForWindow(window);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    EXPECT_TRUE(renderer->isSoftware());
    EXPECT_FALSE(renderer->choice().empty());
    EXPECT_NE(renderer->choice(), "headless");
}

TEST_F(WindowRenderTest, StretchesTheDesignAreaOntoTheWindow) {
    renderer = Renderer::createForWindow(window);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    EXPECT_FALSE(renderer->isHeadless());
    // The assignment creates the window's renderer before it destroys the fixture's headless one,
    // so the old one's end must not clear or replace the current renderer.
    EXPECT_EQ(Renderer::current(), renderer.get());
    scene->addChild(spriteOf(solidTexture(40, 40, kRed), {100, 100}));
    drawFrame();
    ASSERT_NE(picture, nullptr) << SDL_GetError();
    ASSERT_EQ(picture->w, 480);
    ASSERT_EQ(picture->h, 320);
    // Half size on both axes: x 40..60, rows 260..280.
    EXPECT_TRUE(colorNear(pixelAt(picture.get(), 50, 270), kRed, 0));
    EXPECT_TRUE(colorNear(pixelAt(picture.get(), 62, 270), kBlack, 0));
    EXPECT_TRUE(colorNear(pixelAt(picture.get(), 50, 257), kBlack, 0));
    // Presenting comes after the read-back, since SDL does not promise that the back buffer keeps
    // its contents once presented.
    renderer->present();
}

}  // namespace
}  // namespace eng::testing
