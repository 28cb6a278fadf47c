/*
 * Flattens a node tree into drawing order. One recursive walk carries the transform, opacity and
 * tint from parent to child and serves two results: quads appended to a list, or nodes recorded
 * with whether they would draw. The walk itself follows scene-graph order; global z-order comes in
 * through a stable sort afterwards. collectDrawOrder sorts before it returns, while
 * collectDrawList leaves that to a later call of sort().
 */
#include "engine/scene/draw_list.hpp"

#include <algorithm>

#include "engine/scene/node.hpp"

namespace eng {

void DrawList::sort() {
    std::stable_sort(quads_.begin(), quads_.end(),
                     [](const DrawQuad& a, const DrawQuad& b) { return a.globalZ < b.globalZ; });
}

namespace {

struct Visit {
    DrawList* list = nullptr;
    std::vector<std::pair<float, OrderedNode>>* order = nullptr;
    DrawList probe;  // what a node of the order would draw, to tell whether it shows
};

bool shows(Node& node, const AffineTransform& toWorld, int opacity, Color3B color, Visit& v) {
    if (opacity <= 0) return false;
    // The probe is shared by the whole walk, so it is emptied first; quads left from the node
    // before would make this one count as showing.
    v.probe.clear();
    node.draw(v.probe, toWorld, uint8_t(opacity), color);
    return !v.probe.quads().empty();
}

void visit(Node& node, const AffineTransform& parentToWorld, int parentOpacity, Color3B parentColor,
           Visit& v) {
    if (!node.isVisible()) return;
    AffineTransform toWorld = parentToWorld * node.getNodeToParentTransform();
    // Integer division rounds down: 128 under a parent at 128 gives 16384 / 255 = 64.
    int opacity = node.getOpacity() * parentOpacity / 255;
    Color3B own = node.getColor();
    Color3B color{uint8_t(own.r * parentColor.r / 255), uint8_t(own.g * parentColor.g / 255),
                  uint8_t(own.b * parentColor.b / 255)};
    const auto& children = node.getChildren();
    size_t i = 0;
    // Children come sorted by local z-order, so this stops at the first one at zero or above, and
    // the last loop goes on from the same index.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
        visit(*children[i], toWorld, opacity, color, v);
    }
    if (v.order)
        v.order->push_back(
            {node.getGlobalZOrder(), {&node, shows(node, toWorld, opacity, color, v)}});
    if (v.list && opacity > 0) node.draw(*v.list, toWorld, uint8_t(opacity), color);
    for (; i < children.size(); ++i) visit(*children[i], toWorld, opacity, color, v);
}

}  // namespace

void collectDrawList(Node& root, DrawList& list) {
    Visit v;
    v.list = &list;
    // The walk multiplies in the root's own values, so it starts from what the parent shows.
    AffineTransform parent = root.getParent() ? root.getParent()->getNodeToWorldTransform()
                                              : AffineTransform::identity();
    visit(root, parent, root.getParent() ? root.getParent()->getDisplayedOpacity() : 255,
          root.getParent() ? root.getParent()->getDisplayedColor() : Color3B::white(), v);
}

void collectDrawOrder(Node& root, std::vector<OrderedNode>& out) {
    std::vector<std::pair<float, OrderedNode>> order;
    Visit v;
    v.order = &order;
    visit(root, AffineTransform::identity(), 255, Color3B::white(), v);
    std::stable_sort(order.begin(), order.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [z, n] : order) out.push_back(n);
}

void collectDrawOrder(Node& root, std::vector<Node*>& out) {
    std::vector<OrderedNode> order;
    collectDrawOrder(root, order);
    for (const OrderedNode& n : order) out.push_back(n.node);
}

void addPlainQuad(DrawList& list, const Node& node, const AffineTransform& toWorld, uint8_t opacity,
                  Color3B color) {
    DrawQuad q;
    const Size size = node.getContentSize();
    q.local = Rect(0, 0, size.width, size.height);
    q.toWorld = toWorld;
    q.color = {color.r, color.g, color.b, opacity};
    q.globalZ = node.getGlobalZOrder();
    q.node = &node;
    list.add(std::move(q));
}

}  // namespace eng
