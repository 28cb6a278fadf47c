#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace eng {
class Scene;
}

namespace game {

inline constexpr int kLevelCount = 4;

// Where the game can go. Screens ask for a destination by name; only the composition root
// (root/scene_table.cpp) knows which scene class each one is, so the game's folders never reach
// into each other's scenes.
struct Destination {
    enum class Kind { Loading, MainMenu, LevelSelection, Level };
    Kind kind;
    int level = 0;  // 1 care, 2 cleaning, 3 and 4 dress-up; only for Kind::Level

    static Destination loading() { return {Kind::Loading}; }
    static Destination mainMenu() { return {Kind::MainMenu}; }
    static Destination levelSelection() { return {Kind::LevelSelection}; }
    static Destination playLevel(int n) { return {Kind::Level, n}; }
};

// A fresh scene of one destination.
using SceneMaker = std::shared_ptr<eng::Scene> (*)();

// What a destination's scene is made from that can be decoded before it is built.
struct SceneContent {
    std::vector<std::string> sceneFiles;  // the pictures their nodes show
    std::vector<std::string> pictures;    // the pictures the screen's code adds by name
};

// What the router builds for each destination. The frame sits beneath the screens and cannot
// name them, so the root hands it this table when the game starts.
struct SceneTable {
    SceneMaker loading = nullptr;
    SceneMaker mainMenu = nullptr;
    SceneMaker levelSelection = nullptr;
    std::array<SceneMaker, kLevelCount> levels{};  // level n at n - 1
    // What each one is made from, in the same places (prefetchFor).
    SceneContent loadingContent, mainMenuContent, levelSelectionContent;
    std::array<SceneContent, kLevelCount> levelContents{};
};

// Replaces the router's table, before the first scene is built; an empty table, as the process
// reset leaves it, lets the router build nothing.
void registerScenes(const SceneTable& table);

// A fresh scene for the destination, or null for a level that does not exist or a destination
// with nothing registered.
std::shared_ptr<eng::Scene> buildScene(Destination to);

// Starts decoding the pictures of the destination's scene, as the table lists them, while the
// running scene goes on: said as soon as the game knows where it goes next, so that the build
// finds them decoded (eng::TextureCache::prefetch says how long they are held). A destination
// with nothing listed decodes nothing; a scene file that cannot be used is an engine error.
void prefetchFor(Destination to);

// Leaves the running scene: every listener of the game goes first, then the next scene is made
// (its set-up registers its own listeners, so it must come after) and comes in through the
// half-second fade through black every scene change takes. A destination that does not exist,
// or has nothing registered, changes nothing and answers false.
bool leaveFor(Destination to);

}  // namespace game
