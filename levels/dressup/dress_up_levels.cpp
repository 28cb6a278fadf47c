// The two dress-up levels: one shared level, built from each level's table.
#include "levels/dressup/game_play_scene_level3.hpp"
#include "levels/dressup/game_play_scene_level4.hpp"

namespace game {

GamePlaySceneLevel3::GamePlaySceneLevel3() : DressUpLevel(dressup::kLevel3) {}

std::shared_ptr<eng::Scene> GamePlaySceneLevel3::createScene() {
    return createPlainScene<GamePlaySceneLevel3>();
}

GamePlaySceneLevel4::GamePlaySceneLevel4() : DressUpLevel(dressup::kLevel4) {}

std::shared_ptr<eng::Scene> GamePlaySceneLevel4::createScene() {
    return createPlainScene<GamePlaySceneLevel4>();
}

}  // namespace game
