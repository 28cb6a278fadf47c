#pragma once

#include <cstdint>
#include <string>

#include "frame/stored_key.hpp"

// Every key the game keeps in the persisted store. The names are what stored files, the phone
// side and outside tools already use, misspellings included: never correct one, or a player's
// saved state and every tool that reads it lose the key.
namespace game::keys {

// ---- The touch gate and the sound switch

// The touch gate the scenes share: shut while a dialog is up or a scene is on its way out. The
// game opens, closes and reads it through frame/touch_gate.hpp alone.
inline constexpr StoredKey<bool> kTouchState{"touchState", true};
inline constexpr StoredKey<bool> kSoundState{"soundState", true};

// ---- Reset at every launch

// The first main menu of a run asks for the more-apps feed again.
inline constexpr StoredKey<bool> kFirstMenuDone{"dDone", false};
inline constexpr StoredKey<bool> kExitVisible{"exitVisible", false};
// The feed has arrived, and at least one of its pictures: the promotion screens may show the
// pictures that arrived, and no second request goes out.
inline constexpr StoredKey<bool> kBigBannerDownloaded{"downloadBigBanner", false};
inline constexpr StoredKey<bool> kMoreAppsDownloaded{"downloadmoreapps", false};

// ---- Screens that say through the store that they have closed

inline constexpr StoredKey<bool> kPrivacyClosed{"privacyload", false};
inline constexpr StoredKey<bool> kMoreAppsClosed{"MoreAppClick", false};
inline constexpr StoredKey<bool> kBigBannerClosed{"BigBannerCross", false};
inline constexpr StoredKey<bool> kCookiesAccepted{"cookiesShow", false};

// ---- The exit dialog and the interstitial's loading screen

inline constexpr StoredKey<bool> kOnMainMenu{"isOnMain", false};
inline constexpr StoredKey<bool> kExitPictureDownloaded{"downloadExitImageComplete", false};
// How the interstitial's loading screen runs: cases 1 and 2 are the game's to finish.
inline constexpr StoredKey<int32_t> kAdUseCase{"useCase", 2};
// The loading bar's fill time in seconds. The game writes 1 just before every read, so the
// default is never seen.
inline constexpr StoredKey<int32_t> kAdLoadSeconds{"load", 5};
// Seconds after the bar starts that the interstitial is asked to show.
inline constexpr StoredKey<int32_t> kAdShowSeconds{"show", 1};

// ---- Only written by the game, for what else reads the store. Their defaults are the store's
// own: the game never reads them.

inline constexpr StoredKey<bool> kFirstLoad{"firstLoad", false};
inline constexpr StoredKey<bool> kInternetOff{"internetoff", false};
inline constexpr StoredKey<bool> kHideTestBanner{"hidetestbaanner", false};
inline constexpr StoredKey<bool> kLoadingImages{"laodingImages", false};
inline constexpr StoredKey<bool> kBigBannerLoaded{"BigBannerload", false};
inline constexpr StoredKey<bool> kOnLoading{"isOnLoading", false};
inline constexpr StoredKey<bool> kAdPictureDownloaded{"downloadAdImageComplete", false};
inline constexpr StoredKey<bool> kThumbPictureDownloaded{"downloadThumbImageComplete", false};
inline constexpr StoredKey<bool> kStatus{"status", false};
inline constexpr StoredKey<int32_t> kHandPointerPosition{"HandPointerPosition", 0};
inline constexpr StoredKey<int32_t> kHandOnScene{"handOnScene", 0};
inline constexpr StoredKey<std::string> kMetaFeed{"rulesMetaResponce", ""};
inline constexpr StoredKey<std::string> kExitMetaFeed{"rulesExitMetaResponce", ""};
inline constexpr StoredKey<std::string> kExitPicturePath{"exitImagePath", ""};
inline constexpr StoredKey<std::string> kAdPicturePath{"adImagePath", ""};
inline constexpr StoredKey<std::string> kNewPicturePath{"newImagePath", ""};

// ---- The promotion feeds

// The last feed answer as received; "NULL" after a picture of it failed.
inline constexpr StoredKey<std::string> kBigBannerFeed{"rulesloadBiggerBannerResponce", ""};
inline constexpr StoredKey<std::string> kMoreAppsFeed{"rulesloadMoreAppResponce", ""};
inline constexpr StoredKey<std::string> kBigBannerLink{"BiggBannerlinkget0", ""};
// "gameName" + n: the big banner feed's n-th game.
inline constexpr StoredFamily<std::string> kBannerGameName{"gameName", ""};
// "moregameName" + n and "moregamelinkget" + n: the more-apps feed's n-th game and its link.
inline constexpr StoredFamily<std::string> kMoreAppName{"moregameName", ""};
inline constexpr StoredFamily<std::string> kMoreAppLink{"moregamelinkget", ""};
// "ImagePath" + file name: where a downloaded picture was saved; empty when this feed's picture
// did not arrive, or the feed has no such game, so that no earlier feed's picture stands in.
inline constexpr StoredFamily<std::string> kPicturePath{"ImagePath", ""};
// "downloadComplete1" + name (big banner) and "downloadComplete" + name (more apps): written for
// each picture of a download; a screen leaves its own picture for a game whose key is true.
inline constexpr StoredFamily<bool> kBannerPictureDone{"downloadComplete1", false};
inline constexpr StoredFamily<bool> kMoreAppPictureDone{"downloadComplete", false};

// Every key and family above, once.
inline constexpr StoredKeyRow kEveryKey[] = {
    kTouchState,
    kSoundState,
    kFirstMenuDone,
    kExitVisible,
    kBigBannerDownloaded,
    kMoreAppsDownloaded,
    kPrivacyClosed,
    kMoreAppsClosed,
    kBigBannerClosed,
    kCookiesAccepted,
    kOnMainMenu,
    kExitPictureDownloaded,
    kAdUseCase,
    kAdLoadSeconds,
    kAdShowSeconds,
    kFirstLoad,
    kInternetOff,
    kHideTestBanner,
    kLoadingImages,
    kBigBannerLoaded,
    kOnLoading,
    kAdPictureDownloaded,
    kThumbPictureDownloaded,
    kStatus,
    kHandPointerPosition,
    kHandOnScene,
    kMetaFeed,
    kExitMetaFeed,
    kExitPicturePath,
    kAdPicturePath,
    kNewPicturePath,
    kBigBannerFeed,
    kMoreAppsFeed,
    kBigBannerLink,
    kBannerGameName,
    kMoreAppName,
    kMoreAppLink,
    kPicturePath,
    kBannerPictureDone,
    kMoreAppPictureDone,
};

}  // namespace game::keys
