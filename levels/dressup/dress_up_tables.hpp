#pragma once

#include <array>

#include "engine/base/geometry.hpp"

namespace game::dressup {

inline constexpr int kCategoryCount = 5;
inline constexpr int kPagesPerCategory = 3;
inline constexpr int kItemsPerPage = 4;
inline constexpr int kItemsPerCategory = kPagesPerCategory * kItemsPerPage;
// The picture table has room for this many pages and slots; only the ones above are filled.
inline constexpr int kPageRoom = 10;
inline constexpr int kSlotRoom = 10;
inline constexpr int kMaxPartsPerCategory = 4;

// One sprite of the dressed character's skeleton that shows what is worn.
struct WornPart {
    const char* path = nullptr;  // child look-ups from the dressed character, "/"-separated
    // Folder below the category's folder that holds this part's pictures: "" for the main
    // part's large picture, "lowerDress/", "rightSleve/", "leftSleve/" or "shoes2/".
    const char* pictures = "";
    bool hiddenAtStart = false;
};

struct Category {
    std::array<WornPart, kMaxPartsPerCategory> parts{};  // the main part first
    int partCount = 1;
    // The close-up the character zooms to while an item of this category is held.
    float zoomScale = 0;
    eng::Vec2 zoomAt;
};

enum class IdleLoop {
    // The second friend waves, then rests.
    WaveThenRest,
    // The second friend waves, then bounces, then rests.
    WaveBounceThenRest,
};

// Everything that tells one dress-up level from the other; the code is shared.
struct LevelConfig {
    int level = 0;
    const char* className = nullptr;
    const char* sceneFile = nullptr;
    const char* character1File = nullptr;
    const char* character2File = nullptr;
    const char* curtainsFile = nullptr;  // null: no curtains on this stage
    const char* itemFolderPrefix = nullptr;
    const char* entrySpeech = nullptr;
    std::array<eng::Vec2, kItemsPerPage> slots{};
    int dressedCharacter = 1;  // 1: "char1", 2: "char2"
    std::array<Category, kCategoryCount> categories{};
    eng::Vec2 neutralAt;
    float neutralScale = 0.49f;
    // Where a held item goes when the finger lets it go off the character.
    eng::Vec2 letGoTo;
    IdleLoop idle = IdleLoop::WaveThenRest;
};

inline constexpr LevelConfig kLevel3{
    .level = 3,
    .className = "GamePlaySceneLevel3",
    .sceneFile = "Level3.csb",
    .character1File = "level3_Char1.csb",
    .character2File = "level3_Char2.csb",
    .curtainsFile = nullptr,
    .itemFolderPrefix = "level3/item_",
    .entrySpeech = "sounds/level3/speaking/start.mp3",
    .slots = {{{76, 383}, {76, 293}, {76, 203}, {76, 112}}},
    .dressedCharacter = 1,
    .categories = {{
        {.parts = {{{"mainBone1/centreBone/upperDressBone/upperDress", "", false},
                    {"mainBone1/centreBone/lowerDressBone/lowerDress", "lowerDress/", false},
                    {"mainBone1/centreBone/rightArmmBone/rightSleve", "rightSleve/", false},
                    {"mainBone1/centreBone/leftArmBone/leftSleve", "leftSleve/", false}}},
         .partCount = 4,
         .zoomScale = 0.56f,
         .zoomAt = {482.53f, 176.95f}},
        {.parts = {{{"mainBone1/centreBone/necklaceBone/neckLace", "", false}}},
         .partCount = 1,
         .zoomScale = 0.65f,
         .zoomAt = {482.53f, 105}},
        {.parts = {{{"mainBone1/centreBone/rightArmmBone/rightArmBone1/bagBone/bag", "", true}}},
         .partCount = 1,
         .zoomScale = 0.65f,
         .zoomAt = {482.53f, 105}},
        {.parts = {{{"mainBone1/centreBone/rightArmmBone/rightArmBone1/rightHandBone/braclet", "",
                     true}}},
         .partCount = 1,
         .zoomScale = 0.65f,
         .zoomAt = {482.53f, 105}},
        {.parts = {{{"mainBone1/centreBone/rightLegBone/rightLegBone1/rightShoes", "", false},
                    {"mainBone1/centreBone/leftlegBone/leftLegBone1/leftShoes", "shoes2/", false}}},
         .partCount = 2,
         .zoomScale = 0.56f,
         .zoomAt = {482.53f, 176.95f}},
    }},
    .neutralAt = {482.53f, 176.95f},
    .neutralScale = 0.49f,
    .letGoTo = {164, 252},
    .idle = IdleLoop::WaveThenRest,
};

inline constexpr LevelConfig kLevel4{
    .level = 4,
    .className = "GamePlaySceneLevel4",
    .sceneFile = "Level4.csb",
    .character1File = "level4_Char1.csb",
    .character2File = "level4_Char2.csb",
    .curtainsFile = "level4_curtains.csb",
    .itemFolderPrefix = "level4/item_",
    .entrySpeech = "sounds/level4/speaking/start.mp3",
    .slots = {{{76, 387.18f}, {76, 297.76f}, {76, 208.33f}, {76, 118.91f}}},
    .dressedCharacter = 2,
    .categories = {{
        // This skeleton spells its bone "upperdressBone".
        {.parts = {{{"mainBone1/centreBone/upperdressBone/upperDress", "", false},
                    {"mainBone1/centreBone/lowerDressBone/lowerDress", "lowerDress/", false}}},
         .partCount = 2,
         .zoomScale = 0.56f,
         .zoomAt = {505, 155}},
        {.parts = {{{"mainBone1/centreBone/faceBone/glassesBone/glasses", "", true}}},
         .partCount = 1,
         .zoomScale = 0.64f,
         .zoomAt = {505, 105}},
        {.parts = {{{"mainBone1/centreBone/faceBone/hairBone/hairBand", "", true}}},
         .partCount = 1,
         .zoomScale = 0.64f,
         .zoomAt = {505, 105}},
        {.parts = {{{"mainBone1/centreBone/upperdressBone/tie", "", true}}},
         .partCount = 1,
         .zoomScale = 0.64f,
         .zoomAt = {505, 105}},
        {.parts = {{{"mainBone1/centreBone/rightLegBone/shoes", "", true},
                    {"mainBone1/centreBone/leftLegBone/shoes", "shoes2/", false}}},
         .partCount = 2,
         .zoomScale = 0.56f,
         .zoomAt = {505, 155}},
    }},
    .neutralAt = {505, 155},
    .neutralScale = 0.49f,
    .letGoTo = {147, 256},
    .idle = IdleLoop::WaveBounceThenRest,
};

}  // namespace game::dressup
