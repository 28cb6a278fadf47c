// The one place that knows the concrete scene of every destination.
#include "app/scene_router.hpp"

#include "app/scene_frame.hpp"
#include "engine/base/log.hpp"
#include "levels/care/game_play_scene_level1.hpp"
#include "levels/cleaning/game_play_scene_cleaning.hpp"
#include "levels/dressup/game_play_scene_level3.hpp"
#include "levels/dressup/game_play_scene_level4.hpp"
#include "scenes/game_play_scence_selection.hpp"
#include "scenes/main_menu.hpp"
#include "scenes/splash.hpp"

namespace game {

namespace {

std::shared_ptr<eng::Scene> buildLevel(int n) {
    switch (n) {
        case 1:
            return GamePlaySceneLevel1::createScene();
        case 2:
            return GamePlaySceneCleaning::createScene();
        case 3:
            return GamePlaySceneLevel3::createScene();
        case 4:
            return GamePlaySceneLevel4::createScene();
        // Keep these cases in step with kLevelCount: a number the count admits but no case names
        // would pass leaveFor and give a null scene.
        default:
            return nullptr;
    }
}
}  // namespace

std::shared_ptr<eng::Scene> buildScene(Destination to) {
    switch (to.kind) {
        case Destination::Kind::Loading:
            return Splash::createScene();
        case Destination::Kind::MainMenu:
            return MainMenu::createScene();
        case Destination::Kind::LevelSelection:
            return GamePlayScenceSelection::createScene();
        case Destination::Kind::Level:
            return buildLevel(to.level);
    }
    // Reached by a kind that has no case above, such as one newly added to the enum.
    return nullptr;
}

bool leaveFor(Destination to) {
    // Level 4 passes and 0 or 5 stops here, before leaveTo is called; other kinds skip the range
    // test, their level being unused.
    if (to.kind == Destination::Kind::Level && (to.level < 1 || to.level > kLevelCount)) {
        eng::Log::printf(eng::LogPriority::Debug, "router", "no level %d", to.level);
        return false;
    }
    // The lambda holds its own copy of the destination, so it stays valid even if run after this
    // function returns.
    SceneFrame::leaveTo([to] { return buildScene(to); });
    return true;
}

}  // namespace game
