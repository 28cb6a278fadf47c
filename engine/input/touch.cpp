/*
 * Converts the stored view points to world points afresh on each call, caching nothing.
 */
#include "engine/input/touch.hpp"

#include "engine/director/director.hpp"

namespace eng {

Vec2 Touch::getLocation() const {
    return Director::instance().convertToGL(cur_);
}
Vec2 Touch::getPreviousLocation() const {
    return Director::instance().convertToGL(prev_);
}

}  // namespace eng
