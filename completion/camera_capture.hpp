#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/node.hpp"
#include "frame/music.hpp"

namespace game {

// The camera button's picture of the screen, shared by every level: the level's own controls are
// hidden for the one frame the picture is taken from, and come back in the completion.
namespace camera_capture {

inline constexpr const char* kPictureFile = "GalleryImageName.png";

// Steps 1 to 7 of a capture: gate closed, camera sound, controls hidden in the given order, the
// sound button hidden, the level layer's scale set to 1, the texture cache emptied, the capture
// requested with onShot as its completion.
void start(Music& music, eng::Node* levelLayer, const std::vector<eng::Node*>& controls,
           std::function<void(bool, const std::string&)> onShot);
// What every level's onScreenShot does, whatever the flag says: gate open, controls shown again
// in the given order, the sound button shown.
void finish(Music& music, const std::vector<eng::Node*>& controls);

}  // namespace camera_capture
}  // namespace game
