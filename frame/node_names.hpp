#pragma once

#include <span>

#include "frame/content_files.hpp"
#include "frame/numbered_name.hpp"

// The names of the nodes the game finds or makes, screen by screen. A name found in a scene
// file is the file's own, misspellings included ("maonBone", "bItme", "braclet"): it is written
// here exactly as the file has it, with the path of names below the node it is looked up from
// where the game goes down more than one level ("a/b"). tests/frame/vocabulary_test.cpp holds
// each screen's list to its scene file. The names the game gives the nodes it makes are its own
// to choose, but scripts (@NAME), the state report and the built-in player know them too: they
// are grouped here with their screen and kept out of the lists.
namespace game::nodes {

// ---- Every screen

// What the scene frame and the sound switch add to a screen.
namespace frame {
inline constexpr const char* kCover = "cover";
inline constexpr const char* kSoundButton = "soundButton";
inline constexpr const char* kSoundButtonMenu = "soundButtonMenu";
}  // namespace frame

// The corner buttons of level selection and the levels.
namespace corner {
inline constexpr const char* kHome = "home";
inline constexpr const char* kNext = "next";
inline constexpr const char* kCamera = "camera";
inline constexpr const char* kMoreGames = "moreGames";
}  // namespace corner

namespace parental_gate {
inline constexpr const char* kLayer = "parentalGate";
inline constexpr const char* kShade = "gateShade";
inline constexpr const char* kPanel = "gatePanel";
inline constexpr const char* kTap = "gateTap";
inline constexpr const char* kFirst = "gateFirst";
inline constexpr const char* kThen = "gateThen";
inline constexpr const char* kSecond = "gateSecond";
inline constexpr NumberedName kDigits{"gateDigit", 1, 9};
inline constexpr const char* kCancel = "gateCancel";
}  // namespace parental_gate

// ---- The front screens

namespace main_menu {
// In mainMenu.csb.
inline constexpr const char* kPlay = "playBtn";
inline constexpr const char* kPlayParticle = "playParticle";
inline constexpr const char* kMoreFun = "moreFun";
inline constexpr const char* kPrivacy = "privacybtn";
inline constexpr const char* kRateUs = "rateusbtn";
inline constexpr const char* kTitle = "title";
inline constexpr const char* kButterfly = "butterFly";
inline constexpr NumberedName kCharacters{"char", 1, 2};
inline constexpr const char* kInFile[] = {kPlay,   kPlayParticle, kMoreFun,  kPrivacy,
                                          kRateUs, kTitle,        kButterfly};
inline constexpr NumberedName kNumberedInFile[] = {kCharacters};
// Made by the menu.
inline constexpr const char* kLayer = "mainMenuLayer";
inline constexpr const char* kCookieNotice = "cookiesBg";
inline constexpr const char* kCookieOk = "cookiesOk";
inline constexpr const char* kTouchTrail = "touchTrail";
}  // namespace main_menu

// In rateusland.csb.
namespace rate_popup {
inline constexpr const char* kYes = "yes";
inline constexpr const char* kNo = "no";
inline constexpr const char* kInFile[] = {kYes, kNo};
}  // namespace rate_popup

// Made by the privacy popup.
namespace privacy_popup {
inline constexpr const char* kLayer = "tindlePolicy";
inline constexpr const char* kPanel = "policyPanel";
inline constexpr const char* kBackdrop = "policyBackdrop";
inline constexpr const char* kPage = "policyPage";
inline constexpr const char* kClose = "policyClose";
}  // namespace privacy_popup

namespace selection {
// In Selection.csb.
inline constexpr const char* kButtons = "btns";
inline constexpr NumberedName kLevelButtons{"btn", 1, 4};
inline constexpr const char* kButterfly = "butterFly";
inline constexpr NumberedName kCharacters{"char", 1, 4};
inline constexpr const char* kInFile[] = {kButtons, kButterfly};
inline constexpr NumberedName kNumberedInFile[] = {kLevelButtons, kCharacters};
// Made by level selection, beside the corner buttons.
inline constexpr const char* kLayer = "selectionLayer";
inline constexpr const char* kTouchTrail = "touchTrail";
}  // namespace selection

// ---- The levels

// Made by every level, beside the corner buttons: "level1Layer" to "level4Layer".
namespace play_level {
inline constexpr NumberedName kLayers{"level", 1, 4, "Layer"};
inline constexpr const char* kHandPointer = "handPointer";
inline constexpr const char* kTouchTrail = "touchParticle";
}  // namespace play_level

// In both level1.csb and level2.csb: the tool panel, the progress bar and the burst of a
// finished task.
namespace task_level {
inline constexpr const char* kToolPanel = "btns";
inline constexpr const char* kToolIcon = "item";
inline constexpr const char* kProgressBar = "bar";
inline constexpr const char* kProgressFill = "bar1";
inline constexpr const char* kBurst = "explosion";
inline constexpr const char* kInFile[] = {kToolPanel, kToolIcon, kProgressBar, kProgressFill,
                                          kBurst};
}  // namespace task_level

// In level1.csb: the care level.
namespace level1 {
inline constexpr NumberedName kToolButtons{"btn", 1, 8};
// The first three friends stand in the bathroom, the other two in the dining room.
inline constexpr NumberedName kCharacters{"char", 1, 5};
inline constexpr const char* kDiningRoom = "bg2";
inline constexpr const char* kCurtains = "curtains";
inline constexpr NumberedName kFoods{"food", 1, 6};
// Food k goes into mouth k - 1.
inline constexpr NumberedName kMouths{"mouthDummy", 0, 5};
// The tools, where they are used, and the particles they make.
inline constexpr const char* kShampoo = "shampoo";
inline constexpr const char* kShower = "shower";
inline constexpr const char* kTowel = "towel";
inline constexpr const char* kBrush = "brush";
inline constexpr const char* kComb = "comb";
inline constexpr const char* kScissor = "scissor";
inline constexpr const char* kDryer = "dryer";
inline constexpr const char* kSpray = "spray";
inline constexpr const char* kBrushEar = "brushEar";
inline constexpr const char* kHead = "dummyHead";
inline constexpr const char* kTeeth = "dummyTeeth";
inline constexpr const char* kSecondHead = "dummyHead_0";
inline constexpr const char* kEar = "dummyEar";
inline constexpr const char* kShampooBubbles = "bubblesShampoo";
inline constexpr const char* kPasteBubbles = "pasteBubbles";
inline constexpr const char* kHairFall = "hairFall";
inline constexpr const char* kShineStar = "shineStar";
inline constexpr const char* kEarBubbles = "bubblesEar";
inline constexpr const char* kSprayParticle = "sprayParticle";
inline constexpr const char* kShowerParticle = "showerParticle";
inline constexpr const char* kShampooDrop = "shampooDrop";
inline constexpr const char* kDryerParticle = "dryerParticle";
// The looks the tasks change, below their friend.
inline constexpr const char* kHair1 = "maonBone/centreBone/faceBone/hairBone/hair1";
inline constexpr const char* kHair2 = "maonBone/centreBone/faceBone/hairBone/hair2";
inline constexpr const char* kHair3 = "maonBone/centreBone/faceBone/hairBone/hair3";
inline constexpr const char* kHair4 = "maonBone/centreBone/faceBone/hairBone/hair4";
inline constexpr const char* kHair5 = "maonBone/centreBone/faceBone/hairBone/hair5";
inline constexpr const char* kFoam = "maonBone/centreBone/faceBone/hairBone/foam";
inline constexpr const char* kWaterDrops = "maonBone/centreBone/faceBone/hairBone/waterDrops";
inline constexpr const char* kLipsDust = "maonBone/centreBone/faceBone/lipsBone/dust";
inline constexpr const char* kEarDust = "maonBone/centreBone/faceBone/earBone2/dustEar";
inline constexpr const char* kInFile[] = {
    kDiningRoom, kCurtains,   kShampoo,       kShower,         kTowel,        kBrush,
    kComb,       kScissor,    kDryer,         kSpray,          kBrushEar,     kHead,
    kTeeth,      kSecondHead, kEar,           kShampooBubbles, kPasteBubbles, kHairFall,
    kShineStar,  kEarBubbles, kSprayParticle, kShowerParticle, kShampooDrop,  kDryerParticle,
    kHair1,      kHair2,      kHair3,         kHair4,          kHair5,        kFoam,
    kWaterDrops, kLipsDust,   kEarDust,
};
inline constexpr NumberedName kNumberedInFile[] = {kToolButtons, kCharacters, kFoods, kMouths};
}  // namespace level1

// In level2.csb: the cleaning level.
namespace level2 {
inline constexpr NumberedName kToolButtons{"btn", 1, 4};
inline constexpr NumberedName kCharacters{"char", 1, 2};
// The sorting groups and where each is put.
inline constexpr NumberedName kShelfItems{"item", 1, 4};
inline constexpr NumberedName kTableItems{"bItme", 1, 4};
inline constexpr NumberedName kBasketItems{"citem", 1, 4};
inline constexpr NumberedName kVaseItems{"vitem", 1, 3};
inline constexpr const char* kShelf = "dummyShelf";
inline constexpr const char* kTable = "dummyTable1";
inline constexpr const char* kBasket = "basket";
inline constexpr const char* kVase = "vase";
// The rubbing tools, what each rubs away, and its particles.
inline constexpr const char* kWiper = "wiper";
inline constexpr const char* kTowel = "towel";
inline constexpr const char* kSpiderBrush = "brushSpider";
inline constexpr const char* kGlue = "glue";
inline constexpr const char* kFloorDust = "dust";
inline constexpr const char* kTableDust = "dustTable";
inline constexpr const char* kSpider = "spider";
inline constexpr const char* kToy = "dummyToy";
inline constexpr const char* kFloorBubbles = "bubblesFloor";
inline constexpr const char* kTableBubbles = "bubblesTable";
inline constexpr const char* kSpiderDust = "spiderParticle";
inline constexpr const char* kGlueDrop = "glueDrop";
// The pillow and what mends it.
inline constexpr const char* kCotton = "cotton";
inline constexpr const char* kNeedle = "needle";
inline constexpr const char* kPillow = "pillowDummy";
inline constexpr const char* kInFile[] = {
    kShelf,      kTable,     kBasket,    kVase,   kWiper,  kTowel,        kSpiderBrush,
    kGlue,       kFloorDust, kTableDust, kSpider, kToy,    kFloorBubbles, kTableBubbles,
    kSpiderDust, kGlueDrop,  kCotton,    kNeedle, kPillow,
};
inline constexpr NumberedName kNumberedInFile[] = {kToolButtons, kCharacters,  kShelfItems,
                                                   kTableItems,  kBasketItems, kVaseItems};
}  // namespace level2

// In both Level3.csb and Level4.csb: the dress-up stage, its grid and its two friends.
namespace dress_up {
inline constexpr const char* kCharacter1 = "char1";
inline constexpr const char* kCharacter2 = "char2";
inline constexpr const char* kShine = "shineStars";
inline constexpr const char* kTick = "tickBtn1";
// One hand a category, pointing at its button.
inline constexpr NumberedName kHintHands{"handP", 0, 4};
inline constexpr const char* kGrid = "grid";
inline constexpr const char* kGridUp = "up";
inline constexpr const char* kGridDown = "down";
inline constexpr const char* kDragItem = "selecItem";
inline constexpr const char* kDropZone = "rectangle";
inline constexpr const char* kCategoryBar = "gridBtn";
inline constexpr NumberedName kCategoryButtons{"btn", 1, 5};
inline constexpr const char* kInFile[] = {kCharacter1, kCharacter2, kShine,    kTick,
                                          kGrid,       kGridUp,     kGridDown, kDragItem,
                                          kDropZone,   kCategoryBar};
inline constexpr NumberedName kNumberedInFile[] = {kHintHands, kCategoryButtons};
// Only the stage of level 4 has curtains.
inline constexpr const char* kCurtains = "curtains";
// Made by the dress-up levels, under the name the other levels' scene files give it.
inline constexpr const char* kBurst = task_level::kBurst;
}  // namespace dress_up

// In Level3.csb: what the first friend wears, below her.
namespace level3 {
inline constexpr const char* kUpperDress = "mainBone1/centreBone/upperDressBone/upperDress";
inline constexpr const char* kLowerDress = "mainBone1/centreBone/lowerDressBone/lowerDress";
inline constexpr const char* kRightSleeve = "mainBone1/centreBone/rightArmmBone/rightSleve";
inline constexpr const char* kLeftSleeve = "mainBone1/centreBone/leftArmBone/leftSleve";
inline constexpr const char* kNecklace = "mainBone1/centreBone/necklaceBone/neckLace";
inline constexpr const char* kBag = "mainBone1/centreBone/rightArmmBone/rightArmBone1/bagBone/bag";
inline constexpr const char* kBracelet =
    "mainBone1/centreBone/rightArmmBone/rightArmBone1/rightHandBone/braclet";
inline constexpr const char* kRightShoe =
    "mainBone1/centreBone/rightLegBone/rightLegBone1/rightShoes";
inline constexpr const char* kLeftShoe = "mainBone1/centreBone/leftlegBone/leftLegBone1/leftShoes";
inline constexpr const char* kInFile[] = {kUpperDress, kLowerDress, kRightSleeve,
                                          kLeftSleeve, kNecklace,   kBag,
                                          kBracelet,   kRightShoe,  kLeftShoe};
}  // namespace level3

// In Level4.csb: what the second friend wears, below her, and the curtains.
namespace level4 {
// This skeleton spells its bone "upperdressBone".
inline constexpr const char* kUpperDress = "mainBone1/centreBone/upperdressBone/upperDress";
inline constexpr const char* kLowerDress = "mainBone1/centreBone/lowerDressBone/lowerDress";
inline constexpr const char* kGlasses = "mainBone1/centreBone/faceBone/glassesBone/glasses";
inline constexpr const char* kHairBand = "mainBone1/centreBone/faceBone/hairBone/hairBand";
inline constexpr const char* kTie = "mainBone1/centreBone/upperdressBone/tie";
inline constexpr const char* kRightShoe = "mainBone1/centreBone/rightLegBone/shoes";
inline constexpr const char* kLeftShoe = "mainBone1/centreBone/leftLegBone/shoes";
inline constexpr const char* kInFile[] = {kUpperDress, kLowerDress, kGlasses,  kHairBand,
                                          kTie,        kRightShoe,  kLeftShoe, dress_up::kCurtains};
}  // namespace level4

namespace level_up {
// In levelUpMenu.csb: the panel is its root.
inline constexpr const char* kPanel = "levelUpMenu";
inline constexpr const char* kHome = "home";
inline constexpr const char* kReplay = "replay";
inline constexpr const char* kNext = "Text";
inline constexpr const char* kPopup = "popup";
// Inside the popup: its text, and the last level's in its place.
inline constexpr const char* kPopupText = "Text";
inline constexpr const char* kLastLevelText = "Text1";
inline constexpr const char* kHeart0 = "heart0";
inline constexpr const char* kHeart1 = "heart1";
inline constexpr const char* kStar = "star";
inline constexpr const char* kInFile[] = {kPanel,     kHome,          kReplay, kNext,   kPopup,
                                          kPopupText, kLastLevelText, kHeart0, kHeart1, kStar};
// Made by the overlay that holds the panel.
inline constexpr const char* kLayer = "levelUp";
}  // namespace level_up

// ---- The dialogs and the promotion

namespace exit_dialog {
// In exitMenu.csb.
inline constexpr const char* kText = "text";
inline constexpr const char* kYes = "yes";
inline constexpr const char* kNo = "no";
inline constexpr const char* kInFile[] = {kText, kYes, kNo};
// Made by the dialog.
inline constexpr const char* kLayer = "exitMenu";
}  // namespace exit_dialog

namespace big_banner {
// In promotion/BigBannerland.csb.
inline constexpr const char* kClose = "cross";
inline constexpr const char* kPicture = "white";
inline constexpr const char* kInFile[] = {kClose, kPicture};
// Made by the banner.
inline constexpr const char* kLayer = "BigBannerPromotion";
}  // namespace big_banner

namespace more_apps {
// In promotion/moreappPromotionland.csb.
inline constexpr const char* kClose = "crossbtn";
inline constexpr const char* kNextPage = "nextbtn";
inline constexpr const char* kBackPage = "backbtn";
inline constexpr NumberedName kTiles{"exitAd_", 0, 10};
inline constexpr const char* kInFile[] = {kClose, kNextPage, kBackPage};
inline constexpr NumberedName kNumberedInFile[] = {kTiles};
// Made by the screen.
inline constexpr const char* kLayer = "GamePlay";
}  // namespace more_apps

// Made by the interstitial's loading screen.
namespace ad_loading {
inline constexpr const char* kBackdrop = "adLoading";
inline constexpr const char* kStrip = "adLoadingStrip";
inline constexpr const char* kBar = "adLoadingBar";
}  // namespace ad_loading

// ---- What each scene file must hold

struct SceneFileNames {
    const char* file;
    std::span<const char* const> names;
    std::span<const NumberedName> numbered;
};
inline constexpr SceneFileNames kEverySceneFileNames[] = {
    {scene_files::kMainMenu, main_menu::kInFile, main_menu::kNumberedInFile},
    {scene_files::kRatePopup, rate_popup::kInFile, {}},
    {scene_files::kSelection, selection::kInFile, selection::kNumberedInFile},
    {scene_files::kCare, task_level::kInFile, {}},
    {scene_files::kCare, level1::kInFile, level1::kNumberedInFile},
    {scene_files::kCleaning, task_level::kInFile, {}},
    {scene_files::kCleaning, level2::kInFile, level2::kNumberedInFile},
    {scene_files::kLevel3, dress_up::kInFile, dress_up::kNumberedInFile},
    {scene_files::kLevel3, level3::kInFile, {}},
    {scene_files::kLevel4, dress_up::kInFile, dress_up::kNumberedInFile},
    {scene_files::kLevel4, level4::kInFile, {}},
    {scene_files::kLevelComplete, level_up::kInFile, {}},
    {scene_files::kExitDialog, exit_dialog::kInFile, {}},
    {scene_files::kBigBanner, big_banner::kInFile, {}},
    {scene_files::kMoreApps, more_apps::kInFile, more_apps::kNumberedInFile},
};

}  // namespace game::nodes
