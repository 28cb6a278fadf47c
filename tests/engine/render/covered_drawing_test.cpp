// What lies beneath a picture that hides the whole frame is neither drawn nor uploaded: a scene
// under its loading screen costs nothing to show. The frame must come out as if all were drawn.
#include <SDL.h>

#include "engine/scene/layer.hpp"
#include "render_fixture.hpp"

namespace eng::testing {
namespace {

enum class Top { OpaquePicture, PlainColour, Faded, Turned, Added, ShortOfTheEdge, SeeThrough };

struct CoverCase {
    const char* name;
    Top top;
    int hidden;  // quads left undrawn
};

class CoveredDrawingTest : public RenderTest, public ::testing::WithParamInterface<CoverCase> {};

TEST_P(CoveredDrawingTest, OnlyAWholeOpaqueCoverHidesWhatIsBeneath) {
    const CoverCase& c = GetParam();
    const TexturePtr beneath = quadrantTexture(64);
    auto under = spriteOf(beneath, {300, 300});
    under->setScale(2.5f);  // would need a pre-scaled copy
    scene->addChild(under);
    scene->addChild(spriteOf(solidTexture(900, 600, kRed), {480, 320}));  // short of the edges
    if (c.top == Top::PlainColour) {
        scene->addChild(LayerColor::create({0, 0, 255, 255}));
    } else {
        const TexturePtr picture = solidTexture(
            960, 640, c.top == Top::SeeThrough ? Color4B{0, 0, 255, 200} : Color4B{0, 0, 255, 255});
        auto cover = spriteOf(picture, {480, 320});
        if (c.top == Top::Faded) cover->setOpacity(254);
        if (c.top == Top::Turned) cover->setRotation(1);
        if (c.top == Top::Added) cover->setAdditiveBlend(true);
        if (c.top == Top::ShortOfTheEdge) cover->setScale(0.99f);
        scene->addChild(cover);
    }
    scene->addChild(spriteOf(solidTexture(40, 40, kGreen), {100, 100}));  // above the cover

    drawFrame();
    EXPECT_EQ(renderer->lastStats().hidden, c.hidden);
    EXPECT_EQ(renderer->lastStats().quads, 4);
    EXPECT_EQ(beneath->rendererData == nullptr, c.hidden == 2);
    EXPECT_TRUE(colorNear(pixel(100, 100), kGreen, 0));

    // The same frame with every quad drawn: opaque pictures are then blended like any other,
    // which also turns the hiding off.
    const SurfacePtr covered = std::move(picture);
    renderer = Renderer::createHeadless({.opaqueCopies = false, .damageTracking = false});
    drawFrame();
    if (c.top != Top::PlainColour) {
        EXPECT_EQ(renderer->lastStats().hidden, 0);
    }
    int differing = 0;
    for (int y = 0; y < picture->h; ++y) {
        for (int x = 0; x < picture->w; ++x) {
            if (!(pixelAt(covered.get(), x, y) == pixelAt(picture.get(), x, y))) ++differing;
        }
    }
    EXPECT_EQ(differing, 0);
}

INSTANTIATE_TEST_SUITE_P(Covers, CoveredDrawingTest,
                         ::testing::Values(CoverCase{"OpaquePicture", Top::OpaquePicture, 2},
                                           CoverCase{"PlainColour", Top::PlainColour, 2},
                                           CoverCase{"Faded", Top::Faded, 0},
                                           CoverCase{"Turned", Top::Turned, 0},
                                           CoverCase{"Added", Top::Added, 0},
                                           CoverCase{"ShortOfTheEdge", Top::ShortOfTheEdge, 0},
                                           CoverCase{"SeeThrough", Top::SeeThrough, 0}),
                         [](const ::testing::TestParamInfo<CoverCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace eng::testing
