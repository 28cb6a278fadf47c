#pragma once

#include <functional>

#include "engine/base/geometry.hpp"
#include "engine/scene/action.hpp"

namespace eng {

// Runs its effect once, the first time it is updated after a start.
class InstantAction : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override {
        FiniteTimeAction::startWithTarget(target);
        fired_ = false;
    }
    void update(double) override {
        if (fired_ || !target_) return;
        fired_ = true;
        run();
    }

protected:
    virtual void run() = 0;

private:
    bool fired_ = false;
};

class CallFunc : public InstantAction {
public:
    static std::shared_ptr<CallFunc> create(std::function<void()> fn);

protected:
    void run() override;

private:
    std::function<void()> fn_;
};

// Shorthand for the timed scripts scenes write: Sequence::create({delay(1.5), call(...)}).
inline FiniteActionPtr call(std::function<void()> fn) {
    return CallFunc::create(std::move(fn));
}

class Show : public InstantAction {
public:
    static std::shared_ptr<Show> create() { return std::make_shared<Show>(); }

protected:
    void run() override;
};

class Hide : public InstantAction {
public:
    static std::shared_ptr<Hide> create() { return std::make_shared<Hide>(); }

protected:
    void run() override;
};

class Place : public InstantAction {
public:
    static std::shared_ptr<Place> create(Vec2 p);

protected:
    void run() override;

private:
    Vec2 pos_;
};

// Removes the target from its parent (with clean-up) at its turn.
class RemoveSelf : public InstantAction {
public:
    static std::shared_ptr<RemoveSelf> create() { return std::make_shared<RemoveSelf>(); }

protected:
    void run() override;
};

}  // namespace eng
