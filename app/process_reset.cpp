#include "app/process_reset.hpp"

#include "app/game_application.hpp"
#include "app/game_settings.hpp"
#include "app/parental_gate.hpp"
#include "completion/level_up.hpp"
#include "engine/services/services.hpp"
#include "promotion/ad_bridge.hpp"
#include "promotion/promotion.hpp"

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
}

}  // namespace game
