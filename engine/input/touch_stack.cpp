#include "engine/input/touch_stack.hpp"

#include "engine/scene/draw_list.hpp"
#include "engine/scene/node.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/stage.hpp"

namespace eng {

namespace {
bool takes(const Node& cover, Vec2 world) {
    if (cover.getTouchCover() == Node::TouchCover::Screen) return true;
    const Vec2 local = cover.convertToNodeSpace(world);
    const Size size = cover.getContentSize();
    return Rect(0, 0, size.width, size.height).containsPoint(local);
}
}  // namespace

TouchStack TouchStack::ofRunningScenes() {
    TouchStack stack;
    for (Scene* scene : Stage::runningScenes()) stack.add(*scene);
    stack.rankCovers();
    return stack;
}

TouchStack TouchStack::of(Node& root) {
    TouchStack stack;
    stack.add(root);
    stack.rankCovers();
    return stack;
}

void TouchStack::add(Node& scene) {
    std::vector<OrderedNode> order;
    collectDrawOrder(scene, order);
    for (const OrderedNode& n : order) {
        place_[n.node] = nodes_.size();
        nodes_.push_back(n.node);
        shows_.push_back(n.shows);
    }
}

void TouchStack::rankCovers() {
    std::unordered_map<const Node*, size_t> coverIndex;
    for (size_t i = 0; i < nodes_.size(); ++i) {
        if (nodes_[i]->getTouchCover() == Node::TouchCover::None) continue;
        coverIndex[nodes_[i]] = covers_.size();
        covers_.push_back({nodes_[i], i});
    }
    if (covers_.empty()) return;
    // Walking up from each part that shows, bottom to top, leaves every cover with its highest.
    // A layer node that draws nothing itself stands where its parts are, not where it sorts.
    std::vector<bool> showsAny(covers_.size(), false);
    for (size_t i = 0; i < nodes_.size(); ++i) {
        if (!shows_[i]) continue;
        for (const Node* n = nodes_[i]; n; n = n->getParent()) {
            auto it = coverIndex.find(n);
            if (it == coverIndex.end()) continue;
            Cover& c = covers_[it->second];
            if (!showsAny[it->second] || c.top < i) c.top = i;
            showsAny[it->second] = true;
        }
    }
}

bool TouchStack::above(const Cover& a, const Cover& b) {
    if (a.top != b.top) return a.top > b.top;
    // Equal tops: one holds the other's topmost part, and the inner one is the particular.
    if (a.node->isInBranchOf(b.node)) return true;
    if (b.node->isInBranchOf(a.node)) return false;
    return a.top > b.top;
}

Node* TouchStack::coverAt(Vec2 world) const {
    const Cover* best = nullptr;
    for (const Cover& c : covers_) {
        if (!takes(*c.node, world)) continue;
        if (!best || above(c, *best)) best = &c;
    }
    return best ? best->node : nullptr;
}

Node* TouchStack::screenCoverAbove(const Node* node) const {
    // A cover is as high as its parts; anything else as high as its own place.
    auto it = place_.find(node);
    size_t from = it == place_.end() ? 0 : it->second;
    for (const Cover& c : covers_)
        if (c.node == node) from = c.top;
    const Cover* best = nullptr;
    for (const Cover& c : covers_) {
        if (c.node->getTouchCover() != Node::TouchCover::Screen || node->isInBranchOf(c.node) ||
            c.top <= from)
            continue;
        if (!best || above(c, *best)) best = &c;
    }
    return best ? best->node : nullptr;
}

}  // namespace eng
