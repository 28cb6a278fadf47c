#pragma once

#include <functional>

#include "frame/stored_key.hpp"

namespace eng {
class Node;
}

namespace game {

// A popup or promotion screen tells the screen beneath that it has closed only through a stored
// flag, which the screen looks at this often.
inline constexpr double kStoredFlagPollSeconds = 2.0;

// Looks at the flag now and every 2 s after until it reads true, then runs done. Each look that
// finds it still false runs notYet first. The looks run on owner: stopping its actions, or
// leaving its scene, ends them.
void pollUntilStored(eng::Node& owner, StoredKey<bool> flag, std::function<void()> done,
                     std::function<void()> notYet = {});

}  // namespace game
