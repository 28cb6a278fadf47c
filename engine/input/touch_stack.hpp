#pragma once

#include <unordered_map>
#include <vector>

#include "engine/base/geometry.hpp"

namespace eng {

class Node;

// What a touch meets, bottom to top, in the very order the renderer draws: the shown nodes by
// global z-order, then scene-graph order. A cover (Node::setTouchCover) stands as high as the
// topmost part of its branch that shows, not where its own node falls: a dialog whose panel is
// drawn over everything is on top wherever the dialog's layer node itself sorts. So the cover
// that hears a touch is always the one a child sees on top there.
class TouchStack {
public:
    // The running scenes, the incoming one of a transition above the outgoing one.
    static TouchStack ofRunningScenes();
    // One tree, for tests and tools.
    static TouchStack of(Node& root);

    const std::vector<Node*>& nodes() const { return nodes_; }
    // Where the node is drawn among the others (higher is later, on top); nodes() doesn't hold
    // it when it is hidden.
    bool holds(const Node* node) const { return place_.count(node) != 0; }
    size_t placeOf(const Node* node) const { return place_.at(node); }

    // The topmost shown cover that takes a touch at this world point, or null. A cover nested
    // inside another that reaches as high wins: it is the more particular of the two.
    Node* coverAt(Vec2 world) const;
    // The topmost shown screen cover drawn above the node (above its parts, when it is a cover
    // itself) and outside its branch, or null.
    Node* screenCoverAbove(const Node* node) const;

private:
    struct Cover {
        Node* node;
        size_t top;  // the place of the topmost part of its branch that shows, else its own
    };
    void add(Node& scene);
    void rankCovers();
    static bool above(const Cover& a, const Cover& b);

    std::vector<Node*> nodes_;
    std::vector<bool> shows_;
    std::unordered_map<const Node*, size_t> place_;
    std::vector<Cover> covers_;
};

}  // namespace eng
