#include "engine/actions/instant_actions.hpp"

#include "engine/scene/node.hpp"

namespace eng {

std::shared_ptr<CallFunc> CallFunc::create(std::function<void()> fn) {
    auto a = std::make_shared<CallFunc>();
    a->fn_ = std::move(fn);
    return a;
}

void CallFunc::run() {
    if (fn_) fn_();
}

void Show::run() {
    target_->setVisible(true);
}
void Hide::run() {
    target_->setVisible(false);
}

std::shared_ptr<Place> Place::create(Vec2 p) {
    auto a = std::make_shared<Place>();
    a->pos_ = p;
    return a;
}

void Place::run() {
    target_->setPosition(pos_);
}

void RemoveSelf::run() {
    // The node's action list owns us: keep the node alive until its removal has finished.
    NodePtr keep = target_->shared();
    keep->removeFromParent(true);
}

}  // namespace eng
