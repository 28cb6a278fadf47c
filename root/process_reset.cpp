#include "root/process_reset.hpp"

#include "completion/level_up.hpp"
#include "engine/services/services.hpp"
#include "frame/game_settings.hpp"
#include "frame/parental_gate.hpp"
#include "frame/scene_router.hpp"
#include "frame/spoken_lines.hpp"
#include "promotion/ad_bridge.hpp"
#include "promotion/promotion.hpp"
#include "root/game_application.hpp"

namespace game {

void resetProcess() {
    nativeStop();
    // The engine goes first: once its transfers are cancelled and its scenes have left, nothing
    // can call into the objects deleted below.
    eng::resetServices();
    GameSettings::instance() = GameSettings();
    resetParentalGate();
    Promotion::resetInstance();
    Root::resetInstance();
    LevelUp::resetCreatedLevels();
    spoken_lines::reset();
    registerScenes({});
}

}  // namespace game
