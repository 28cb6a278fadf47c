/*
 * Reshapes the progress of an inner action without changing its length. EaseAction passes its own
 * progress through a curve and hands the result to the inner action, along with starts and stops.
 * The ease functions pair an action with one of the curves. Elastic curves leave the range 0 to 1
 * on the way, so inner actions must cope with such values.
 */
#include "engine/actions/ease.hpp"

#include <cmath>
#include <numbers>

namespace eng {
namespace ease_curve {

// Two cubic halves that meet at 0.5: t = 0.25 gives 0.0625 and t = 0.75 gives 0.9375.
double cubicInOut(double t) {
    t *= 2;
    if (t < 1) return 0.5 * t * t * t;
    t -= 2;
    return 0.5 * (t * t * t + 2);
}

double exponentialInOut(double t) {
    // The powers only come close to the ends (about 0.0005 at 0), so both ends are returned
    // exactly.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    t *= 2;
    if (t < 1) return 0.5 * std::pow(2.0, 10 * (t - 1));
    return 0.5 * (-std::pow(2.0, -10 * (t - 1)) + 2);
}

// Four parabolas that meet at 1, the later ones dipping to 0.75, 0.9375 and 0.984375. Each
// subtraction moves t to the middle of its arc, where the dip is lowest.
double bounceOut(double t) {
    if (t < 1 / 2.75) return 7.5625 * t * t;
    if (t < 2 / 2.75) {
        t -= 1.5 / 2.75;
        return 7.5625 * t * t + 0.75;
    }
    if (t < 2.5 / 2.75) {
        t -= 2.25 / 2.75;
        return 7.5625 * t * t + 0.9375;
    }
    t -= 2.625 / 2.75;
    return 7.5625 * t * t + 0.984375;
}

double bounceIn(double t) {
    // The same curve turned round in both time and value, so the small bounces come first.
    return 1 - bounceOut(1 - t);
}

double bounceInOut(double t) {
    if (t < 0.5) return bounceIn(t * 2) * 0.5;
    return bounceOut(t * 2 - 1) * 0.5 + 0.5;
}

double elasticIn(double t, double period) {
    if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
    // A quarter period of shift puts the sine at its peak where the curve joins its end value. The
    // period is a divisor and must not be zero.
    double s = period / 4;
    t -= 1;
    return -std::pow(2.0, 10 * t) * std::sin((t - s) * 2 * std::numbers::pi / period);
}

// Overshoots and settles: with a period of 0.3, t = 0.15 gives about 1.35.
double elasticOut(double t, double period) {
    if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
    double s = period / 4;
    return std::pow(2.0, -10 * t) * std::sin((t - s) * 2 * std::numbers::pi / period) + 1;
}

double elasticInOut(double t, double period) {
    if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
    double s = period / 4;
    // Maps t to -1..1; both branches reach 0.5 at the middle.
    t = t * 2 - 1;
    double w = 2 * std::numbers::pi / period;
    if (t < 0) return -0.5 * std::pow(2.0, 10 * t) * std::sin((t - s) * w);
    return std::pow(2.0, -10 * t) * std::sin((t - s) * w) * 0.5 + 1;
}

}  // namespace ease_curve

std::shared_ptr<EaseAction> EaseAction::create(FiniteActionPtr inner,
                                               std::function<double(double)> curve) {
    auto a = std::make_shared<EaseAction>();
    // The duration must be read before inner is moved from.
    a->setDuration(inner ? inner->getDuration() : 0);
    a->inner_ = std::move(inner);
    a->curve_ = std::move(curve);
    return a;
}

void EaseAction::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    if (inner_) inner_->startWithTarget(target);
}

void EaseAction::update(double t) {
    if (!inner_) return;
    // The end skips the curve, so the inner action gets exactly 1.0 and a sequence inside can
    // finish its last steps.
    inner_->update(t >= 1.0 ? 1.0 : curve_(t));
}

void EaseAction::stop() {
    if (inner_) inner_->stop();
    FiniteTimeAction::stop();
}

namespace ease {
FiniteActionPtr cubicInOut(FiniteActionPtr inner) {
    return EaseAction::create(std::move(inner), ease_curve::cubicInOut);
}
FiniteActionPtr exponentialInOut(FiniteActionPtr inner) {
    return EaseAction::create(std::move(inner), ease_curve::exponentialInOut);
}
FiniteActionPtr bounceInOut(FiniteActionPtr inner) {
    return EaseAction::create(std::move(inner), ease_curve::bounceInOut);
}
FiniteActionPtr elasticOut(FiniteActionPtr inner, double period) {
    // The period is captured by value, as the curve is called long after this function returns.
    return EaseAction::create(std::move(inner),
                              [period](double t) { return ease_curve::elasticOut(t, period); });
}
FiniteActionPtr elasticIn(FiniteActionPtr inner, double period) {
    return EaseAction::create(std::move(inner),
                              [period](double t) { return ease_curve::elasticIn(t, period); });
}
FiniteActionPtr elasticInOut(FiniteActionPtr inner, double period) {
    return EaseAction::create(std::move(inner),
                              [period](double t) { return ease_curve::elasticInOut(t, period); });
}
}  // namespace ease

}  // namespace eng
