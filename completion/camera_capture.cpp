#include "completion/camera_capture.hpp"

#include "engine/base/log.hpp"
#include "engine/render/screen_capture.hpp"
#include "engine/scene/texture.hpp"
#include "frame/sound_paths.hpp"
#include "frame/touch_gate.hpp"

namespace game::camera_capture {

namespace {
constexpr const char* kTag = "camera";
}  // namespace

void start(Music& music, eng::Node* levelLayer, const std::vector<eng::Node*>& controls,
           std::function<void(bool, const std::string&)> onShot) {
    // No touch may start a second capture, or move a control back, until the picture is taken.
    touch_gate::close();
    music.playEffect(sounds::kShutter, false);
    for (eng::Node* control : controls)
        if (control) control->setVisible(false);
    music.hideSoundBtn();
    // A zoomed level would give a picture of part of the screen.
    if (levelLayer) levelLayer->setScale(1.0f, 1.0f);
    eng::TextureCache::instance().removeAllTextures();
    eng::Log::write(eng::LogPriority::Debug, kTag, "capture requested");
    // The next drawn frame is the picture, so the controls hidden above are already gone from it.
    eng::ScreenCapture::request(std::move(onShot), kPictureFile);
}

void finish(Music& music, const std::vector<eng::Node*>& controls) {
    touch_gate::open();
    for (eng::Node* control : controls)
        if (control) control->setVisible(true);
    music.showSoundBtn();
}

}  // namespace game::camera_capture
