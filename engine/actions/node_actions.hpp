/*
 * Moves, scales, turns, fades or tints a node by handing progress to update between a start and an
 * end value. An action is made by create with its duration and goal, then startWithTarget must run
 * before the first update, since that is where it is bound to its node and its starting state is
 * set. The state lives in the action itself, so one instance serves one node at a time.
 */
#pragma once

#include "engine/base/color.hpp"
#include "engine/base/geometry.hpp"
#include "engine/scene/action.hpp"

namespace eng {

// Changes of one node property over a duration. The "to" forms read the start value when they
// start; the "by" forms add their share each update, so several can move one node at once.

class MoveTo : public FiniteTimeAction {
public:
    static std::shared_ptr<MoveTo> create(double duration, Vec2 to);
    void startWithTarget(Node* target) override;
    void update(double t) override;

private:
    Vec2 from_, to_;
};

class MoveBy : public FiniteTimeAction {
public:
    static std::shared_ptr<MoveBy> create(double duration, Vec2 delta);
    void startWithTarget(Node* target) override;
    void update(double t) override;

private:
    Vec2 delta_;
    // Fraction of delta_ already added to the node, so an update adds only the difference: going
    // from 0.25 to 0.75 moves it by half of delta_.
    double applied_ = 0;
};

class ScaleTo : public FiniteTimeAction {
public:
    static std::shared_ptr<ScaleTo> create(double duration, float s) {
        return create(duration, s, s);
    }
    static std::shared_ptr<ScaleTo> create(double duration, float sx, float sy);
    void startWithTarget(Node* target) override;
    void update(double t) override;

private:
    float fromX_ = 1, fromY_ = 1, toX_ = 1, toY_ = 1;
};

class RotateTo : public FiniteTimeAction {
public:
    static std::shared_ptr<RotateTo> create(double duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(double t) override;

private:
    float from_ = 0, to_ = 0;
};

class RotateBy : public FiniteTimeAction {
public:
    static std::shared_ptr<RotateBy> create(double duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(double t) override;

private:
    float delta_ = 0;
    double applied_ = 0;
};

class FadeTo : public FiniteTimeAction {
public:
    static std::shared_ptr<FadeTo> create(double duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(double t) override;

private:
    // from_ is replaced by the node's own opacity at the start; 255 is only a placeholder until
    // then.
    uint8_t from_ = 255, to_ = 255;
};

// Not an action itself but a maker of FadeTo. The fade begins at the node's current opacity, so a
// node already at 255 shows no change; set it to 0 first for a full fade.
struct FadeIn {
    static std::shared_ptr<FadeTo> create(double duration) { return FadeTo::create(duration, 255); }
};

struct FadeOut {
    static std::shared_ptr<FadeTo> create(double duration) { return FadeTo::create(duration, 0); }
};

class TintTo : public FiniteTimeAction {
public:
    static std::shared_ptr<TintTo> create(double duration, uint8_t r, uint8_t g, uint8_t b);
    void startWithTarget(Node* target) override;
    void update(double t) override;

private:
    Color3B from_, to_;
};

}  // namespace eng
