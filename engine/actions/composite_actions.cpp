/*
 * Builds larger actions out of smaller ones and passes progress down to them. The finite kinds
 * turn their own progress back into seconds, work out which children are due, and give those a
 * progress of their own. A child is started, updated up to 1.0 and then stopped, in that order.
 * Since a child's update may run a call-back that stops the whole action, the loops look at
 * stopped_ again before touching any more state.
 */
#include "engine/actions/composite_actions.hpp"

#include <algorithm>

namespace eng {

std::shared_ptr<DelayTime> DelayTime::create(double seconds) {
    auto a = std::make_shared<DelayTime>();
    // A negative wait counts as zero, so it can't pull later steps of a sequence forward.
    a->duration_ = std::max(0.0, seconds);
    return a;
}

std::shared_ptr<Sequence> Sequence::create(std::initializer_list<FiniteActionPtr> steps) {
    return create(std::vector<FiniteActionPtr>(steps));
}

std::shared_ptr<Sequence> Sequence::create(std::vector<FiniteActionPtr> steps) {
    auto a = std::make_shared<Sequence>();
    double t = 0;
    for (auto& s : steps) {
        // Null entries are dropped and take no time. starts_ and steps_ grow together, so one
        // index fits both.
        if (!s) continue;
        a->starts_.push_back(t);
        // The duration has to be read before the pointer is moved away on the next line.
        t += s->getDuration();
        a->steps_.push_back(std::move(s));
    }
    a->duration_ = t;
    return a;
}

void Sequence::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::update(double t) {
    double time = t * duration_;
    while (current_ < steps_.size() && !stopped_) {
        FiniteTimeAction& step = *steps_[current_];
        if (!currentStarted_) {
            step.startWithTarget(target_);
            currentStarted_ = true;
        }
        double end = starts_[current_] + step.getDuration();
        // At t = 1 the remaining steps are finished whatever rounding did to the time; the epsilon
        // does the same for the ends in between.
        if (t >= 1.0 || time + kTimeEpsilon >= end) {
            step.update(1.0);
            if (stopped_) return;  // a call-back stopped us
            step.stop();
            ++current_;
            currentStarted_ = false;
            continue;
        }
        double d = step.getDuration();
        // The clamp holds the step at its start when eased progress falls back before it.
        step.update(std::clamp((time - starts_[current_]) / d, 0.0, 1.0));
        return;
    }
}

void Sequence::stop() {
    // Only the current step can be running: earlier ones were stopped as they ended, later ones
    // haven't started.
    if (current_ < steps_.size() && currentStarted_) steps_[current_]->stop();
    FiniteTimeAction::stop();
}

std::shared_ptr<Spawn> Spawn::create(std::initializer_list<FiniteActionPtr> actions) {
    auto a = std::make_shared<Spawn>();
    for (const auto& x : actions) {
        if (!x) continue;
        a->duration_ = std::max(a->duration_, x->getDuration());
        a->actions_.push_back(x);
    }
    return a;
}

void Spawn::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    finished_.assign(actions_.size(), false);
    for (auto& a : actions_) a->startWithTarget(target);
}

// With actions of 1 s and 3 s, t = 0.5 is 1.5 s: the first gets 1.0 and is stopped, the second
// gets 0.5. finished_ keeps an action from being updated or stopped again after its end.
void Spawn::update(double t) {
    double time = t * duration_;
    for (size_t i = 0; i < actions_.size() && !stopped_; ++i) {
        if (finished_[i]) continue;
        double d = actions_[i]->getDuration();
        // Testing d first avoids a division by zero for instant actions.
        double local = (d <= 0 || t >= 1.0 || time + kTimeEpsilon >= d) ? 1.0 : time / d;
        actions_[i]->update(local);
        if (stopped_) return;
        if (local >= 1.0) {
            finished_[i] = true;
            actions_[i]->stop();
        }
    }
}

void Spawn::stop() {
    for (size_t i = 0; i < actions_.size(); ++i) {
        // finished_ is empty until the first start, so the size test skips actions that were never
        // started.
        if (i < finished_.size() && !finished_[i]) actions_[i]->stop();
    }
    FiniteTimeAction::stop();
}

std::shared_ptr<Repeat> Repeat::create(FiniteActionPtr inner, uint32_t times) {
    auto a = std::make_shared<Repeat>();
    a->inner_ = std::move(inner);
    a->times_ = times;
    a->duration_ = a->inner_ ? a->inner_->getDuration() * double(times) : 0;
    return a;
}

void Repeat::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    completed_ = 0;
    if (inner_ && times_ > 0) inner_->startWithTarget(target);
}

// Catches up on several rounds in one update if needed. With 3 rounds of 2 s, t = 0.75 is 4.5 s:
// two rounds are finished and the third gets (4.5 - 4) / 2 = 0.25.
void Repeat::update(double t) {
    if (!inner_) return;
    double innerD = inner_->getDuration();
    double time = t * duration_;
    while (completed_ < times_ && !stopped_) {
        // A round of zero length runs once per update, so that an endless count cannot hang.
        bool roundOver =
            innerD <= 0 || t >= 1.0 || time + kTimeEpsilon >= double(completed_ + 1) * innerD;
        if (!roundOver) {
            inner_->update(std::clamp((time - double(completed_) * innerD) / innerD, 0.0, 1.0));
            return;
        }
        inner_->update(1.0);
        if (stopped_) return;
        inner_->stop();
        ++completed_;
        if (completed_ < times_) inner_->startWithTarget(target_);
        if (innerD <= 0 && t < 1.0) return;
    }
}

void Repeat::stop() {
    // After the last round the inner action is already stopped and not started again, so it must
    // not be stopped twice.
    if (inner_ && completed_ < times_) inner_->stop();
    FiniteTimeAction::stop();
}

std::shared_ptr<RepeatForever> RepeatForever::create(FiniteActionPtr inner) {
    auto a = std::make_shared<RepeatForever>();
    a->inner_ = std::move(inner);
    return a;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    innerElapsed_ = 0;
    if (inner_) inner_->startWithTarget(target);
}

// Works on seconds, as there is no total length to take a share of. If a 1 s round has reached
// 1.25 s, it is finished and restarted, and the new round is updated to 0.25.
void RepeatForever::step(float dt) {
    if (!inner_ || stopped_) return;
    double innerD = inner_->getDuration();
    innerElapsed_ += dt;
    while (!stopped_) {
        if (innerD <= 0 || innerElapsed_ + kTimeEpsilon >= innerD) {
            inner_->update(1.0);
            if (stopped_) return;
            inner_->stop();
            inner_->startWithTarget(target_);
            if (innerD <= 0) {
                innerElapsed_ = 0;
                return;
            }
            // The epsilon can end a round slightly early, which would leave a tiny negative time
            // without the max.
            innerElapsed_ = std::max(0.0, innerElapsed_ - innerD);
            continue;
        }
        inner_->update(innerElapsed_ / innerD);
        return;
    }
}

void RepeatForever::stop() {
    if (inner_) inner_->stop();
    Action::stop();
}

}  // namespace eng
