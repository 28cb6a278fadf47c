#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "engine/scene/action.hpp"

namespace eng {

class DelayTime : public FiniteTimeAction {
public:
    static std::shared_ptr<DelayTime> create(double seconds);
    void update(double) override {}
};

// Shorthand for the timed scripts scenes write: Sequence::create({delay(1.5), call(...)}).
inline FiniteActionPtr delay(double seconds) {
    return DelayTime::create(seconds);
}

// Steps run one after another. Time left over when a step ends goes to the next one, and steps
// of zero length run in the same frame as the step before them.
class Sequence : public FiniteTimeAction {
public:
    static std::shared_ptr<Sequence> create(std::initializer_list<FiniteActionPtr> steps);
    static std::shared_ptr<Sequence> create(std::vector<FiniteActionPtr> steps);
    void startWithTarget(Node* target) override;
    void update(double t) override;
    void stop() override;

private:
    std::vector<FiniteActionPtr> steps_;
    std::vector<double> starts_;
    size_t current_ = 0;
    bool currentStarted_ = false;
};

// Every action at once; done when the longest is.
class Spawn : public FiniteTimeAction {
public:
    static std::shared_ptr<Spawn> create(std::initializer_list<FiniteActionPtr> actions);
    void startWithTarget(Node* target) override;
    void update(double t) override;
    void stop() override;

private:
    std::vector<FiniteActionPtr> actions_;
    std::vector<bool> finished_;
};

// The count is unsigned: callers that pass -1 get 4294967295 rounds, in effect endless.
class Repeat : public FiniteTimeAction {
public:
    static std::shared_ptr<Repeat> create(FiniteActionPtr inner, uint32_t times);
    void startWithTarget(Node* target) override;
    void update(double t) override;
    void stop() override;
    uint32_t times() const { return times_; }

private:
    FiniteActionPtr inner_;
    uint32_t times_ = 1;
    uint64_t completed_ = 0;
};

class RepeatForever : public Action {
public:
    static std::shared_ptr<RepeatForever> create(FiniteActionPtr inner);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    void stop() override;

private:
    FiniteActionPtr inner_;
    double innerElapsed_ = 0;
};

}  // namespace eng
