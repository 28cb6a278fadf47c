#pragma once

#include <memory>

#include "engine/input/event_dispatcher.hpp"
#include "engine/input/touch.hpp"

namespace eng {

// One finger driven from outside (the desktop mouse, a test script): turns presses, moves and
// releases at world points into the dispatcher's touch events with one touch id.
class Finger {
public:
    void press(Vec2 world) { send(TouchPhase::Began, world); }
    void moveTo(Vec2 world) { send(TouchPhase::Moved, world); }
    void release(Vec2 world) { send(TouchPhase::Ended, world); }
    void send(TouchPhase phase, Vec2 world);
    bool isDown() const { return touch_ != nullptr; }
    Vec2 position() const { return world_; }

private:
    std::unique_ptr<Touch> touch_;
    Vec2 world_;
};

}  // namespace eng
