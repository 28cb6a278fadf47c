#pragma once

#include <memory>

namespace eng {

class Node;

// Time steps are compared with this slack, so that summed frame times (1/30 s each) land
// exactly on the boundaries the game writes (a 3.5 s chain fires on frame 105, not 106).
constexpr double kTimeEpsilon = 1e-6;

// Something that runs on a node over time. The node's action list owns it; the action only
// points back at its target while it runs.
class Action {
public:
    virtual ~Action() = default;
    virtual void startWithTarget(Node* target) {
        target_ = target;
        stopped_ = false;
    }
    // After stop() nothing the action holds runs again: pending call-backs are cancelled.
    virtual void stop() {
        target_ = nullptr;
        stopped_ = true;
    }
    virtual void step(float dt) = 0;
    virtual bool isDone() const = 0;

    bool isStopped() const { return stopped_; }
    Node* getTarget() const { return target_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Node* target_ = nullptr;
    bool stopped_ = true;
    int tag_ = -1;
};

// An action of known length whose state is a function of its progress t in [0, 1], so that
// sequences, repeats and eases can drive it.
class FiniteTimeAction : public Action {
public:
    double getDuration() const { return duration_; }
    virtual void update(double t) = 0;

    void startWithTarget(Node* target) override {
        Action::startWithTarget(target);
        elapsed_ = 0;
        done_ = false;
    }
    void step(float dt) override;
    bool isDone() const override { return done_; }

protected:
    void setDuration(double d) { duration_ = d > 0 ? d : 0; }

    double duration_ = 0;
    double elapsed_ = 0;
    bool done_ = false;
};

using ActionPtr = std::shared_ptr<Action>;
using FiniteActionPtr = std::shared_ptr<FiniteTimeAction>;

}  // namespace eng
