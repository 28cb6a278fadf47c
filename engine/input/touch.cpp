/*
 * Works out a touch's world points on demand from its stored view points.
 */
#include "engine/input/touch.hpp"

#include "engine/scene/stage.hpp"

namespace eng {

Vec2 Touch::getLocation() const {
    return Stage::viewToWorld(cur_);
}
Vec2 Touch::getPreviousLocation() const {
    return Stage::viewToWorld(prev_);
}

}  // namespace eng
