/*
 * Turns summed frame times into clamped progress for update(), finishing on exactly 1.
 */
#include "engine/scene/action.hpp"

#include <algorithm>

namespace eng {

void FiniteTimeAction::step(float dt) {
    if (done_ || stopped_) return;
    elapsed_ += dt;
    double t = duration_ <= 0 ? 1.0 : elapsed_ / duration_;
    if (elapsed_ + kTimeEpsilon >= duration_) t = 1.0;
    t = std::clamp(t, 0.0, 1.0);
    // Set before update(), so isDone() is already true during the final call.
    if (t >= 1.0) done_ = true;
    update(t);
}

}  // namespace eng
