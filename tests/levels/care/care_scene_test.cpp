#include <SDL_image.h>

#include <filesystem>

#include "care_fixture.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/screen_capture.hpp"
#include "levels/cleaning/game_play_scene_cleaning.hpp"
#include "support/drawn_frame.hpp"

namespace care_tests {
namespace {

TEST_F(CareTest, BuildsEveryPartAndOpensTheFirstTaskAfterTheIntro) {
    auto* level = enterLevel();
    ASSERT_TRUE(level);
    for (int k = 1; k <= 9; ++k) {
        ASSERT_TRUE(level->tool(k)) << k;
        EXPECT_FALSE(level->tool(k)->isVisible()) << k;
    }
    EXPECT_FALSE(level->progressBar()->isVisible());
    EXPECT_FLOAT_EQ(level->progress(), 0.0f);
    EXPECT_FALSE(level->handPointer()->isVisible());
    EXPECT_EQ(level->exitDialog()->getLocalZOrder(), 30);
    EXPECT_FALSE(level->toolEnabled(1));
    // Nothing is said while the loading overlay and the banner cover the level.
    EXPECT_EQ(allAudioCalls("playEffect", "sounds/level1/speaking/start.mp3"), 0);
    EXPECT_EQ(level->buttonsTimeline()->getCurrentAnimation(), "btnsCome");
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(level->breathingTimeline(i)->getCurrentAnimation(), "breathing") << i;
    EXPECT_TRUE(level->curtainsTimeline()->isPlaying());

    // No button answers while the entry's loading overlay covers the level and the banner:
    // nothing hears the touch, not even the banner's click.
    tap(buttonOf(1));
    EXPECT_FALSE(level->toolPicked(1));
    EXPECT_EQ(effects("sounds/selection.mp3"), 0);

    wait(kIntro);
    EXPECT_TRUE(level->toolEnabled(1));
    EXPECT_EQ(level->buttonsTimeline()->getCurrentAnimation(), "btnAni1");
    for (int k = 2; k <= 9; ++k) EXPECT_FALSE(level->toolEnabled(k)) << k;
    EXPECT_EQ(allAudioCalls("playEffect", "sounds/level1/speaking/shampoo.mp3"), 0);
    // Once the banner has gone: the start line, then the first task's prompt.
    closeBigBanner();
    EXPECT_EQ(allAudioCalls("playEffect", "sounds/level1/speaking/start.mp3"), 1);
    wait(1.5);
    EXPECT_EQ(allAudioCalls("playEffect", "sounds/level1/speaking/shampoo.mp3"), 1);
    EXPECT_EQ(errorsText(), "");
}

TEST_F(CareTest, TheLittleFriendWavesEverySixSeconds) {
    auto* level = enterLevel();
    ASSERT_TRUE(level);
    wait(3.2);
    EXPECT_EQ(level->actionTimeline(1)->getCurrentAnimation(), "");
    wait(0.2);
    EXPECT_EQ(level->actionTimeline(1)->getCurrentAnimation(), "ani2");
    // Rewinding clears the animation name, so finding "ani2" again after the wait proves that a
    // new wave has begun.
    level->actionTimeline(1)->gotoFrameAndPause(0);
    wait(6.666);
    EXPECT_EQ(level->actionTimeline(1)->getCurrentAnimation(), "ani2");
    EXPECT_EQ(errorsText(), "");
}

eng::Rect worldBox(const eng::Node& n) {
    const eng::Size s = n.getContentSize();
    return n.getNodeToWorldTransform().applyToRect(eng::Rect(0, 0, s.width, s.height));
}

// The little friend stands whole on the screen (the design screen is the window on every
// shape, stretched), clear of the corner buttons, through a whole wave and its breathing.
TEST_F(CareTest, TheLittleFriendStandsOnScreenClearOfTheCornerButtons) {
    auto* level = enterLevel();
    ASSERT_TRUE(level);
    const eng::Node* body = find("char1/maonBone/centreBone/body");
    ASSERT_TRUE(body);
    bool waved = false;
    for (int step = 0; step < 240; ++step) {
        const eng::Rect box = worldBox(*body);
        ASSERT_GE(box.minX(), 0) << step;
        ASSERT_LE(box.maxX(), 960) << step;
        ASSERT_GE(box.minY(), 0) << step;
        ASSERT_LE(box.maxY(), 640) << step;
        for (const char* button : {"home", "soundButton", "next", "moreGames"})
            ASSERT_FALSE(box.intersectsRect(worldBox(*find(button)))) << button << " " << step;
        waved = waved || level->actionTimeline(1)->getCurrentAnimation() == "ani2";
        frame();
    }
    EXPECT_TRUE(waved);
    EXPECT_EQ(errorsText(), "");
}

// Alpha is left out: two pixels that differ only in opacity count as the same.
bool samePixel(eng::Color4B a, eng::Color4B b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

TEST_F(CareTest, ACaptureAtTheCameraPointLeavesTheControlsOutOfThePicture) {
    auto renderer = eng::Renderer::createHeadless();
    auto* level = enterPlaying();
    ASSERT_TRUE(level);
    renderer->drawFrame();
    // The screen with its controls showing, kept as the reference for both the saved picture and
    // the frame drawn after it.
    const eng::SurfacePtr shown = renderer->readPixels();
    // The camera is drawn at scale 0: only its one point answers.
    tap(eng::Vec2{691, 35});
    EXPECT_EQ(eng::ScreenCapture::pendingCount(), 0u);

    // The press alone requests the capture. It shuts the gate and hides the controls at once, so
    // that the next frame is drawn without them.
    down({690, 35});
    EXPECT_FALSE(gate());
    EXPECT_EQ(effects("sounds/camera.mp3"), 1);
    EXPECT_FALSE(level->homeButton()->isVisible());
    EXPECT_FALSE(level->nextButton()->isVisible());
    EXPECT_FALSE(level->music().soundButtonMenu()->isVisible());
    EXPECT_EQ(eng::ScreenCapture::pendingCount(), 1u);
    // Drawing this frame completes the capture: the file is written, the controls are shown again
    // and the gate opens.
    renderer->drawFrame();
    EXPECT_TRUE(gate());
    EXPECT_TRUE(level->homeButton()->isVisible());
    EXPECT_TRUE(level->nextButton()->isVisible());
    EXPECT_TRUE(level->cameraButton()->isVisible());
    EXPECT_TRUE(level->music().soundButtonMenu()->isVisible());
    up({690, 35});

    const std::string file = data_.path() + "/GalleryImageName.png";
    ASSERT_TRUE(std::filesystem::exists(file));
    eng::SurfacePtr picture(IMG_Load(file.c_str()));
    ASSERT_TRUE(picture);
    // The loaded file decides its own pixel layout, so it is converted to a fixed one before
    // pixels are read. The conversion finishes before reset frees the loaded surface.
    picture.reset(SDL_ConvertSurfaceFormat(picture.get(), SDL_PIXELFORMAT_RGBA32, 0));
    ASSERT_TRUE(picture);
    // The controls came back only after the captured frame was drawn, so it takes another frame to
    // see them on the screen.
    renderer->drawFrame();
    const eng::SurfacePtr after = renderer->readPixels();
    // Home, the sound button and next are gone from the picture and back on the screen.
    for (eng::Vec2 control : {eng::Vec2{870, 35}, eng::Vec2{810, 37}, eng::Vec2{750, 35}}) {
        // Points count y up from the bottom of the 640-high screen and pixels count it down from
        // the top: y 35 becomes row 605, and 37 becomes row 603.
        const int x = int(control.x), y = 640 - int(control.y);
        EXPECT_FALSE(samePixel(eng::pixelAt(picture.get(), x, y), eng::pixelAt(shown.get(), x, y)))
            << control.x;
        EXPECT_TRUE(samePixel(eng::pixelAt(after.get(), x, y), eng::pixelAt(shown.get(), x, y)))
            << control.x;
    }
    // More games stays in the picture.
    EXPECT_TRUE(
        samePixel(eng::pixelAt(picture.get(), 928, 603), eng::pixelAt(shown.get(), 928, 603)));
    // The level answers touches again.
    down(buttonOf(1));
    EXPECT_TRUE(level->toolPicked(1));
    EXPECT_EQ(errorsText(), "");
}

// Pictures with soft edges blended over the level leave its drawn frame a little see-through
// there; the picture the camera keeps is of the screen, which is not.
TEST_F(CareTest, TheCameraPictureIsOpaqueWithTheColoursOfTheFrameItWasTakenFrom) {
    auto renderer = eng::Renderer::createHeadless();
    ASSERT_TRUE(renderer);
    ASSERT_TRUE(enterPlaying());
    down({690, 35});
    renderer->drawFrame();
    const eng::SurfacePtr drawn = testing_support::drawnFrame(*renderer);
    up({690, 35});
    ASSERT_TRUE(drawn);

    eng::SurfacePtr picture(IMG_Load((data_.path() + "/GalleryImageName.png").c_str()));
    ASSERT_TRUE(picture);
    picture.reset(SDL_ConvertSurfaceFormat(picture.get(), SDL_PIXELFORMAT_RGBA32, 0));
    ASSERT_TRUE(picture);
    const auto c = testing_support::comparePicture(static_cast<const uint8_t*>(picture->pixels),
                                                   picture->pitch, picture->w, picture->h, *drawn);
    EXPECT_EQ(c.pixels, 960 * 640);
    EXPECT_GT(c.drawnSeeThrough, 1000);
    EXPECT_EQ(c.seeThrough, 0);
    EXPECT_EQ(c.otherColour, 0);
    EXPECT_EQ(errorsText(), "");
}

}  // namespace
}  // namespace care_tests
