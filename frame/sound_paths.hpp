#pragma once

#include <array>

#include "frame/numbered_name.hpp"

// Every sound the game plays, by the name it asks the audio engine for. A name is looked up
// through the content search path (frame/content_files.hpp), so "bg.mp3" is sounds/bg.mp3; the
// names are the content's own, spelling included ("colour-rubing"), and the state report and
// the tests see them as written here. tests/frame/vocabulary_test.cpp holds them to the manifests.
namespace game::sounds {

// A spoken line: a "speech" entry of the sounds' manifest. The game says one only through
// Music::speak, which gives it its turn (no line cuts or overlaps another) and lowers the music
// while it is said; it is no string, so it cannot be played as a plain effect by mistake.
struct SpokenLine {
    const char* path;
};
// Spoken lines that differ only in a number, one of them picked each time.
struct SpokenLines {
    NumberedName names;
};

// ---- The front screens

inline constexpr const char* kMusic = "bg.mp3";
// The main menu greets on entry; the title says it again when tapped, by its short name.
inline constexpr SpokenLine kWelcome{"sounds/welcome.mp3"};
inline constexpr SpokenLine kWelcomeAgain{"welcome.mp3"};
// Every button and every thing taken up.
inline constexpr const char* kPress = "sounds/selection.mp3";
inline constexpr const char* kSelectionStart = "sounds/start.mp3";

// ---- Every level

inline constexpr const char* kTaskDone = "sounds/completion.mp3";
inline constexpr const char* kLevelDone = "sounds/star-particles-2.mp3";
// One cheer of these, at random, after a task.
inline constexpr SpokenLines kCheers{{"sounds/expressions/", 0, 8, ".mp3"}};
inline constexpr const char* kShutter = "sounds/camera.mp3";
// The level-complete panel: the reward drops in, then the praise.
inline constexpr const char* kRewardDrop = "sounds/when-sparkles-drop.mp3";
inline constexpr SpokenLine kCongratulation{"sounds/congratulation.mp3"};

// ---- The care level, whose folder the cleaning level shares

inline constexpr SpokenLine kCareStart{"sounds/level1/speaking/start.mp3"};
inline constexpr SpokenLine kShampooPrompt{"sounds/level1/speaking/shampoo.mp3"};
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

// What the care level's tasks ask for, one a tool and one a food (levels/care/care_tables.hpp).
inline constexpr SpokenLine kShowerPrompt{"sounds/level1/speaking/shower.mp3"};
inline constexpr SpokenLine kTowelPrompt{"sounds/level1/speaking/towel.mp3"};
inline constexpr SpokenLine kToothbrushPrompt{"sounds/level1/speaking/toothbrush.mp3"};
inline constexpr SpokenLine kCombPrompt{"sounds/level1/speaking/comb.mp3"};
inline constexpr SpokenLine kScissorsPrompt{"sounds/level1/speaking/scissors.mp3"};
inline constexpr SpokenLine kDryerPrompt{"sounds/level1/speaking/dryer.mp3"};
inline constexpr SpokenLine kSprayPrompt{"sounds/level1/speaking/spray.mp3"};
inline constexpr SpokenLine kEarBrushPrompt{"sounds/level1/speaking/earBrush.mp3"};
inline constexpr SpokenLine kApplePrompt{"sounds/level1/speaking/apple.mp3"};
inline constexpr SpokenLine kBananaPrompt{"sounds/level1/speaking/banana.mp3"};
inline constexpr SpokenLine kCupcakePrompt{"sounds/level1/speaking/cupcake.mp3"};
inline constexpr SpokenLine kCarrotPrompt{"sounds/level1/speaking/carrot.mp3"};
inline constexpr SpokenLine kDonutPrompt{"sounds/level1/speaking/donut.mp3"};
inline constexpr SpokenLine kMilkPrompt{"sounds/level1/speaking/milk.mp3"};

// ---- The cleaning level

inline constexpr SpokenLine kCleaningStart{"sounds/level2/speaking/start.mp3"};
inline constexpr SpokenLine kDustBinPrompt{"sounds/level1/speaking/dustBin.mp3"};
inline constexpr const char* kPutInBasket = "sounds/level1/put-in-basket.mp3";
inline constexpr const char* kPiecesMove = "sounds/level1/pieces-move.mp3";
inline constexpr const char* kNeedle = "sounds/level1/needle-sound.mp3";

// What the cleaning level's tasks ask for (levels/cleaning/cleaning_tables.hpp).
inline constexpr SpokenLine kShelfPrompt{"sounds/level2/speaking/shelf.mp3"};
inline constexpr SpokenLine kDresserPrompt{"sounds/level2/speaking/dresser.mp3"};
inline constexpr SpokenLine kBasketPrompt{"sounds/level2/speaking/basket.mp3"};
inline constexpr SpokenLine kFloorPrompt{"sounds/level2/speaking/floor.mp3"};
inline constexpr SpokenLine kTableDustPrompt{"sounds/level2/speaking/table.mp3"};
inline constexpr SpokenLine kSpiderPrompt{"sounds/level2/speaking/spider.mp3"};
inline constexpr SpokenLine kGluePrompt{"sounds/level2/speaking/glue.mp3"};
inline constexpr SpokenLine kToyPrompt{"sounds/level2/speaking/toy.mp3"};
inline constexpr SpokenLine kCottonPrompt{"sounds/level2/speaking/cotton.mp3"};
inline constexpr SpokenLine kNeedlePrompt{"sounds/level2/speaking/needle.mp3"};
inline constexpr SpokenLine kVasePrompt{"sounds/level2/speaking/vase.mp3"};

// ---- The dress-up levels

inline constexpr SpokenLine kLevel3Start{"sounds/level3/speaking/start.mp3"};
inline constexpr SpokenLine kLevel4Start{"sounds/level4/speaking/start.mp3"};
// One of these, at random, once an item is taken.
inline constexpr SpokenLines kDressUpPraise{{"sounds/DressUp/speaking/", 1, 5, ".mp3"}};
// What each category asks for (levels/dressup/dress_up_tables.hpp), and the tick at the end.
inline constexpr SpokenLine kDressPrompt{"sounds/DressUp/prompts/dress.mp3"};
inline constexpr SpokenLine kNecklacePrompt{"sounds/DressUp/prompts/necklace.mp3"};
inline constexpr SpokenLine kBagPrompt{"sounds/DressUp/prompts/bag.mp3"};
inline constexpr SpokenLine kBraceletPrompt{"sounds/DressUp/prompts/bracelet.mp3"};
inline constexpr SpokenLine kShoesPrompt{"sounds/DressUp/prompts/shoes.mp3"};
inline constexpr SpokenLine kClothesPrompt{"sounds/DressUp/prompts/clothes.mp3"};
inline constexpr SpokenLine kGlassesPrompt{"sounds/DressUp/prompts/glasses.mp3"};
inline constexpr SpokenLine kHairBandPrompt{"sounds/DressUp/prompts/hairBand.mp3"};
inline constexpr SpokenLine kTiePrompt{"sounds/DressUp/prompts/tie.mp3"};
inline constexpr SpokenLine kTickPrompt{"sounds/DressUp/prompts/tick.mp3"};

// Every name above, once: the effects and the music, then the spoken lines.
inline constexpr const char* kEverySound[] = {
    kMusic,  kPress, kSelectionStart, kTaskDone,    kLevelDone,  kShutter, kRewardDrop, kDrop,
    kShower, kTowel, kTeethBrush,     kCombing,     kScissor,    kSteamer, kSpray,      kRubbing,
    kEat1,   kEat2,  kDrink,          kPutInBasket, kPiecesMove, kNeedle,
};
inline constexpr NumberedName kEveryNumberedSound[] = {kCheers.names, kDressUpPraise.names};
inline constexpr SpokenLine kEverySpokenLine[] = {
    kWelcome,         kWelcomeAgain,   kCongratulation,   kCareStart,    kShampooPrompt,
    kShowerPrompt,    kTowelPrompt,    kToothbrushPrompt, kCombPrompt,   kScissorsPrompt,
    kDryerPrompt,     kSprayPrompt,    kEarBrushPrompt,   kApplePrompt,  kBananaPrompt,
    kCupcakePrompt,   kCarrotPrompt,   kDonutPrompt,      kMilkPrompt,   kCleaningStart,
    kDustBinPrompt,   kShelfPrompt,    kDresserPrompt,    kBasketPrompt, kFloorPrompt,
    kTableDustPrompt, kSpiderPrompt,   kGluePrompt,       kToyPrompt,    kCottonPrompt,
    kNeedlePrompt,    kVasePrompt,     kLevel3Start,      kLevel4Start,  kDressPrompt,
    kNecklacePrompt,  kBagPrompt,      kBraceletPrompt,   kShoesPrompt,  kClothesPrompt,
    kGlassesPrompt,   kHairBandPrompt, kTiePrompt,        kTickPrompt,
};
// The numbered families of kEveryNumberedSound that are spoken.
inline constexpr SpokenLines kEveryNumberedSpokenLine[] = {kCheers, kDressUpPraise};
// Sounds the content makes that the game does not play (yet): none today. A sound a studio adds
// before the code plays it goes here, or the vocabulary test asks who plays it.
inline constexpr std::array<const char*, 0> kNotPlayed{};

}  // namespace game::sounds
