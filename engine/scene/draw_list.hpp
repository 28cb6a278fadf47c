#pragma once

#include <vector>

#include "engine/base/color.hpp"
#include "engine/base/geometry.hpp"
#include "engine/scene/texture.hpp"

namespace eng {

class Node;

// One textured (or plain coloured, when texture is null) rectangle ready to draw.
struct DrawQuad {
    TexturePtr texture;
    Rect source;  // in texture pixels, y down from the picture's top
    Rect local;   // destination in the node's own space
    AffineTransform toWorld;
    Color4B color;  // tint and opacity
    float globalZ = 0;
    const Node* node = nullptr;
    bool additive = false;
};

// What one frame shows, in drawing order once sorted. Nodes append while the tree is walked in
// scene-graph order; sort() then orders by global z-order, keeping scene-graph order for ties.
class DrawList {
public:
    void add(DrawQuad quad) { quads_.push_back(std::move(quad)); }
    void sort();
    const std::vector<DrawQuad>& quads() const { return quads_; }
    void clear() { quads_.clear(); }

private:
    std::vector<DrawQuad> quads_;
};

// Walks a tree in drawing order (children below zero, the node, the other children), skipping
// hidden branches, and lets each node add what it shows. Branches whose displayed opacity is zero
// add nothing; the caller may pass a view rectangle to drop quads that fall outside it.
void collectDrawList(Node& root, DrawList& list);

// The nodes in the order they are drawn (global z-order, then scene-graph order), for input
// priority: the last one is on top. It is the order of the sorted draw list: every quad takes
// its node's global z-order.
void collectDrawOrder(Node& root, std::vector<Node*>& out);
// The same, telling which nodes show: they draw something, their branch is shown and their
// displayed opacity is above zero.
struct OrderedNode {
    Node* node = nullptr;
    bool shows = false;
};
void collectDrawOrder(Node& root, std::vector<OrderedNode>& out);

// A plain coloured rectangle over the node's whole content area (colour layers, panels).
void addPlainQuad(DrawList& list, const Node& node, const AffineTransform& toWorld, uint8_t opacity,
                  Color3B color);

}  // namespace eng
