#pragma once

#include <array>
#include <string>

#include "frame/numbered_name.hpp"

// The content files the game's code asks for by name: scene files, pictures and particle files.
// (What a scene file names itself, its pictures and particles, is the scene file's business.)
// The names are the content's own, misspellings included ("privecypolicy", "backPenal"), and
// are looked up through the search path below. tests/frame/vocabulary_test.cpp holds them to the
// content.
namespace game {

// Where a name is looked for after the content root itself, in this order: "home.png" is found
// as misc/home.png, "bg.mp3" as sounds/bg.mp3.
inline constexpr std::array<const char*, 6> kContentSearchPaths{
    "Armatures", "misc", "scenes", "sounds", "starsPop", "promotion"};

namespace scene_files {

// ---- The front screens

inline constexpr const char* kLoading = "promotion/loadingSc.csb";
inline constexpr const char* kMainMenu = "mainMenu.csb";
inline constexpr const char* kMainPlayButton = "MainplayBtn.csb";
inline constexpr const char* kMainMoreFun = "MainmoreFun.csb";
inline constexpr const char* kMainTitle = "Maintitle.csb";
inline constexpr NumberedName kMainCharacters{"main_Char", 1, 2, ".csb"};
inline constexpr const char* kRatePopup = "rateusland.csb";
inline constexpr const char* kSelection = "Selection.csb";
inline constexpr const char* kSelectionButtons = "selectionBtns.csb";
inline constexpr NumberedName kSelectionCharacters{"selec_Char", 1, 4, ".csb"};

// ---- The levels

inline constexpr const char* kCare = "level1.csb";
inline constexpr const char* kCareDiningRoom = "level1_bg2.csb";
inline constexpr const char* kCareButtons = "level1_Btns.csb";
inline constexpr const char* kCareCurtains = "level1_curtains.csb";
inline constexpr NumberedName kCareCharacters{"level1_Char", 1, 5, ".csb"};
inline constexpr const char* kCleaning = "level2.csb";
inline constexpr const char* kCleaningButtons = "level2_Btns.csb";
inline constexpr NumberedName kCleaningCharacters{"level2_Char", 1, 2, ".csb"};
inline constexpr const char* kLevel3 = "Level3.csb";
inline constexpr const char* kLevel3Character1 = "level3_Char1.csb";
inline constexpr const char* kLevel3Character2 = "level3_Char2.csb";
inline constexpr const char* kLevel4 = "Level4.csb";
inline constexpr const char* kLevel4Character1 = "level4_Char1.csb";
inline constexpr const char* kLevel4Character2 = "level4_Char2.csb";
inline constexpr const char* kLevel4Curtains = "level4_curtains.csb";
inline constexpr const char* kLevelComplete = "levelUpMenu.csb";

// ---- The dialogs and the promotion

inline constexpr const char* kExitDialog = "exitMenu.csb";
inline constexpr const char* kExitShade = "Armatures/black.csb";
inline constexpr const char* kBigBanner = "promotion/BigBannerland.csb";
inline constexpr const char* kMoreApps = "promotion/moreappPromotionland.csb";

// Every name above, once.
inline constexpr const char* kEverySceneFile[] = {
    kLoading,          kMainMenu,         kMainPlayButton,
    kMainMoreFun,      kMainTitle,        kRatePopup,
    kSelection,        kSelectionButtons, kCare,
    kCareDiningRoom,   kCareButtons,      kCareCurtains,
    kCleaning,         kCleaningButtons,  kLevel3,
    kLevel3Character1, kLevel3Character2, kLevel4,
    kLevel4Character1, kLevel4Character2, kLevel4Curtains,
    kLevelComplete,    kExitDialog,       kExitShade,
    kBigBanner,        kMoreApps,
};
inline constexpr NumberedName kEveryNumberedSceneFile[] = {kMainCharacters, kSelectionCharacters,
                                                           kCareCharacters, kCleaningCharacters};

}  // namespace scene_files

namespace pictures {

// ---- The buttons and covers every screen shares

inline constexpr const char* kHome = "home.png";
inline constexpr const char* kNext = "next.png";
inline constexpr const char* kCamera = "camera.png";
inline constexpr const char* kMoreGames = "moreGames.png";
inline constexpr const char* kSoundOn = "soundOn.png";
inline constexpr const char* kSoundOff = "soundOff.png";
inline constexpr const char* kHandPointer = "hand-XS.png";
inline constexpr const char* kBlack = "black.png";
// The butterfly that flutters over the main menu and level selection, one picture a frame.
inline constexpr NumberedName kButterfly{"butterfly/", 1, 100, ".png"};

// ---- The cookie notice and the privacy popup

inline constexpr const char* kCookieNotice = "privecypolicy/cookiesBg.png";
inline constexpr const char* kCookieOk = "privecypolicy/okbtn.png";
inline constexpr const char* kPolicyPanel = "privecypolicy/backPenal.png";
inline constexpr const char* kPolicyBackdrop = "privecypolicy/white.png";
inline constexpr const char* kPolicyClose = "privecypolicy/cross.png";

// ---- The parental gate

inline constexpr const char* kGatePanel = "gate/panel.png";
inline constexpr const char* kGateCancel = "gate/cancel.png";
inline constexpr const char* kGateTap = "gate/tap.png";
inline constexpr const char* kGateThen = "gate/then.png";
// The digits 1 to 9 written out, as the question asks for them, and on the buttons.
inline constexpr std::array<const char*, 9> kGateWords{
    "gate/one.png", "gate/two.png",   "gate/three.png", "gate/four.png", "gate/five.png",
    "gate/six.png", "gate/seven.png", "gate/eight.png", "gate/nine.png"};
inline constexpr NumberedName kGateDigits{"gate/digit", 1, 9, ".png"};

// ---- The interstitial's loading screen

inline constexpr const char* kAdLoadingBackdrop = "promotion/Adloading/bg.png";
inline constexpr const char* kAdLoadingStrip = "promotion/Adloading/strip.png";
inline constexpr const char* kAdLoadingBar = "promotion/Adloading/bar.png";

// ---- The dress-up items

// An item's picture is "<items><category>/<part><n>.png": the items of level 3 or 4, category
// 0 to 4, n 1 to 12, and the part the grid's small picture or one of the parts the item is
// worn as (its main part's large picture, the lower dress, a sleeve, the second shoe).
inline constexpr const char* kLevel3Items = "level3/item_";
inline constexpr const char* kLevel4Items = "level4/item_";
inline constexpr const char* kGridPart = "small/";
inline constexpr const char* kMainPart = "";
inline constexpr const char* kLowerDressPart = "lowerDress/";
inline constexpr const char* kRightSleevePart = "rightSleve/";
inline constexpr const char* kLeftSleevePart = "leftSleve/";
inline constexpr const char* kSecondShoePart = "shoes2/";
inline std::string itemPicture(const char* items, int category, const char* part, int n) {
    return items + std::to_string(category) + "/" + part + std::to_string(n) + ".png";
}

// Every single name above, once; the gate's words, the numbered ones and the items come apart.
inline constexpr const char* kEveryPicture[] = {
    kHome,           kNext,         kCamera,       kMoreGames, kSoundOn,     kSoundOff,
    kHandPointer,    kBlack,        kCookieNotice, kCookieOk,  kPolicyPanel, kPolicyBackdrop,
    kPolicyClose,    kGatePanel,    kGateCancel,   kGateTap,   kGateThen,    kAdLoadingBackdrop,
    kAdLoadingStrip, kAdLoadingBar,
};
inline constexpr NumberedName kEveryNumberedPicture[] = {kButterfly, kGateDigits};

}  // namespace pictures

namespace particles {

// The sparkle that follows the finger on the main menu and in the levels, and its smaller
// cousin on level selection.
inline constexpr const char* kTouchTrail = "particles/moveParticle.plist";
inline constexpr const char* kSelectionTrail = "particles/tinyExp.plist";
// The dress-up levels make the burst the other levels find in their scene files.
inline constexpr const char* kDressUpBurst = "particles/explosion.plist";

inline constexpr const char* kEveryParticleFile[] = {kTouchTrail, kSelectionTrail, kDressUpBurst};

}  // namespace particles

}  // namespace game
