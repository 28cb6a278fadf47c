#pragma once

#include <array>

#include "engine/base/geometry.hpp"
#include "frame/content_files.hpp"
#include "frame/node_names.hpp"
#include "frame/sound_paths.hpp"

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
    // Folder below the category's folder that holds this part's pictures: one of the worn
    // parts of frame/content_files.hpp (pictures::kMainPart for the main part's large picture).
    const char* pictures = pictures::kMainPart;
    bool hiddenAtStart = false;
};

struct Category {
    std::array<WornPart, kMaxPartsPerCategory> parts{};  // the main part first
    int partCount = 1;
    // The close-up the character zooms to while an item of this category is held.
    float zoomScale = 0;
    eng::Vec2 zoomAt;
    // Said while an item of it is still to be worn (levels/task_prompt.hpp).
    sounds::SpokenLine prompt{nullptr};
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
    sounds::SpokenLine entrySpeech{nullptr};
    std::array<eng::Vec2, kItemsPerPage> slots{};
    int dressedCharacter = 1;  // 1: "char1", 2: "char2"
    std::array<Category, kCategoryCount> categories{};
    eng::Vec2 neutralAt;
    float neutralScale = 0.49f;
    // Where a held item goes when the finger lets it go off the character.
    eng::Vec2 letGoTo;
    IdleLoop idle = IdleLoop::WaveThenRest;
    // Said once everything is worn, while the tick waits to be pressed.
    sounds::SpokenLine donePrompt{nullptr};
};

inline constexpr LevelConfig kLevel3{
    .level = 3,
    .className = "GamePlaySceneLevel3",
    .sceneFile = scene_files::kLevel3,
    .character1File = scene_files::kLevel3Character1,
    .character2File = scene_files::kLevel3Character2,
    .curtainsFile = nullptr,
    .itemFolderPrefix = pictures::kLevel3Items,
    .entrySpeech = sounds::kLevel3Start,
    .slots = {{{76, 383}, {76, 293}, {76, 203}, {76, 112}}},
    .dressedCharacter = 1,
    .categories = {{
        {.parts = {{{nodes::level3::kUpperDress, pictures::kMainPart, false},
                    {nodes::level3::kLowerDress, pictures::kLowerDressPart, false},
                    {nodes::level3::kRightSleeve, pictures::kRightSleevePart, false},
                    {nodes::level3::kLeftSleeve, pictures::kLeftSleevePart, false}}},
         .partCount = 4,
         .zoomScale = 0.56f,
         .zoomAt = {482.53f, 176.95f},
         .prompt = sounds::kDressPrompt},
        {.parts = {{{nodes::level3::kNecklace, pictures::kMainPart, false}}},
         .partCount = 1,
         .zoomScale = 0.65f,
         .zoomAt = {482.53f, 105},
         .prompt = sounds::kNecklacePrompt},
        {.parts = {{{nodes::level3::kBag, pictures::kMainPart, true}}},
         .partCount = 1,
         .zoomScale = 0.65f,
         .zoomAt = {482.53f, 105},
         .prompt = sounds::kBagPrompt},
        {.parts = {{{nodes::level3::kBracelet, pictures::kMainPart, true}}},
         .partCount = 1,
         .zoomScale = 0.65f,
         .zoomAt = {482.53f, 105},
         .prompt = sounds::kBraceletPrompt},
        {.parts = {{{nodes::level3::kRightShoe, pictures::kMainPart, false},
                    {nodes::level3::kLeftShoe, pictures::kSecondShoePart, false}}},
         .partCount = 2,
         .zoomScale = 0.56f,
         .zoomAt = {482.53f, 176.95f},
         .prompt = sounds::kShoesPrompt},
    }},
    .neutralAt = {482.53f, 176.95f},
    .neutralScale = 0.49f,
    .letGoTo = {164, 252},
    .idle = IdleLoop::WaveThenRest,
    .donePrompt = sounds::kTickPrompt,
};

inline constexpr LevelConfig kLevel4{
    .level = 4,
    .className = "GamePlaySceneLevel4",
    .sceneFile = scene_files::kLevel4,
    .character1File = scene_files::kLevel4Character1,
    .character2File = scene_files::kLevel4Character2,
    .curtainsFile = scene_files::kLevel4Curtains,
    .itemFolderPrefix = pictures::kLevel4Items,
    .entrySpeech = sounds::kLevel4Start,
    .slots = {{{76, 387.18f}, {76, 297.76f}, {76, 208.33f}, {76, 118.91f}}},
    .dressedCharacter = 2,
    .categories = {{
        {.parts = {{{nodes::level4::kUpperDress, pictures::kMainPart, false},
                    {nodes::level4::kLowerDress, pictures::kLowerDressPart, false}}},
         .partCount = 2,
         .zoomScale = 0.56f,
         .zoomAt = {505, 155},
         .prompt = sounds::kClothesPrompt},
        {.parts = {{{nodes::level4::kGlasses, pictures::kMainPart, true}}},
         .partCount = 1,
         .zoomScale = 0.64f,
         .zoomAt = {505, 105},
         .prompt = sounds::kGlassesPrompt},
        {.parts = {{{nodes::level4::kHairBand, pictures::kMainPart, true}}},
         .partCount = 1,
         .zoomScale = 0.64f,
         .zoomAt = {505, 105},
         .prompt = sounds::kHairBandPrompt},
        {.parts = {{{nodes::level4::kTie, pictures::kMainPart, true}}},
         .partCount = 1,
         .zoomScale = 0.64f,
         .zoomAt = {505, 105},
         .prompt = sounds::kTiePrompt},
        {.parts = {{{nodes::level4::kRightShoe, pictures::kMainPart, false},
                    {nodes::level4::kLeftShoe, pictures::kSecondShoePart, false}}},
         .partCount = 2,
         .zoomScale = 0.56f,
         .zoomAt = {505, 155},
         .prompt = sounds::kShoesPrompt},
    }},
    .neutralAt = {505, 155},
    .neutralScale = 0.49f,
    .letGoTo = {147, 256},
    .idle = IdleLoop::WaveBounceThenRest,
    .donePrompt = sounds::kTickPrompt,
};

}  // namespace game::dressup
