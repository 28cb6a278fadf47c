#pragma once

#include <memory>

namespace eng {
class Scene;
}

namespace game {

inline constexpr int kLevelCount = 4;

// Where the game can go. Screens ask for a destination by name; only the router knows which
// scene class each one is, so the game's folders never reach into each other's scenes.
struct Destination {
    enum class Kind { Loading, MainMenu, LevelSelection, Level };
    Kind kind;
    int level = 0;  // 1 care, 2 cleaning, 3 and 4 dress-up; only for Kind::Level

    static Destination loading() { return {Kind::Loading}; }
    static Destination mainMenu() { return {Kind::MainMenu}; }
    static Destination levelSelection() { return {Kind::LevelSelection}; }
    static Destination playLevel(int n) { return {Kind::Level, n}; }
};

// A fresh scene for the destination, or null for a level that does not exist.
std::shared_ptr<eng::Scene> buildScene(Destination to);

// Leaves the running scene: every listener of the game goes first, then the next scene is made
// (its set-up registers its own listeners, so it must come after) and comes in through the
// half-second fade through black every scene change takes. A destination that does not exist
// changes nothing and answers false.
bool leaveFor(Destination to);

}  // namespace game
