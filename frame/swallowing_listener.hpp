#pragma once

#include <functional>
#include <memory>

#include "engine/input/event_listener.hpp"

namespace eng {
class Node;
}

namespace game {

// The one-by-one touch listener every covering layer and screen of the game hears its touches
// through: heard in the order of the node's place in the scene, and a touch that began claims is
// swallowed, so that nothing beneath hears any of it. Moves and ends are the caller's to add.
std::shared_ptr<eng::EventListenerTouchOneByOne> addSwallowingListener(
    eng::Node* node, std::function<bool(eng::Touch*, eng::Event*)> began);

}  // namespace game
