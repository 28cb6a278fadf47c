#pragma once

#include <string>

namespace game {

// Content names that differ only in a number, as the content spells them: prefix, n, suffix for
// n = first..last ("char1" to "char5", "sounds/expressions/0.mp3" to "sounds/expressions/8.mp3").
// The range is what the content holds, so the vocabulary test can look for every one of them.
struct NumberedName {
    const char* prefix;
    int first;
    int last;
    const char* suffix = "";

    constexpr int count() const { return last - first + 1; }
    std::string at(int n) const { return prefix + std::to_string(n) + suffix; }
    // The one a random number picks.
    std::string pick(int random) const { return at(first + random % count()); }
};

}  // namespace game
