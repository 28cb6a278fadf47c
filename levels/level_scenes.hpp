#pragma once

#include <memory>

#include "engine/scene/scene.hpp"

namespace game {

// A fresh scene of play level n (1 care, 2 cleaning, 3 and 4 dress-up), or null for any other n.
// Level selection and the level-complete overlay both start levels through it.
std::shared_ptr<eng::Scene> createLevelScene(int n);

}  // namespace game
