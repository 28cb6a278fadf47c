/*
 * Holds the one process-wide settings object, created with its defaults on first use.
 */
#include "app/game_settings.hpp"

namespace game {

GameSettings& GameSettings::instance() {
    static GameSettings settings;
    return settings;
}

}  // namespace game
