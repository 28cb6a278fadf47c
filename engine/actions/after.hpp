#pragma once

#include <functional>

#include "engine/actions/composite_actions.hpp"
#include "engine/actions/instant_actions.hpp"
#include "engine/scene/node.hpp"

namespace eng {

// Runs fn once, seconds from now, as one of the node's actions: stopping the node's actions or
// leaving the scene cancels it. The action is returned, running, so that it can be tagged.
inline Action* after(Node& node, double seconds, std::function<void()> fn) {
    return node.runAction(Sequence::create({delay(seconds), call(std::move(fn))}));
}

}  // namespace eng
