#pragma once

#include <functional>

#include "engine/scene/action.hpp"

namespace eng {

// Ease curves: progress in, eased progress out; each maps 0 to 0 and 1 to 1.
namespace ease_curve {
double cubicInOut(double t);
double exponentialInOut(double t);
double bounceOut(double t);
double bounceIn(double t);
double bounceInOut(double t);
double elasticIn(double t, double period);
double elasticOut(double t, double period);
double elasticInOut(double t, double period);
}  // namespace ease_curve

// Drives the inner action with eased progress. The inner action may be a sequence.
class EaseAction : public FiniteTimeAction {
public:
    static std::shared_ptr<EaseAction> create(FiniteActionPtr inner,
                                              std::function<double(double)> curve);
    void startWithTarget(Node* target) override;
    void update(double t) override;
    void stop() override;

private:
    FiniteActionPtr inner_;
    std::function<double(double)> curve_;
};

namespace ease {
FiniteActionPtr cubicInOut(FiniteActionPtr inner);
FiniteActionPtr exponentialInOut(FiniteActionPtr inner);
FiniteActionPtr bounceInOut(FiniteActionPtr inner);
FiniteActionPtr elasticOut(FiniteActionPtr inner, double period = 0.3);
FiniteActionPtr elasticIn(FiniteActionPtr inner, double period = 0.3);
FiniteActionPtr elasticInOut(FiniteActionPtr inner, double period = 0.3);
}  // namespace ease

}  // namespace eng
