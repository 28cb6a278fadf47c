#pragma once

#include <memory>

#include "levels/dressup/dress_up_level.hpp"

namespace game {

// Dress-up level 3: the first friend is dressed in dresses, necklaces, bags, bracelets and
// shoes while the second one looks on.
class GamePlaySceneLevel3 : public DressUpLevel {
public:
    GamePlaySceneLevel3();
    static std::shared_ptr<eng::Scene> createScene();
};

}  // namespace game
