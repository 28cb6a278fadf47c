/*
 * Checks the picture taken of a level: what is hidden for it and in which order, what the written
 * file shows, and what comes back afterwards. The fixture puts three logging controls and a sound
 * button on a level, and startCapture() asks for a picture of it. The request stays pending until
 * the renderer draws a frame; the callback then notes the result and calls finish(), which
 * restores the controls. Tests therefore check the hidden state before drawFrame() and the
 * restored state after it.
 */
#include "completion/camera_capture.hpp"

#include <SDL_image.h>

#include <filesystem>
#include <string>
#include <vector>

#include "completion_fixture.hpp"
#include "engine/input/menu.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/screen_capture.hpp"
#include "engine/scene/sprite.hpp"

namespace completion_tests {
namespace {

namespace fs = std::filesystem;

// Tells the log when it is hidden or shown, with whether the sound button was still up then.
class Control : public eng::Sprite {
public:
    void setVisible(bool visible) override {
        eng::Sprite::setVisible(visible);
        // Both pointers are null until the fixture sets them, so a call made before that logs
        // nothing.
        if (log && music)
            log->push_back(getName() + (visible ? " shown" : " hidden") +
                           (music->soundButtonMenu()->isVisible() ? ", sound up" : ", sound down"));
    }
    std::vector<std::string>* log = nullptr;
    game::Music* music = nullptr;
};

class CameraCaptureTest : public CompletionTest {
protected:
    void SetUp() override {
        CompletionTest::SetUp();
        // The capture records are shared by all tests, and one test expects exactly two of them,
        // so each test starts from an empty list.
        eng::ScreenCapture::reset();
        renderer_ = eng::Renderer::createHeadless();
        ASSERT_TRUE(renderer_);
        level_ = enterLevel();
        // An opaque colour behind everything gives the pixel checks a background to compare with.
        level_->addChild(eng::LayerColor::create({20, 40, 60, 255}), -1);
        music_.addSoundButton(900, 600, level_);
        const eng::Vec2 places[] = {{100, 100}, {300, 100}, {500, 100}};
        const char* names[] = {"homeButton", "cameraButton", "nextButton"};
        for (int i = 0; i < 3; ++i) {
            auto control = eng::Node::make<Control>("levelUp/home.png");
            control->setName(names[i]);
            control->setPosition(places[i]);
            control->log = &log_;
            control->music = &music_;
            level_->addChild(control, 3);
            // The level owns the controls; these plain pointers are valid as long as it keeps
            // them.
            controls_.push_back(control.get());
        }
        // Any zoom other than 1 would do: it lets the first test see that starting a capture sets
        // the scale back to 1.
        level_->setScale(1.3f);
        frame();
    }
    void TearDown() override {
        renderer_.reset();
        // The first test ends with its capture still pending, and that callback points to this
        // fixture, so the shared state is reset before the fixture goes.
        eng::ScreenCapture::reset();
        CompletionTest::TearDown();
    }

    void startCapture() {
        game::camera_capture::start(music_, level_, controls_,
                                    [this](bool ok, const std::string& path) {
                                        ++shots_;
                                        lastOk_ = ok;
                                        lastPath_ = path;
                                        game::camera_capture::finish(music_, controls_);
                                    });
    }
    // The captured picture's pixel at a design point (the picture is the design size, y down).
    static eng::Color4B pictureAt(const std::string& path, eng::Vec2 p) {
        eng::SurfacePtr picture(IMG_Load(path.c_str()));
        EXPECT_TRUE(picture) << path;
        if (!picture) return {};
        eng::SurfacePtr rgba(SDL_ConvertSurfaceFormat(picture.get(), SDL_PIXELFORMAT_RGBA32, 0));
        // Design points count y upwards from the bottom of a 640-high screen and picture rows
        // count downwards, so the control at (100, 100) is read at row 540.
        return eng::pixelAt(rgba.get(), int(p.x), int(640 - p.y));
    }

    std::unique_ptr<eng::Renderer> renderer_;
    LevelStandIn* level_ = nullptr;
    game::Music music_;
    std::vector<eng::Node*> controls_;
    std::vector<std::string> log_;
    int shots_ = 0;
    bool lastOk_ = false;
    std::string lastPath_;
};

TEST_F(CameraCaptureTest, HidesTheControlsThenTheSoundButtonAndClosesTheGate) {
    startCapture();
    EXPECT_FALSE(gate());
    EXPECT_EQ(effects("sounds/camera.mp3"), 1);
    // Each entry says the sound button was still up, which proves that all three controls are
    // hidden before it, in list order.
    EXPECT_EQ(log_, (std::vector<std::string>{"homeButton hidden, sound up",
                                              "cameraButton hidden, sound up",
                                              "nextButton hidden, sound up"}));
    EXPECT_FALSE(music_.soundButtonMenu()->isVisible());
    EXPECT_FALSE(music_.soundButtonMenu()->isEnabled());
    EXPECT_FLOAT_EQ(level_->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(level_->getScaleY(), 1.0f);
    EXPECT_EQ(eng::ScreenCapture::pendingCount(), 1u);
    // Nothing comes back until a frame has been drawn.
    EXPECT_EQ(shots_, 0);
    EXPECT_EQ(errorsText(), "");
}

TEST_F(CameraCaptureTest, WritesThePictureWithoutTheControlsThenBringsThemBack) {
    startCapture();
    // Drops the entries made while hiding, so that the log checked below holds just those made by
    // finish().
    log_.clear();
    frame();
    renderer_->drawFrame();
    ASSERT_EQ(shots_, 1);
    EXPECT_TRUE(lastOk_);
    const fs::path expected = fs::path(data_.path()) / game::camera_capture::kPictureFile;
    EXPECT_EQ(fs::path(lastPath_), expected);
    // The point (20, 600), row 40 of the picture, lies away from the controls, which stand at y
    // 100, and from the sound button at (900, 600).
    ASSERT_TRUE(fs::exists(expected));
    // Where each control stands, the picture shows the level's background.
    const eng::Color4B background = pictureAt(lastPath_, {20, 600});
    for (eng::Node* control : controls_) {
        const eng::Color4B at = pictureAt(lastPath_, control->getPosition());
        EXPECT_EQ(at.r, background.r) << control->getName();
        EXPECT_EQ(at.g, background.g) << control->getName();
        EXPECT_EQ(at.b, background.b) << control->getName();
    }

    EXPECT_TRUE(gate());
    // The sound button is still down in each entry, so finish() brings it back after the controls.
    EXPECT_EQ(log_, (std::vector<std::string>{"homeButton shown, sound down",
                                              "cameraButton shown, sound down",
                                              "nextButton shown, sound down"}));
    EXPECT_TRUE(music_.soundButtonMenu()->isVisible());
    EXPECT_TRUE(music_.soundButtonMenu()->isEnabled());
    // The zoom is not given back.
    EXPECT_FLOAT_EQ(level_->getScaleX(), 1.0f);

    // With the controls back, the next frame shows them again.
    renderer_->drawFrame();
    eng::SurfacePtr frameNow = renderer_->readPixels();
    // Pixel (100, 540) is the centre of homeButton, at design point (100, 100). One differing
    // channel is enough to show that the control is drawn again.
    const eng::Color4B shown = eng::pixelAt(frameNow.get(), 100, 540);
    EXPECT_FALSE(shown.r == background.r && shown.g == background.g && shown.b == background.b);
    EXPECT_EQ(errorsText(), "");
}

TEST_F(CameraCaptureTest, ASecondCaptureOverwritesTheFirst) {
    startCapture();
    // Drawing completes the first capture, and its callback runs finish(), so the second one
    // starts with the controls shown and the gate open.
    renderer_->drawFrame();
    startCapture();
    renderer_->drawFrame();
    EXPECT_EQ(shots_, 2);
    const auto& records = eng::ScreenCapture::records();
    ASSERT_EQ(records.size(), 2u);
    // Both captures write to one path, so the later picture replaces the earlier, while the
    // records keep an entry for each.
    EXPECT_EQ(records[0].path, records[1].path);
    EXPECT_TRUE(records[1].ok);
    EXPECT_EQ(effects("sounds/camera.mp3"), 2);
    EXPECT_TRUE(gate());
    EXPECT_EQ(errorsText(), "");
}

TEST_F(CameraCaptureTest, MissingControlsAreSkipped) {
    std::vector<eng::Node*> some = {nullptr, controls_[1]};
    // The level may be null as well as an entry in the list. No frame is drawn here, so the
    // callback has nothing to do and finish() is called by hand.
    game::camera_capture::start(music_, nullptr, some, [](bool, const std::string&) {});
    EXPECT_FALSE(controls_[1]->isVisible());
    // A control left out of the list is not touched, even though it stands on the same level.
    EXPECT_TRUE(controls_[0]->isVisible());
    game::camera_capture::finish(music_, some);
    EXPECT_TRUE(controls_[1]->isVisible());
    EXPECT_TRUE(gate());
}

}  // namespace
}  // namespace completion_tests
