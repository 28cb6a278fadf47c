#pragma once

#include <array>
#include <cstdint>

#include "engine/base/geometry.hpp"

namespace eng {
class Node;
}

// What the room-cleaning level's twelve tasks are made of, as tables: the four sorting groups,
// the four rubbing tools and the two pillow tools.
namespace game::cleaning {

inline constexpr int kMaxItems = 4;
inline constexpr int kCharacterCount = 2;
inline constexpr int kButtonCount = 4;
// Frame of the buttons timeline where every button stands still in the panel.
inline constexpr int kPanelRestFrame = 50;
inline constexpr double kGlideSeconds = 0.2;
// One rubbing move fills this much of the bar; 250 fill it.
inline constexpr double kProgressStep = 0.004;
// The glue's tilt while it drips on the toy, and its pose otherwise.
inline constexpr float kGlueTilt = -30.0f;
inline constexpr float kGlueRest = 119.13f;

// ---- Sorting groups: items dragged one after another onto one place.
enum class Group : uint8_t { Shelf, Table, Basket, Vase };
inline constexpr int kGroupCount = 4;

struct GroupRow {
    const char* itemPrefix;  // + k (1-based)
    int count;
    const char* target;
    const char* highlight;  // + k, looped while item k waits
    const char* place;      // + k, played once when item k arrives
    const char* placeSound;
    std::array<int, kMaxItems> pauseFrames;
    eng::Vec2 pointer;
    bool showOnTake;
};
inline constexpr std::array<GroupRow, kGroupCount> kGroups{{
    {"item",
     4,
     "dummyShelf",
     "itemAni",
     "itemMove",
     "sounds/level1/put-in-basket.mp3",
     {20, 120, 220, 320},
     {589, 460},
     true},
    {"bItme",
     4,
     "dummyTable1",
     "bitemAni",
     "bitemMove",
     "sounds/level1/put-in-basket.mp3",
     {420, 520, 620, 720},
     {224, 455},
     true},
    {"citem",
     4,
     "basket",
     "citemAni",
     "citemMove",
     "sounds/level1/put-in-basket.mp3",
     {870, 970, 1070, 1170},
     {277, 257},
     true},
    {"vitem",
     3,
     "vase",
     "vItemAni",
     "vitemmove",
     "sounds/level1/pieces-move.mp3",
     {1980, 2080, 2180, 0},
     {263, 287},
     false},
}};

// One group's state. Indices are 0-based; only the first `count` entries are used.
struct SortingGroup {
    int count = 0;
    std::array<eng::Node*, kMaxItems> items{};
    eng::Node* target = nullptr;
    std::array<eng::Vec2, kMaxItems> homePositions{};
    std::array<int, kMaxItems> pauseFrames{};
    int selected = 0;
    std::array<bool, kMaxItems> available{};
    std::array<bool, kMaxItems> held{};
};

// ---- Rubbing tasks: a tool rubbed over something until the bar is full.
enum class Rub : uint8_t { Floor, TableDust, Spider, Glue };
inline constexpr int kRubCount = 4;

struct RubRow {
    int button;  // tool button number taken from, 0 for the glue (taken itself)
    const char* tool;
    const char* target;
    const char* particle;  // a child of the scene root, or of the tool when `particleOnTool`
    bool particleOnTool;
    int pauseFrame;  // of the buttons timeline, or of the level timeline for the glue
    eng::Vec2 pointer;
    const char* sound;
    bool fades;
    eng::Vec2 home;
    const char* highlight;
};
inline constexpr std::array<RubRow, kRubCount> kRubs{{
    {2,
     "wiper",
     "dust",
     "bubblesFloor",
     false,
     kPanelRestFrame,
     {251, 147},
     "sounds/level1/colour-rubing.mp3",
     true,
     {96, 314},
     "btnAni2"},
    {3,
     "towel",
     "dustTable",
     "bubblesTable",
     false,
     kPanelRestFrame,
     {483, 216},
     "sounds/level1/colour-rubing.mp3",
     true,
     {89, 221},
     "btnAni3"},
    {4,
     "brushSpider",
     "spider",
     "spiderParticle",
     false,
     kPanelRestFrame,
     {500, 472},
     "sounds/level1/colour-rubing.mp3",
     true,
     {91, 112},
     "btnAni4"},
    {0,
     "glue",
     "dummyToy",
     "glueDrop",
     true,
     1370,
     {354, 311},
     "sounds/level1/drop.mp3",
     false,
     {535, 103},
     "glueAni"},
}};

// ---- The pillow: cotton and then needle, each finished at its first touch of the pillow.
enum class Stuff : uint8_t { Cotton, Needle };
inline constexpr int kStuffCount = 2;

struct StuffRow {
    const char* tool;
    int pauseFrame;
    eng::Vec2 home;
    const char* highlight;
};
inline constexpr std::array<StuffRow, kStuffCount> kStuff{{
    {"cotton", 1550, {491, 139}, "cottonAni"},
    {"needle", 1650, {484, 385}, "needleAni"},
}};
inline constexpr eng::Vec2 kStuffPointer{260, 399};
inline constexpr eng::Vec2 kToyPointer{359, 295};
inline constexpr double kSewingSeconds = 5.333;

}  // namespace game::cleaning
