/*
 * Builds the table that pairs each destination with the function that creates its scene and with
 * the scene files and pictures that go with it. No scene is created here: the table holds function
 * pointers and names. Level selection and the levels share one helper that adds the promotion's
 * files to their own, and the levels also share one set of corner pictures.
 */
#include "root/scene_table.hpp"

#include "frame/content_files.hpp"
#include "levels/care/game_play_scene_level1.hpp"
#include "levels/cleaning/game_play_scene_cleaning.hpp"
#include "levels/dressup/game_play_scene_level3.hpp"
#include "levels/dressup/game_play_scene_level4.hpp"
#include "scenes/game_play_scence_selection.hpp"
#include "scenes/main_menu.hpp"
#include "scenes/splash.hpp"

namespace game {

namespace {

std::vector<std::string> butterfly() {
    std::vector<std::string> frames;
    // Both ends of the range count, so the list gets last - first + 1 names.
    for (int n = pictures::kButterfly.first; n <= pictures::kButterfly.last; ++n)
        frames.push_back(pictures::kButterfly.at(n));
    return frames;
}

// Level selection and the levels open under the interstitial's loading screen, with the big
// banner and the exit dialog of their promotion.
SceneContent underPromotion(const char* sceneFile, std::vector<std::string> pictures) {
    // The list came in by value, so the overlays join this function's own copy and a caller's
    // named list stays as it was.
    for (const char* overlay :
         {pictures::kAdLoadingBackdrop, pictures::kAdLoadingStrip, pictures::kAdLoadingBar})
        pictures.emplace_back(overlay);
    return {{sceneFile, scene_files::kBigBanner, scene_files::kExitDialog}, std::move(pictures)};
}

SceneContent level(const char* sceneFile) {
    return underPromotion(sceneFile, {pictures::kMoreGames, pictures::kHome, pictures::kNext,
                                      pictures::kCamera, pictures::kSoundOn});
}

}  // namespace

SceneTable gameScenes() {
    SceneTable scenes;
    scenes.loading = &Splash::createScene;
    scenes.mainMenu = &MainMenu::createScene;
    scenes.levelSelection = &GamePlayScenceSelection::createScene;
    // Keep this order in step with levelContents below: the second entry is the cleaning scene in
    // both, and reordering only one list would pair a level with another's files.
    scenes.levels = {&GamePlaySceneLevel1::createScene, &GamePlaySceneCleaning::createScene,
                     &GamePlaySceneLevel3::createScene, &GamePlaySceneLevel4::createScene};

    scenes.loadingContent = {{scene_files::kLoading}, {}};
    std::vector<std::string> menu = butterfly();
    for (const char* p : {pictures::kCookieNotice, pictures::kCookieOk, pictures::kSoundOn})
        menu.emplace_back(p);
    scenes.mainMenuContent = {{scene_files::kMainMenu, scene_files::kRatePopup}, menu};
    std::vector<std::string> selection = butterfly();
    for (const char* p : {pictures::kMoreGames, pictures::kHome}) selection.emplace_back(p);
    scenes.levelSelectionContent = underPromotion(scene_files::kSelection, selection);
    scenes.levelContents = {level(scene_files::kCare), level(scene_files::kCleaning),
                            level(scene_files::kLevel3), level(scene_files::kLevel4)};
    return scenes;
}

}  // namespace game
