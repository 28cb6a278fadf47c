#pragma once

#include <array>
#include <cstdint>

#include "engine/base/geometry.hpp"
#include "frame/node_names.hpp"
#include "frame/sound_paths.hpp"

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
    NumberedName items;  // item k is items.at(k), k = 1..items.count()
    const char* target;
    const char* highlight;  // + k, looped while item k waits
    const char* place;      // + k, played once when item k arrives
    const char* placeSound;
    std::array<int, kMaxItems> pauseFrames;
    eng::Vec2 pointer;
    bool showOnTake;
    // Said when the task opens, and again with the hand while it waits (levels/task_prompt.hpp).
    sounds::SpokenLine prompt;
};
inline constexpr std::array<GroupRow, kGroupCount> kGroups{{
    {nodes::level2::kShelfItems,
     nodes::level2::kShelf,
     "itemAni",
     "itemMove",
     sounds::kPutInBasket,
     {20, 120, 220, 320},
     {589, 460},
     true,
     sounds::kShelfPrompt},
    {nodes::level2::kTableItems,
     nodes::level2::kTable,
     "bitemAni",
     "bitemMove",
     sounds::kPutInBasket,
     {420, 520, 620, 720},
     {224, 455},
     true,
     sounds::kDresserPrompt},
    {nodes::level2::kBasketItems,
     nodes::level2::kBasket,
     "citemAni",
     "citemMove",
     sounds::kPutInBasket,
     {870, 970, 1070, 1170},
     {277, 257},
     true,
     sounds::kBasketPrompt},
    {nodes::level2::kVaseItems,
     nodes::level2::kVase,
     "vItemAni",
     "vitemmove",
     sounds::kPiecesMove,
     {1980, 2080, 2180, 0},
     {263, 287},
     false,
     sounds::kVasePrompt},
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
    sounds::SpokenLine prompt;
};
inline constexpr std::array<RubRow, kRubCount> kRubs{{
    {2,
     nodes::level2::kWiper,
     nodes::level2::kFloorDust,
     nodes::level2::kFloorBubbles,
     false,
     kPanelRestFrame,
     {251, 147},
     sounds::kRubbing,
     true,
     {96, 314},
     "btnAni2",
     sounds::kFloorPrompt},
    {3,
     nodes::level2::kTowel,
     nodes::level2::kTableDust,
     nodes::level2::kTableBubbles,
     false,
     kPanelRestFrame,
     {483, 216},
     sounds::kRubbing,
     true,
     {89, 221},
     "btnAni3",
     sounds::kTableDustPrompt},
    {4,
     nodes::level2::kSpiderBrush,
     nodes::level2::kSpider,
     nodes::level2::kSpiderDust,
     false,
     kPanelRestFrame,
     {500, 472},
     sounds::kRubbing,
     true,
     {91, 112},
     "btnAni4",
     sounds::kSpiderPrompt},
    {0,
     nodes::level2::kGlue,
     nodes::level2::kToy,
     nodes::level2::kGlueDrop,
     true,
     1370,
     {354, 311},
     sounds::kDrop,
     false,
     {535, 150},
     "glueAni",
     sounds::kGluePrompt},
}};

// ---- The pillow: cotton and then needle, each finished at its first touch of the pillow.
enum class Stuff : uint8_t { Cotton, Needle };
inline constexpr int kStuffCount = 2;

struct StuffRow {
    const char* tool;
    int pauseFrame;
    eng::Vec2 home;
    const char* highlight;
    sounds::SpokenLine prompt;
};
inline constexpr std::array<StuffRow, kStuffCount> kStuff{{
    {nodes::level2::kCotton, 1550, {491, 139}, "cottonAni", sounds::kCottonPrompt},
    {nodes::level2::kNeedle, 1650, {484, 385}, "needleAni", sounds::kNeedlePrompt},
}};
// ---- The two tasks of one tap: the basket button that calls the basket in, and the mended toy.
enum class Tap : uint8_t { BasketButton, Toy };
inline constexpr int kTapCount = 2;
struct TapRow {
    sounds::SpokenLine prompt;
};
inline constexpr std::array<TapRow, kTapCount> kTaps{{
    {sounds::kDustBinPrompt},
    {sounds::kToyPrompt},
}};

inline constexpr eng::Vec2 kStuffPointer{260, 399};
inline constexpr eng::Vec2 kToyPointer{359, 295};
inline constexpr double kSewingSeconds = 5.333;

}  // namespace game::cleaning
