/*
 * Keeps the scene tree: ownership and order of children, transforms, the enter and exit hooks, and
 * the actions run on each node. Children are held by shared pointer and point back with a raw one,
 * which is reset when they are detached or the parent dies. Sorting is lazy: changes mark the list
 * dirty and getChildren() puts it in order. Hooks and actions may change the tree or the action
 * list while it is being walked, so those walks go over copies and check each entry again before
 * using it.
 */
#include "engine/scene/node.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/scene/action.hpp"

namespace eng {
namespace {
// Numbers only rise, so siblings with equal z-order never tie, and a node added again goes behind
// its equals.
uint64_t nextArrival() {
    static uint64_t counter = 0;
    return ++counter;
}
Node::CleanupWatcher cleanupWatcher = nullptr;
}  // namespace

NodePtr Node::create() {
    return make<Node>();
}

Node::Node() = default;

Node::~Node() {
    // Actions and children may be held elsewhere and outlive this node, so neither may be left
    // pointing at it.
    for (auto& a : actions_) a->stop();
    for (auto& c : children_) c->setParent(nullptr);
}

void Node::setPosition(Vec2 p) {
    position_ = p;
}
void Node::setAnchorPoint(Vec2 anchor) {
    anchor_ = anchor;
}
void Node::setContentSize(Size size) {
    contentSize_ = size;
}
void Node::setScale(float s) {
    scaleX_ = scaleY_ = s;
}
void Node::setScale(float sx, float sy) {
    scaleX_ = sx;
    scaleY_ = sy;
}
void Node::setScaleX(float sx) {
    scaleX_ = sx;
}
void Node::setScaleY(float sy) {
    scaleY_ = sy;
}
void Node::setRotation(float degrees) {
    rotation_ = degrees;
}

bool Node::isShown() const {
    for (const Node* n = this; n; n = n->parent_) {
        if (!n->visible_) return false;
    }
    return true;
}

bool Node::isInBranchOf(const Node* root) const {
    for (const Node* n = this; n; n = n->parent_) {
        if (n == root) return true;
    }
    return false;
}

void Node::setBranchGlobalZOrder(float z) {
    globalZ_ = z;
    for (const auto& child : getChildren()) child->setBranchGlobalZOrder(z);
}

uint8_t Node::getDisplayedOpacity() const {
    int value = opacity_;
    // Each level rounds down: 200 under two ancestors at 128 gives 100, then 50.
    for (const Node* n = parent_; n; n = n->parent_) value = value * n->opacity_ / 255;
    return uint8_t(value);
}

Color3B Node::getDisplayedColor() const {
    int r = color_.r, g = color_.g, b = color_.b;
    for (const Node* n = parent_; n; n = n->parent_) {
        r = r * n->color_.r / 255;
        g = g * n->color_.g / 255;
        b = b * n->color_.b / 255;
    }
    return {uint8_t(r), uint8_t(g), uint8_t(b)};
}

void Node::setLocalZOrder(int z) {
    localZ_ = z;
    if (parent_) parent_->childrenDirty_ = true;
}

void Node::addChild(const NodePtr& child) {
    addChild(child, child ? child->localZ_ : 0);
}

void Node::addChild(const NodePtr& child, int localZ) {
    if (!child || child.get() == this) return;
    // A move between parents runs the exit hooks but no cleanup, so the child's actions survive
    // it.
    if (child->parent_) child->removeFromParent(false);
    child->localZ_ = localZ;
    child->arrival_ = nextArrival();
    child->setParent(this);
    children_.push_back(child);
    childrenDirty_ = true;
    // A child joining a running parent catches up on the hooks it missed. If the parent's
    // transition is still going on, the second hook reaches the child later, through the parent's
    // own call.
    if (running_) {
        child->onEnter();
        if (transitionFinished_) child->onEnterTransitionDidFinish();
    }
}

void Node::addChild(const NodePtr& child, int localZ, const std::string& name) {
    if (child) child->setName(name);
    addChild(child, localZ);
}

void Node::addChild(const NodePtr& child, int localZ, int tag) {
    if (child) child->setTag(tag);
    addChild(child, localZ);
}

void Node::sortChildren() const {
    if (!childrenDirty_) return;
    // With z-order and arrival of (0, 5), (0, 3) and (-1, 9), the result is (-1, 9), (0, 3), (0,
    // 5).
    std::stable_sort(children_.begin(), children_.end(), [](const NodePtr& a, const NodePtr& b) {
        if (a->localZ_ != b->localZ_) return a->localZ_ < b->localZ_;
        return a->arrival_ < b->arrival_;
    });
    childrenDirty_ = false;
}

const std::vector<NodePtr>& Node::getChildren() const {
    sortChildren();
    return children_;
}

Node* Node::getChildByName(const std::string& name) const {
    for (const auto& c : getChildren()) {
        if (c->name_ == name) return c.get();
    }
    return nullptr;
}

Node* Node::getChildByTag(int tag) const {
    for (const auto& c : getChildren()) {
        if (c->tag_ == tag) return c.get();
    }
    return nullptr;
}

Node* Node::getChildByPath(const std::string& path) const {
    const Node* node = this;
    size_t start = 0;
    while (node && start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string step =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        // Empty steps are skipped, so "a//b" and "a/b/" lead where "a/b" does, and an empty path
        // gives this node.
        if (!step.empty()) node = node->getChildByName(step);
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return const_cast<Node*>(node);
}

Node* Node::findDescendant(const std::string& name) {
    if (name_ == name) return this;
    for (const auto& c : getChildren()) {
        if (Node* found = c->findDescendant(name)) return found;
    }
    return nullptr;
}

void Node::detachChild(size_t index, bool cleanupChild) {
    NodePtr child = children_[index];  // keeps it alive through its exit hooks
    // The hooks and cleanup run while the child is still in the list and knows its parent; the
    // link is cut last.
    if (running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanupChild) child->cleanup();
    // The hooks may have changed the list: find the child again.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) children_.erase(it);
    child->setParent(nullptr);
}

void Node::removeChild(Node* child, bool cleanupChild) {
    for (size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].get() == child) {
            detachChild(i, cleanupChild);
            return;
        }
    }
}

void Node::removeChildByName(const std::string& name, bool cleanupChild) {
    if (Node* c = getChildByName(name)) removeChild(c, cleanupChild);
}

void Node::removeFromParent(bool cleanupSelf) {
    if (parent_) parent_->removeChild(this, cleanupSelf);
}

void Node::removeAllChildren(bool cleanupChildren) {
    while (!children_.empty()) detachChild(children_.size() - 1, cleanupChildren);
}

AffineTransform Node::getNodeToParentTransform() const {
    // Rotation is given clockwise, while the matrix turns counter-clockwise, hence the minus sign.
    float rad = -rotation_ * std::numbers::pi_v<float> / 180.0f;
    float cs = std::cos(rad), sn = std::sin(rad);
    float ax = anchor_.x * contentSize_.width, ay = anchor_.y * contentSize_.height;
    // translate(position) * rotate * scale * translate(-anchor)
    AffineTransform t;
    t.a = cs * scaleX_;
    t.b = sn * scaleX_;
    t.c = -sn * scaleY_;
    t.d = cs * scaleY_;
    // The offset makes the anchor point land on the position. With size 100 x 50, anchor (0.5,
    // 0.5), scale 2, no rotation and position (10, 20), ax is 50 and ay is 25, so tx = 10 - 100 =
    // -90 and ty = 20 - 50 = -30; local (50, 25) then maps to (10, 20).
    t.tx = position_.x - (t.a * ax + t.c * ay);
    t.ty = position_.y - (t.b * ax + t.d * ay);
    return t;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Each ancestor multiplies from the left, so the node's own transform applies first and the
    // root's last.
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform() * t;
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const {
    return getNodeToWorldTransform().inverse();
}

Vec2 Node::convertToNodeSpace(Vec2 world) const {
    return getWorldToNodeTransform().apply(world);
}

Vec2 Node::convertToWorldSpace(Vec2 local) const {
    return getNodeToWorldTransform().apply(local);
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().applyToRect(
        Rect(0, 0, contentSize_.width, contentSize_.height));
}

void Node::onEnter() {
    // Set before the walk, so that a child added by a hook enters through addChild; it is not in
    // the copy and so does not enter twice.
    running_ = true;
    // Hooks may add or remove children: walk a copy.
    auto kids = getChildren();
    for (auto& c : kids) {
        // An earlier sibling's hook may have removed this child; the copy keeps it alive, but it
        // must not enter.
        if (c->parent_ == this) c->onEnter();
    }
}

void Node::onEnterTransitionDidFinish() {
    transitionFinished_ = true;
    auto kids = getChildren();
    for (auto& c : kids) {
        // The running check leaves out a child that has not entered.
        if (c->parent_ == this && c->running_) c->onEnterTransitionDidFinish();
    }
}

void Node::onExitTransitionDidStart() {
    auto kids = getChildren();
    for (auto& c : kids) {
        if (c->parent_ == this) c->onExitTransitionDidStart();
    }
}

void Node::onExit() {
    // Cleared before the children are told, so that a node added here by one of their exit hooks
    // is not entered.
    running_ = false;
    transitionFinished_ = false;
    auto kids = getChildren();
    for (auto& c : kids) {
        if (c->parent_ == this) c->onExit();
    }
}

void Node::setCleanupWatcher(CleanupWatcher watcher) {
    cleanupWatcher = watcher;
}

void Node::cleanup() {
    stopAllActions();
    if (cleanupWatcher) cleanupWatcher(*this);
    auto kids = children_;
    for (auto& c : kids) c->cleanup();
}

Action* Node::runAction(const std::shared_ptr<Action>& action) {
    if (!action) return nullptr;
    // Listed before it starts, so the action can already be found or stopped by tag while it is
    // starting. The returned pointer does not own it: unless the caller holds a shared pointer
    // too, it is good only while the action stays listed.
    actions_.push_back(action);
    action->startWithTarget(this);
    return action.get();
}

void Node::stopAllActions() {
    // The list is emptied before any action is told to stop, so an action added in the course of
    // stopping goes into the fresh list and is kept.
    auto stopped = std::move(actions_);
    actions_.clear();
    for (auto& a : stopped) a->stop();
}

void Node::stopAction(Action* action) {
    auto it = std::find_if(actions_.begin(), actions_.end(),
                           [action](const auto& a) { return a.get() == action; });
    if (it == actions_.end()) return;
    // The list may hold the last reference, so this copy keeps the action alive for the stop()
    // after the erase.
    auto keep = *it;
    actions_.erase(it);
    keep->stop();
}

void Node::stopActionByTag(int tag) {
    if (Action* a = getActionByTag(tag)) stopAction(a);
}

void Node::finishActionByTag(int tag) {
    auto it = std::find_if(actions_.begin(), actions_.end(),
                           [tag](const auto& a) { return a->getTag() == tag; });
    if (it == actions_.end()) return;
    // The steps run now may stop or remove anything, this action included: it is kept alive
    // until they are through.
    auto keep = *it;
    // Progress 1.0 is the end of a finite action; any other kind fails the cast and is just
    // stopped below.
    if (auto* finite = dynamic_cast<FiniteTimeAction*>(keep.get()); finite && !finite->isStopped())
        finite->update(1.0);
    stopAction(keep.get());
}

Action* Node::getActionByTag(int tag) const {
    for (const auto& a : actions_) {
        if (a->getTag() == tag) return a.get();
    }
    return nullptr;
}

size_t Node::getNumberOfRunningActions() const {
    return actions_.size();
}

void Node::stepActions(float dt) {
    // Call-backs may stop, add or remove anything: step a snapshot, skip what was stopped.
    auto snapshot = actions_;
    for (auto& a : snapshot) {
        if (a->isStopped()) continue;
        a->step(dt);
        // The step itself may have stopped the action, so that is checked again before asking
        // whether it is done.
        if (!a->isStopped() && a->isDone()) stopAction(a.get());
    }
}

}  // namespace eng
