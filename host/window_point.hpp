#pragma once

#include "engine/base/geometry.hpp"

namespace host {

// A window pixel (from the top left; outside the window while a held button drags beyond it) to
// the design point the game hears and a recording writes down: through the exact-fit stretch of
// the surface, held within the design screen, as a finger on the phone's screen always is.
eng::Vec2 windowPointToDesign(int x, int y);

}  // namespace host
