#pragma once

#include "frame/scene_router.hpp"

namespace game {

// The concrete scene of every destination: the one place that names the scene classes.
SceneTable gameScenes();

}  // namespace game
