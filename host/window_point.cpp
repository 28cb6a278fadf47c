#include "host/window_point.hpp"

#include <algorithm>

#include "frame/screen_layout.hpp"
#include "root/game_session.hpp"

namespace host {

eng::Vec2 windowPointToDesign(int x, int y) {
    // Stretched from a tiny window, a pixel just beyond it lands hundreds of screens away, which
    // no script may say; the edge of the screen is where the finger stops.
    const eng::Vec2 world = game::GameSession::pixelToWorld(float(x), float(y));
    return {std::clamp(world.x, 0.0f, game::kDesignSize.width),
            std::clamp(world.y, 0.0f, game::kDesignSize.height)};
}

}  // namespace host
