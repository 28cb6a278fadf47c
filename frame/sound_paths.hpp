#pragma once

#include <array>

#include "frame/numbered_name.hpp"

// Every sound the game plays, by the name it asks the audio engine for. A name is looked up
// through the content search path (frame/content_files.hpp), so "bg.mp3" is sounds/bg.mp3; the
// names are the content's own, spelling included ("colour-rubing"), and the state report and
// the tests see them as written here. tests/frame/vocabulary_test.cpp holds them to the manifests.
namespace game::sounds {

// ---- The front screens

inline constexpr const char* kMusic = "bg.mp3";
// The main menu greets on entry; the title says it again when tapped, by its short name.
inline constexpr const char* kWelcome = "sounds/welcome.mp3";
inline constexpr const char* kWelcomeAgain = "welcome.mp3";
// Every button and every thing taken up.
inline constexpr const char* kPress = "sounds/selection.mp3";
inline constexpr const char* kSelectionStart = "sounds/start.mp3";

// ---- Every level

inline constexpr const char* kTaskDone = "sounds/completion.mp3";
inline constexpr const char* kLevelDone = "sounds/star-particles-2.mp3";
// One cheer of these, at random, after a task.
inline constexpr NumberedName kCheers{"sounds/expressions/", 0, 8, ".mp3"};
inline constexpr const char* kShutter = "sounds/camera.mp3";
// The level-complete panel: the reward drops in, then the praise.
inline constexpr const char* kRewardDrop = "sounds/when-sparkles-drop.mp3";
inline constexpr const char* kCongratulation = "sounds/congratulation.mp3";

// ---- The care level, whose folder the cleaning level shares

inline constexpr const char* kCareStart = "sounds/level1/speaking/start.mp3";
inline constexpr const char* kShampooPrompt = "sounds/level1/speaking/shampoo.mp3";
inline constexpr const char* kDrop = "sounds/level1/drop.mp3";
inline constexpr const char* kShower = "sounds/level1/shower.mp3";
inline constexpr const char* kTowel = "sounds/level1/towel.mp3";
inline constexpr const char* kTeethBrush = "sounds/level1/teeth-brush.mp3";
inline constexpr const char* kCombing = "sounds/level1/combing.mp3";
inline constexpr const char* kScissor = "sounds/level1/scissor.mp3";
inline constexpr const char* kSteamer = "sounds/level1/steamer.mp3";
inline constexpr const char* kSpray = "sounds/level1/spray.mp3";
inline constexpr const char* kRubbing = "sounds/level1/colour-rubing.mp3";
inline constexpr const char* kEat1 = "sounds/level1/eat1.mp3";
inline constexpr const char* kEat2 = "sounds/level1/eat2.mp3";
inline constexpr const char* kDrink = "sounds/level1/drink.mp3";

// ---- The cleaning level

inline constexpr const char* kCleaningStart = "sounds/level2/speaking/start.mp3";
inline constexpr const char* kDustBinPrompt = "sounds/level1/speaking/dustBin.mp3";
inline constexpr const char* kPutInBasket = "sounds/level1/put-in-basket.mp3";
inline constexpr const char* kPiecesMove = "sounds/level1/pieces-move.mp3";
inline constexpr const char* kNeedle = "sounds/level1/needle-sound.mp3";

// ---- The dress-up levels

inline constexpr const char* kLevel3Start = "sounds/level3/speaking/start.mp3";
inline constexpr const char* kLevel4Start = "sounds/level4/speaking/start.mp3";
// One of these, at random, once an item is taken.
inline constexpr NumberedName kDressUpPraise{"sounds/DressUp/speaking/", 1, 5, ".mp3"};

// Every name above, once.
inline constexpr const char* kEverySound[] = {
    kMusic,         kWelcome,       kWelcomeAgain, kPress,          kSelectionStart, kTaskDone,
    kLevelDone,     kShutter,       kRewardDrop,   kCongratulation, kCareStart,      kShampooPrompt,
    kDrop,          kShower,        kTowel,        kTeethBrush,     kCombing,        kScissor,
    kSteamer,       kSpray,         kRubbing,      kEat1,           kEat2,           kDrink,
    kCleaningStart, kDustBinPrompt, kPutInBasket,  kPiecesMove,     kNeedle,         kLevel3Start,
    kLevel4Start,
};
inline constexpr NumberedName kEveryNumberedSound[] = {kCheers, kDressUpPraise};
// Sounds the content makes that the game does not play (yet): none today. A sound a studio adds
// before the code plays it goes here, or the vocabulary test asks who plays it.
inline constexpr std::array<const char*, 0> kNotPlayed{};

}  // namespace game::sounds
