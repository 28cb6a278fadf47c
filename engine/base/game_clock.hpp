#pragma once

namespace eng {

// Game time in seconds: the sum of every frame's delta since the director started. Frozen while
// the frame loop is stopped. In headless runs it is virtual and exact.
class GameClock {
public:
    static double now() { return time_; }
    static void advance(double dt) { time_ += dt; }
    static void reset() { time_ = 0; }

private:
    static inline double time_ = 0;
};

}  // namespace eng
