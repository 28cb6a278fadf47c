#include "engine/input/touch.hpp"

#include "engine/director/director.hpp"

namespace eng {

Vec2 Touch::getLocation() const {
    return Director::instance().convertToWorld(cur_);
}
Vec2 Touch::getPreviousLocation() const {
    return Director::instance().convertToWorld(prev_);
}

}  // namespace eng
