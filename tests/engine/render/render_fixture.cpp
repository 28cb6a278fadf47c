/*
 * Fills SDL surfaces in code to make test textures, compares colours, and runs the cycle the
 * render tests share. drawFrame() advances the stage, draws it and reads the result into
 * `picture`, which pixel() then samples, so a frame must have been drawn first. The temporary
 * directory class points the engine's writable path at a private folder for its lifetime and puts
 * the old path back.
 */
#include "render_fixture.hpp"

#include <SDL.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstdlib>

#include "engine/files/file_utils.hpp"
#include "engine/render/screen_capture.hpp"

namespace eng::testing {

namespace {

void fill(SDL_Surface* s, int x, int y, int w, int h, Color4B c) {
    SDL_Rect r{x, y, w, h};
    SDL_FillRect(s, &r, SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a));
}

}  // namespace

TexturePtr solidTexture(int w, int h, Color4B color) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    fill(s, 0, 0, w, h, color);
    return std::make_shared<Texture>(s, "<solid>");
}

TexturePtr quadrantTexture(int size) {
    // The surface goes to the Texture and is not freed here.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
    // For an odd size the right and bottom quadrants take the extra pixel: size 5 splits into 2
    // and 3.
    int h = size / 2;
    fill(s, 0, 0, h, h, kRed);
    fill(s, h, 0, size - h, h, kGreen);
    fill(s, 0, h, h, size - h, kBlue);
    fill(s, h, h, size - h, size - h, kWhite);
    return std::make_shared<Texture>(s, "<quadrants>");
}

std::shared_ptr<Sprite> spriteOf(TexturePtr texture, Vec2 position) {
    auto sprite = Sprite::create();
    sprite->setTexture(std::move(texture));
    sprite->setPosition(position);
    return sprite;
}

::testing::AssertionResult colorNear(Color4B actual, Color4B expected, int tolerance) {
    // The tolerance is inclusive, and alpha is not compared: colours differing only in alpha count
    // as near.
    auto off = [&](uint8_t a, uint8_t b) { return std::abs(int(a) - int(b)) > tolerance; };
    if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b)) {
        return ::testing::AssertionFailure()
               << "got (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b)
               << "), expected (" << int(expected.r) << ", " << int(expected.g) << ", "
               << int(expected.b) << ") within " << tolerance;
    }
    return ::testing::AssertionSuccess();
}

void RenderTest::SetUp() {
    ScreenCapture::reset();
    StageTest::SetUp();
    // Every frame drawn whole, so that what one frame draws can be counted; redrawing only what
    // changed has tests of its own.
    renderer = Renderer::createHeadless({.damageTracking = false});
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
}

void RenderTest::TearDown() {
    // The stage is torn down while the renderer still exists, the reverse of SetUp.
    picture.reset();
    StageTest::TearDown();
    renderer.reset();
    ScreenCapture::reset();
}

void RenderTest::drawFrame() {
    frame();
    renderer->drawFrame();
    picture = renderer->readPixels();
}

Color4B RenderTest::pixel(float x, float y) const {
    // World y runs up and rows run down. In a 480 by 160 picture, (100, 100) gives column 50 and
    // row (640 - 100) / 4 = 135; y = 0 would fall one row past the end.
    float sx = float(picture->w) / 960.0f, sy = float(picture->h) / 640.0f;
    return pixelAt(picture.get(), int(std::floor(x * sx)), int(std::floor((640.0f - y) * sy)));
}

TempWritableDir::TempWritableDir() {
    // The process id separates parallel test runs, the counter separates instances within one.
    static std::atomic<int> counter{0};
    previous_ = FileUtils::instance().writablePath();
    path_ = std::filesystem::temp_directory_path() /
            ("render_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    FileUtils::instance().setWritablePath(path_.string());
}

TempWritableDir::~TempWritableDir() {
    FileUtils::instance().setWritablePath(previous_);
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

}  // namespace eng::testing
