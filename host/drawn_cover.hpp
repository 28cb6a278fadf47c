#pragma once

#include "engine/base/geometry.hpp"

namespace eng {
class Node;
}

namespace host {

// The cover (Node::setTouchCover) a child sees on top at a world point, read from what the
// renderer is handed: the frame's draw list, sorted, walked from its top quad down to the first
// one that belongs to a shown cover taking the point (the innermost, when covers nest). Null when
// no cover draws anything there. It shares nothing with the dispatcher's own reckoning, so the
// two agreeing is a check of the dispatcher.
const eng::Node* drawnCoverAt(eng::Vec2 world);

}  // namespace host
