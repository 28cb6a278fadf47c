#pragma once

#include <string>

#include "engine/base/geometry.hpp"

namespace eng {

class Node;

// The first node under root (root included) named like the first step of "a/b/c", in drawing
// order, from which the remaining steps lead down by child names. Null when none does.
Node* findNodeByPath(Node* root, const std::string& nameOrPath);
// The centre of the node's content rectangle, in world space.
Vec2 worldCentre(const Node& node);

}  // namespace eng
