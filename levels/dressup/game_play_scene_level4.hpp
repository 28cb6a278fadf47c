#pragma once

#include <memory>

#include "levels/dressup/dress_up_level.hpp"

namespace game {

// Dress-up level 4, the last level: the second friend is dressed on a stage with curtains, and
// its next button starts this level again.
class GamePlaySceneLevel4 : public DressUpLevel {
public:
    GamePlaySceneLevel4();
    static std::shared_ptr<eng::Scene> createScene();
};

}  // namespace game
