#pragma once

#include "engine/base/geometry.hpp"

namespace eng {

// One finger. Locations in the view have y growing downward, in design points; getLocation()
// gives the world point (y up) on the stage (stage.hpp).
class Touch {
public:
    Touch(int id, Vec2 viewPoint) : id_(id), start_(viewPoint), prev_(viewPoint), cur_(viewPoint) {}
    int getId() const { return id_; }
    Vec2 getLocationInView() const { return cur_; }
    Vec2 getPreviousLocationInView() const { return prev_; }
    Vec2 getStartLocationInView() const { return start_; }
    Vec2 getLocation() const;
    Vec2 getPreviousLocation() const;
    void moveTo(Vec2 viewPoint) {
        prev_ = cur_;
        cur_ = viewPoint;
    }

private:
    int id_;
    Vec2 start_, prev_, cur_;
};

enum class KeyCode : int {
    None = 0,
    Back = 6,
    Backspace = 7,
    Enter = 35,
};

struct Acceleration {
    double x = 0, y = 0, z = 0, timestamp = 0;
};

// Passed to handlers; a handler may stop propagation to listeners further down.
class Event {
public:
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }

private:
    bool stopped_ = false;
};

}  // namespace eng
