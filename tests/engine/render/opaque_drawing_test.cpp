// Opaque pictures at full opacity are copied over what lies beneath instead of blended with it:
// the frame must come out exactly as the blended drawing makes it.
#include <SDL.h>

#include "render_fixture.hpp"

namespace eng::testing {
namespace {

// Every pixel different, so a picture drawn a pixel off or from the wrong copy shows.
TexturePtr gradientTexture(int w, int h, uint8_t alpha) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < h; ++y) {
        auto* row = static_cast<uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < w; ++x) {
            row[4 * x + 0] = uint8_t(x * 7 + y);
            row[4 * x + 1] = uint8_t(y * 5 + x * 3);
            row[4 * x + 2] = uint8_t((x ^ y) * 11);
            row[4 * x + 3] = alpha;
        }
    }
    return std::make_shared<Texture>(s, "<gradient>");
}

TEST(OpaquePicture, IsKnownFromItsPixels) {
    EXPECT_TRUE(gradientTexture(7, 5, 255)->opaque());
    EXPECT_FALSE(gradientTexture(7, 5, 254)->opaque());
    TexturePtr one = gradientTexture(7, 5, 255);
    static_cast<uint8_t*>(one->surface()->pixels)[4 * 6 + 3] = 0;
    EXPECT_FALSE(std::make_shared<Texture>(SDL_DuplicateSurface(one->surface()), "")->opaque());
}

TEST_F(RenderTest, OpaquePicturesAreCopiedToTheSamePixelsAsBlended) {
    const TexturePtr opaque = gradientTexture(96, 64, 255);
    scene->addChild(spriteOf(gradientTexture(960, 640, 255), {480, 320}));  // the background
    auto scaled = spriteOf(opaque, {200.3f, 150.6f});
    scaled->setScale(1.37f);
    scaled->setColor({200, 150, 100});
    scene->addChild(scaled);
    auto mirrored = spriteOf(opaque, {400, 400});
    mirrored->setScaleX(-1);
    scene->addChild(mirrored);
    auto faded = spriteOf(opaque, {600, 300});
    faded->setOpacity(128);
    scene->addChild(faded);
    auto turned = spriteOf(opaque, {750, 450});
    turned->setRotation(30);
    scene->addChild(turned);
    auto additive = spriteOf(opaque, {620, 320});
    additive->setAdditiveBlend(true);
    scene->addChild(additive);
    scene->addChild(spriteOf(gradientTexture(80, 80, 120), {210, 160}));  // see-through, on top

    drawFrame();
    // The background, the tinted scaled copy and the mirrored one; not the faded, turned,
    // added or see-through ones.
    EXPECT_EQ(renderer->lastStats().overwritten, 3);
    EXPECT_EQ(renderer->lastStats().clearsSkipped, 1);  // the background covers the frame
    const SurfacePtr copied = std::move(picture);
    renderer = Renderer::createHeadless({.opaqueCopies = false, .damageTracking = false});
    drawFrame();
    EXPECT_EQ(renderer->lastStats().overwritten, 0);
    EXPECT_EQ(renderer->lastStats().clearsSkipped, 0);

    ASSERT_EQ(copied->w, picture->w);
    ASSERT_EQ(copied->h, picture->h);
    int differing = 0;
    for (int y = 0; y < picture->h; ++y) {
        for (int x = 0; x < picture->w; ++x) {
            if (!(pixelAt(copied.get(), x, y) == pixelAt(picture.get(), x, y))) ++differing;
        }
    }
    EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace eng::testing
