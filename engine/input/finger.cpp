#include "engine/input/finger.hpp"

#include "engine/scene/stage.hpp"

namespace eng {

void Finger::send(TouchPhase phase, Vec2 world) {
    const Vec2 view = Stage::worldToView(world);
    if (phase == TouchPhase::Began) {
        // A new press while one is held (a lost release) ends the old one first.
        if (touch_) send(TouchPhase::Cancelled, world_);
        touch_ = std::make_unique<Touch>(0, view);
    } else if (!touch_) {
        return;
    } else {
        touch_->moveTo(view);
    }
    world_ = world;
    EventDispatcher::instance().dispatchTouch(phase, *touch_);
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) touch_.reset();
}

}  // namespace eng
