/*
 * Sets a node's position, scale, rotation, opacity or colour from the progress of an action.
 * Creation stores only the duration and the goal; the node is first read in startWithTarget, which
 * needs a non-null target and must come before update. The "to" forms then compute the value
 * afresh from start and goal, while the "by" forms add the difference since their last update to
 * whatever the node holds.
 */
#include "engine/actions/node_actions.hpp"

#include <algorithm>
#include <cmath>

#include "engine/scene/node.hpp"

namespace eng {
namespace {
// Progress isn't clamped, so an elastic ease can carry the value past its goal and back.
float lerp(float a, float b, double t) {
    return float(a + (b - a) * t);
}
uint8_t lerpByte(uint8_t a, uint8_t b, double t) {
    // Eased progress can leave the byte range: 0 to 255 at t = 1.2 gives 306, which is held at 255
    // where a plain cast would wrap to 50. The bounds are long to match the result of lround.
    return uint8_t(std::clamp(std::lround(a + (double(b) - a) * t), 0L, 255L));
}
}  // namespace

std::shared_ptr<MoveTo> MoveTo::create(double duration, Vec2 to) {
    auto a = std::make_shared<MoveTo>();
    a->setDuration(duration);
    a->to_ = to;
    return a;
}
void MoveTo::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    // Read at each start, so a repeated MoveTo begins its second round at the goal and stays
    // there.
    from_ = target->getPosition();
}
void MoveTo::update(double t) {
    if (target_) target_->setPosition(lerp(from_.x, to_.x, t), lerp(from_.y, to_.y, t));
}

std::shared_ptr<MoveBy> MoveBy::create(double duration, Vec2 delta) {
    auto a = std::make_shared<MoveBy>();
    a->setDuration(duration);
    a->delta_ = delta;
    return a;
}
void MoveBy::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    // A new start forgets the progress but not the movement, so each round of a repeat moves the
    // node by delta_ again.
    applied_ = 0;
}
void MoveBy::update(double t) {
    if (!target_) return;
    // With a delta of 100, updates at 0.25 and 0.6 add 25 and then 35. If progress goes backwards
    // the share is negative and takes movement back.
    double share = t - applied_;
    applied_ = t;
    Vec2 p = target_->getPosition();
    target_->setPosition(float(p.x + delta_.x * share), float(p.y + delta_.y * share));
}

std::shared_ptr<ScaleTo> ScaleTo::create(double duration, float sx, float sy) {
    auto a = std::make_shared<ScaleTo>();
    a->setDuration(duration);
    a->toX_ = sx;
    a->toY_ = sy;
    return a;
}
void ScaleTo::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    fromX_ = target->getScaleX();
    fromY_ = target->getScaleY();
}
void ScaleTo::update(double t) {
    if (target_) target_->setScale(lerp(fromX_, toX_, t), lerp(fromY_, toY_, t));
}

std::shared_ptr<RotateTo> RotateTo::create(double duration, float degrees) {
    auto a = std::make_shared<RotateTo>();
    a->setDuration(duration);
    a->to_ = degrees;
    return a;
}
void RotateTo::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    from_ = target->getRotation();
}
void RotateTo::update(double t) {
    // Interpolates the plain numbers, not the shorter way round: 350 to 10 turns back through 180.
    if (target_) target_->setRotation(lerp(from_, to_, t));
}

std::shared_ptr<RotateBy> RotateBy::create(double duration, float degrees) {
    auto a = std::make_shared<RotateBy>();
    a->setDuration(duration);
    a->delta_ = degrees;
    return a;
}
void RotateBy::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    applied_ = 0;
}
void RotateBy::update(double t) {
    if (!target_) return;
    double share = t - applied_;
    applied_ = t;
    // Adds to the current angle, so rotation set by other code in the meantime is kept.
    target_->setRotation(float(target_->getRotation() + delta_ * share));
}

std::shared_ptr<FadeTo> FadeTo::create(double duration, uint8_t opacity) {
    auto a = std::make_shared<FadeTo>();
    a->setDuration(duration);
    a->to_ = opacity;
    return a;
}
void FadeTo::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    from_ = target->getOpacity();
}
void FadeTo::update(double t) {
    if (target_) target_->setOpacity(lerpByte(from_, to_, t));
}

std::shared_ptr<TintTo> TintTo::create(double duration, uint8_t r, uint8_t g, uint8_t b) {
    auto a = std::make_shared<TintTo>();
    a->setDuration(duration);
    a->to_ = {r, g, b};
    return a;
}
void TintTo::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    from_ = target->getColor();
}
void TintTo::update(double t) {
    if (target_)
        target_->setColor({lerpByte(from_.r, to_.r, t), lerpByte(from_.g, to_.g, t),
                           lerpByte(from_.b, to_.b, t)});
}

}  // namespace eng
