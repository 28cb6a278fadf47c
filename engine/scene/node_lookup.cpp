/*
 * Finds nodes by name path, trying candidates in drawing order, and computes a node's centre in
 * world space.
 */
#include "engine/scene/node_lookup.hpp"

#include <vector>

#include "engine/scene/draw_list.hpp"
#include "engine/scene/node.hpp"

namespace eng {

Node* findNodeByPath(Node* root, const std::string& nameOrPath) {
    if (!root || nameOrPath.empty()) return nullptr;
    const auto slash = nameOrPath.find('/');
    const std::string first = nameOrPath.substr(0, slash);
    // "a/b/c" leaves "b/c"; "a" and "a/" both leave nothing, so the node named "a" is itself the
    // hit.
    const std::string rest = slash == std::string::npos ? "" : nameOrPath.substr(slash + 1);
    std::vector<Node*> order;
    collectDrawOrder(*root, order);
    for (Node* n : order) {
        if (n->getName() != first) continue;
        Node* hit = rest.empty() ? n : n->getChildByPath(rest);
        // Otherwise a later node of the same name may still complete the path.
        if (hit) return hit;
    }
    return nullptr;
}

Vec2 worldCentre(const Node& node) {
    const Size size = node.getContentSize();
    const Rect world =
        node.getNodeToWorldTransform().applyToRect(Rect(0, 0, size.width, size.height));
    return {world.midX(), world.midY()};
}

}  // namespace eng
