/*
 * Turns a level number into a new scene by calling the static createScene of that level's class,
 * so callers need not know the classes; they do have to handle null for numbers outside 1 to 4.
 */
#include "levels/level_scenes.hpp"

#include "levels/care/game_play_scene_level1.hpp"
#include "levels/cleaning/game_play_scene_cleaning.hpp"
#include "levels/dressup/game_play_scene_level3.hpp"
#include "levels/dressup/game_play_scene_level4.hpp"

namespace game {

std::shared_ptr<eng::Scene> createLevelScene(int n) {
    switch (n) {
        case 1:
            return GamePlaySceneLevel1::createScene();
        case 2:
            return GamePlaySceneCleaning::createScene();
        case 3:
            return GamePlaySceneLevel3::createScene();
        case 4:
            return GamePlaySceneLevel4::createScene();
        default:
            return nullptr;
    }
}

}  // namespace game
