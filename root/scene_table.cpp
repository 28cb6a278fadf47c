#include "root/scene_table.hpp"

#include "levels/care/game_play_scene_level1.hpp"
#include "levels/cleaning/game_play_scene_cleaning.hpp"
#include "levels/dressup/game_play_scene_level3.hpp"
#include "levels/dressup/game_play_scene_level4.hpp"
#include "scenes/game_play_scence_selection.hpp"
#include "scenes/main_menu.hpp"
#include "scenes/splash.hpp"

namespace game {

SceneTable gameScenes() {
    SceneTable scenes;
    scenes.loading = &Splash::createScene;
    scenes.mainMenu = &MainMenu::createScene;
    scenes.levelSelection = &GamePlayScenceSelection::createScene;
    scenes.levels = {&GamePlaySceneLevel1::createScene, &GamePlaySceneCleaning::createScene,
                     &GamePlaySceneLevel3::createScene, &GamePlaySceneLevel4::createScene};
    return scenes;
}

}  // namespace game
