#include "frame/game_settings.hpp"

namespace game {

GameSettings& GameSettings::instance() {
    static GameSettings* settings = new GameSettings;  // never destroyed: see services.hpp
    return *settings;
}

}  // namespace game
