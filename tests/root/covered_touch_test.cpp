// A touch reaches only the topmost layer shown: for each covering layer and a touch on what it
// covers, nothing beneath it changes (scene, store, sounds, links opened).
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include <SDL.h>
#include "engine/audio/audio_engine.hpp"
#include "engine/director/director.hpp"
#include "engine/input/event_dispatcher.hpp"
#include "engine/platform/platform.hpp"
#include "engine/scene/draw_list.hpp"
#include "frame/game_settings.hpp"
#include "frame/scene_router.hpp"
#include "frame/screen_layout.hpp"

#include "engine/scene/sprite.hpp"
#include "host/drawn_cover.hpp"
#include "levels/play_level.hpp"
#include "scenes/main_menu.hpp"
#include "support/game_fixture.hpp"
#include "support/main_menu_probe.hpp"

namespace root_tests {
namespace {

enum class Cover {
    MenuExitDialog,     // the main menu under the exit dialog
    MenuRatePopup,      // the main menu under its rate-us popup
    MenuRateAfterOk,    // the rate-us popup opened just after the cookie notice's OK
    MenuCookieNotice,   // the main menu of a first run, its cookie notice shown
    MenuMoreApps,       // the main menu under the more-apps screen
    SelectionMoreApps,  // level selection under the more-apps screen
    SelectionLoading,   // level selection's big banner under the entry's loading overlay
    LevelComplete,      // a finished level under its level-complete overlay
    // Two layers of one scene meeting, in either order: the later or the higher of the two is
    // on top wherever the z stack puts it.
    PanelThenExitDialog,  // the back key on a level-complete panel
    ExitDialogThenPanel,  // the back key as the level ends, before its panel has come up
    MoreAppsThenPanel,    // more games pressed as the level ends, before its panel has come up
    MenuPrivacyPopup,     // the main menu under its privacy popup
    MenuParentalGate,     // the main menu under the parental gate the privacy button asks for
    SelectionBigBanner,   // level selection under its big banner, the loading overlay gone
    // The exit dialog opened over another cover.
    MenuMoreAppsUnderExitDialog,
    MenuRatePopupUnderExitDialog,
    SelectionBannerUnderExitDialog,
};

struct CoverCase {
    const char* name;
    Cover cover;
    int level;         // for LevelComplete
    const char* node;  // the touch lands on this node's centre, or at `at`
    eng::Vec2 at;
    // What the covering layer itself may do with the touch.
    std::set<std::string> ownSounds;
    std::set<std::string> ownKeys;
    const char* ownLayer = nullptr;  // a layer the cover's own answer brings up
    // The covering layer drawn on top, which alone hears the touch.
    const char* topmost = "";
};

void PrintTo(const CoverCase& c, std::ostream* os) {
    *os << c.name;
}

std::string text(const eng::UserDefault::Value& v) {
    if (auto* b = std::get_if<bool>(&v)) return *b ? "true" : "false";
    if (auto* i = std::get_if<int32_t>(&v)) return std::to_string(*i);
    return '"' + std::get<std::string>(v) + '"';
}

// Brings a scene to a covered state.
class CoverFixture : public testing_support::GameTest {
protected:
    void showCover(Cover cover, int level = 0) {
        switch (cover) {
            case Cover::MenuExitDialog:
                enterMenu(true);
                key(eng::KeyCode::Back);
                wait(1.0);
                break;
            case Cover::MenuRatePopup:
                enterMenu(true);
                tap("rateusbtn");
                wait(0.6);
                break;
            case Cover::MenuRateAfterOk:
                // OK gives the menu its buttons back a second later, popup or no popup.
                enterMenu(false);
                tap("cookiesOk");
                tap("rateusbtn");
                wait(1.1);
                break;
            case Cover::MenuCookieNotice:
                enterMenu(false);
                break;
            case Cover::MenuMoreApps:
                enterMenu(true);
                tap("moreFun");
                wait(1.0);
                break;
            case Cover::SelectionMoreApps:
                start(game::buildScene(game::Destination::levelSelection()));
                wait(3.6);
                closeBigBanner();
                tap("moreGames");
                wait(1.0);
                break;
            case Cover::SelectionLoading:
                // A downloaded banner whose picture opens its link when touched.
                store().setBool("downloadBigBanner", true);
                store().setString("BiggBannerlinkget0", "market://details?id=puzzle.party");
                start(game::buildScene(game::Destination::levelSelection()));
                wait(1.0);
                ASSERT_TRUE(find("adLoading"));
                break;
            case Cover::MenuPrivacyPopup:
                enterMenu(true);
                tap("privacybtn");
                wait(1.0);
                break;
            case Cover::MenuParentalGate:
                enterMenu(true);
                game::GameSettings::instance().parentalGate = true;
                tap("privacybtn");
                wait(0.5);
                ASSERT_TRUE(find("parentalGate"));
                break;
            case Cover::SelectionBigBanner:
            case Cover::SelectionBannerUnderExitDialog:
                start(game::buildScene(game::Destination::levelSelection()));
                waitOutLoadingOverlay();
                wait(0.5);
                break;
            case Cover::MenuMoreAppsUnderExitDialog:
                enterMenu(true);
                tap("moreFun");
                wait(1.0);
                break;
            case Cover::MenuRatePopupUnderExitDialog:
                enterMenu(true);
                tap("rateusbtn");
                wait(0.6);
                break;
            case Cover::LevelComplete:
            case Cover::PanelThenExitDialog:
            case Cover::ExitDialogThenPanel:
            case Cover::MoreAppsThenPanel:
                start(game::buildScene(game::Destination::playLevel(level)));
                closeBigBanner();
                ASSERT_TRUE(layer<game::PlayLevel>());
                if (cover == Cover::ExitDialogThenPanel) key(eng::KeyCode::Back);
                if (cover == Cover::MoreAppsThenPanel) tap("moreGames");
                layer<game::PlayLevel>()->levelComplete();
                wait(2.0);
                break;
        }
        if (cover == Cover::PanelThenExitDialog || cover == Cover::MenuMoreAppsUnderExitDialog ||
            cover == Cover::MenuRatePopupUnderExitDialog ||
            cover == Cover::SelectionBannerUnderExitDialog) {
            key(eng::KeyCode::Back);
            wait(1.0);
        }
    }
    // Every shown node outside the branch.
    static std::set<const eng::Node*> shownOutside(const eng::Node* branch) {
        std::set<const eng::Node*> shown;
        std::vector<eng::Node*> order;
        eng::collectDrawOrder(*eng::Director::instance().getRunningScene(), order);
        for (const eng::Node* n : order)
            if (!n->isInBranchOf(branch)) shown.insert(n);
        return shown;
    }
    void enterMenu(bool cookiesAcknowledged) {
        store().setBool("cookiesShow", cookiesAcknowledged);
        start(game::buildScene(game::Destination::mainMenu()));
        wait(3.0);
    }
    std::string sceneName() const {
        return running() ? running()->getChildren().front()->className() : "";
    }
    std::map<std::string, std::string> stored() const {
        std::map<std::string, std::string> all;
        for (const auto& e : store().entries()) all[e.key] = text(e.value);
        return all;
    }
    // The sounds played since from. The music's volume steps are left out: they follow a spoken
    // line already playing (the music lowered under it), and a line a touch beneath started would
    // show as its own effect.
    std::vector<std::string> soundsSince(size_t from) const {
        std::vector<std::string> heard;
        const auto& events = audio().events();
        for (size_t i = from; i < events.size(); ++i)
            if (events[i].op != "musicVolume") heard.push_back(events[i].op + " " + events[i].path);
        return heard;
    }
    static size_t urls() { return eng::Platform::instance().urlsOpened().size(); }
    // The layers a touch beneath could have brought up.
    std::string raised() const {
        std::string all;
        for (const char* name : {"GamePlay", "tindlePolicy", "levelUpMenu"})
            if (find(name)) all += std::string(name) + " ";
        auto* menu = layer<game::MainMenu>();
        if (menu &&
            game::MainMenu::Probe{*menu}.rateTimeline()->getCurrentAnimation() == "rateusShow")
            all += "ratePopup ";
        return all;
    }
};

class CoveredTouchTest : public CoverFixture, public ::testing::WithParamInterface<CoverCase> {};

TEST_P(CoveredTouchTest, NothingBeneathTheCoverChanges) {
    const CoverCase& c = GetParam();
    showCover(c.cover, c.level);
    ASSERT_FALSE(HasFatalFailure());
    const eng::Vec2 p = c.node ? centreOf(c.node) : c.at;
    // What the child sees on top, at the touch and at the middle of the screen, is what hears.
    const eng::Node* top = host::drawnCoverAt(p);
    ASSERT_TRUE(top) << "no cover drawn at the touch";
    EXPECT_EQ(top->getName(), c.topmost);
    EXPECT_EQ(eng::EventDispatcher::instance().coverAt(p), top);
    EXPECT_EQ(eng::EventDispatcher::instance().coverAt(game::kScreenCentre),
              host::drawnCoverAt(game::kScreenCentre));
    std::vector<std::string> strayed;
    eng::EventDispatcher::instance().setTouchWitness([&](const eng::Node& n, eng::TouchPhase) {
        if (!n.isInBranchOf(top)) strayed.push_back(n.getName() + " " + n.className());
    });
    const auto shownBefore = shownOutside(top);
    const std::string scene = sceneName();
    auto before = stored();
    const size_t soundsFrom = audio().events().size();
    const size_t urlsBefore = urls();
    const std::string raisedBefore = raised();

    tap(p);
    eng::EventDispatcher::instance().setTouchWitness({});
    EXPECT_EQ(strayed, std::vector<std::string>{}) << "heard beneath the cover";
    auto after = stored();
    for (const std::string& key : c.ownKeys) {
        after.erase(key);
        before.erase(key);
    }
    EXPECT_EQ(after, before);
    for (const std::string& sound : soundsSince(soundsFrom))
        EXPECT_TRUE(c.ownSounds.count(sound)) << "beneath the cover: " << sound;
    // Whatever a touch beneath would have started has had its time.
    wait(2.0);
    EXPECT_EQ(sceneName(), scene);
    EXPECT_EQ(urls(), urlsBefore);
    EXPECT_EQ(raised(), raisedBefore + (c.ownLayer ? std::string(c.ownLayer) + " " : ""));
    if (!c.ownLayer) {
        // Nothing beneath comes into view: no button shown, no popup, no panel.
        std::vector<std::string> appeared;
        for (const eng::Node* n : shownOutside(top))
            if (!shownBefore.count(n) && !n->getName().empty()) appeared.push_back(n->getName());
        EXPECT_EQ(appeared, std::vector<std::string>{});
    }
    EXPECT_EQ(errorsText(), "");
}

// The dims of the exit dialog and the rate-us popup darken what they cover, so a child sees the
// buttons beneath as out of reach: an opaque black picture at the opacity the scene file gives.
struct DimCase {
    const char* name;
    Cover cover;
    const char* dim;
    int opacity;
};

void PrintTo(const DimCase& c, std::ostream* os) {
    *os << c.name;
}

class DimTest : public CoverFixture, public ::testing::WithParamInterface<DimCase> {};

TEST_P(DimTest, IsAsDarkAsItsSceneSays) {
    const DimCase& c = GetParam();
    showCover(c.cover);
    auto* dim = dynamic_cast<eng::Sprite*>(find(c.dim));
    ASSERT_TRUE(dim && dim->getTexture() && dim->getTexture()->surface());
    EXPECT_TRUE(dim->isShown());
    EXPECT_EQ(int(dim->getDisplayedOpacity()), c.opacity);
    EXPECT_TRUE(dim->getTexture()->opaque());
    const auto* pixel = static_cast<const uint8_t*>(dim->getTexture()->surface()->pixels);
    EXPECT_EQ((std::vector<int>{int(pixel[0]), int(pixel[1]), int(pixel[2]), int(pixel[3])}),
              (std::vector<int>{0, 0, 0, 255}));
}

INSTANTIATE_TEST_SUITE_P(
    Dims, DimTest,
    ::testing::Values(DimCase{"ExitDialog", Cover::MenuExitDialog, "blackOverlay/black", 170},
                      DimCase{"RatePopup", Cover::MenuRatePopup, "rateusRoot/dim", 150}),
    [](const auto& info) { return std::string(info.param.name); });

const std::set<std::string> kNone;
const std::set<std::string> kClick{"playEffect sounds/selection.mp3"};

INSTANTIATE_TEST_SUITE_P(
    EveryCover, CoveredTouchTest,
    ::testing::Values(
        CoverCase{"ExitDialogLeftOfNo",
                  Cover::MenuExitDialog,
                  0,
                  nullptr,
                  {545, 300},
                  kNone,
                  {},
                  nullptr,
                  "exitMenu"},
        CoverCase{"ExitDialogMiddle",
                  Cover::MenuExitDialog,
                  0,
                  nullptr,
                  {480, 320},
                  kNone,
                  {},
                  nullptr,
                  "exitMenu"},
        CoverCase{"ExitDialogOverPlay",
                  Cover::MenuExitDialog,
                  0,
                  "playBtn",
                  {},
                  kNone,
                  {},
                  nullptr,
                  "exitMenu"},
        CoverCase{"ExitDialogOverPrivacy",
                  Cover::MenuExitDialog,
                  0,
                  "privacybtn",
                  {},
                  kNone,
                  {},
                  nullptr,
                  "exitMenu"},
        CoverCase{"ExitDialogOverMoreFun",
                  Cover::MenuExitDialog,
                  0,
                  "moreFun",
                  {},
                  kNone,
                  {},
                  nullptr,
                  "exitMenu"},
        CoverCase{"ExitDialogOverRateUs",
                  Cover::MenuExitDialog,
                  0,
                  "rateusbtn",
                  {},
                  kNone,
                  {},
                  nullptr,
                  "exitMenu"},
        CoverCase{"RatePopupOverMoreFun",
                  Cover::MenuRatePopup,
                  0,
                  "moreFun",
                  {},
                  kNone,
                  {},
                  nullptr,
                  "rateusRoot"},
        CoverCase{"RatePopupAfterOkOverPlay",
                  Cover::MenuRateAfterOk,
                  0,
                  "playBtn",
                  {},
                  kNone,
                  {},
                  nullptr,
                  "rateusRoot"},
        CoverCase{"RatePopupOverPrivacy",
                  Cover::MenuRatePopup,
                  0,
                  "privacybtn",
                  {},
                  kNone,
                  {},
                  nullptr,
                  "rateusRoot"},
        // The notice's own answer to any touch is the privacy page; the sound stays as it was.
        CoverCase{"CookieNoticeOverSound",
                  Cover::MenuCookieNotice,
                  0,
                  nullptr,
                  {650, 40},
                  {"stopAllEffects ", "playEffect sounds/selection.mp3", "musicVolume bg.mp3"},
                  {"cookiesShow", "touchState"},
                  "tindlePolicy",
                  "cookiesBg"},
        CoverCase{"MenuMoreAppsOverSound",
                  Cover::MenuMoreApps,
                  0,
                  nullptr,
                  {650, 40},
                  kClick,
                  {},
                  nullptr,
                  "GamePlay"},
        CoverCase{"SelectionMoreAppsOverSound",
                  Cover::SelectionMoreApps,
                  0,
                  nullptr,
                  {460, 40},
                  kClick,
                  {},
                  nullptr,
                  "GamePlay"},
        CoverCase{"LoadingOverBannerPicture",
                  Cover::SelectionLoading,
                  0,
                  nullptr,
                  {300, 450},
                  kNone,
                  {},
                  nullptr,
                  "adLoading"},
        CoverCase{"LoadingOverBannerCross",
                  Cover::SelectionLoading,
                  0,
                  "cross",
                  {},
                  kNone,
                  {},
                  nullptr,
                  "adLoading"},
        CoverCase{"LevelOneCompleteOverMoreGames",
                  Cover::LevelComplete,
                  1,
                  "moreGames",
                  {},
                  kClick,
                  {},
                  nullptr,
                  "levelUp"},
        CoverCase{"LevelTwoCompleteOverMoreGames",
                  Cover::LevelComplete,
                  2,
                  "moreGames",
                  {},
                  kClick,
                  {},
                  nullptr,
                  "levelUp"},
        CoverCase{"LevelThreeCompleteOverMoreGames",
                  Cover::LevelComplete,
                  3,
                  "moreGames",
                  {},
                  kClick,
                  {},
                  nullptr,
                  "levelUp"},
        CoverCase{"LevelFourCompleteOverMoreGames",
                  Cover::LevelComplete,
                  4,
                  "moreGames",
                  {},
                  kClick,
                  {},
                  nullptr,
                  "levelUp"},
        // The exit dialog over a panel, whichever came first: the panel's buttons and its
        // reward beneath the dialog do nothing.
        CoverCase{"ExitDialogOverPanelsHome",
                  Cover::PanelThenExitDialog,
                  1,
                  "levelUpMenu/home",
                  {},
                  kNone,
                  {},
                  nullptr,
                  "exitMenu"},
        CoverCase{"ExitDialogOverPanelsNext",
                  Cover::PanelThenExitDialog,
                  2,
                  "levelUpMenu/Text",
                  {},
                  kNone,
                  {},
                  nullptr,
                  "exitMenu"},
        CoverCase{"ExitDialogOverPanelsReplay",
                  Cover::PanelThenExitDialog,
                  3,
                  "levelUpMenu/replay",
                  {},
                  kNone,
                  {},
                  nullptr,
                  "exitMenu"},
        CoverCase{"ExitDialogOverPanelsToy",
                  Cover::PanelThenExitDialog,
                  4,
                  "levelUpMenu/toy",
                  {},
                  kNone,
                  {},
                  nullptr,
                  "exitMenu"},
        CoverCase{"PanelUnderExitDialogsHome",
                  Cover::ExitDialogThenPanel,
                  1,
                  "levelUpMenu/home",
                  {},
                  kNone,
                  {},
                  nullptr,
                  "exitMenu"},
        CoverCase{"PanelUnderExitDialogsNext",
                  Cover::ExitDialogThenPanel,
                  3,
                  "levelUpMenu/Text",
                  {},
                  kNone,
                  {},
                  nullptr,
                  "exitMenu"},
        // More games stays over the panel that came up beneath it, until it is closed.
        CoverCase{"MoreAppsOverPanelsNext",
                  Cover::MoreAppsThenPanel,
                  1,
                  "levelUpMenu/Text",
                  {},
                  kNone,
                  {},
                  nullptr,
                  "GamePlay"},
        CoverCase{"MoreAppsOverPanelsHome",
                  Cover::MoreAppsThenPanel,
                  2,
                  "levelUpMenu/home",
                  {},
                  kNone,
                  {},
                  nullptr,
                  "GamePlay"},
        CoverCase{"MoreAppsOverPanelsToy",
                  Cover::MoreAppsThenPanel,
                  4,
                  "levelUpMenu/toy",
                  {},
                  kNone,
                  {},
                  nullptr,
                  "GamePlay"},
        CoverCase{"PrivacyPopupOverPlay",
                  Cover::MenuPrivacyPopup,
                  0,
                  "playBtn",
                  {},
                  kNone,
                  {},
                  nullptr,
                  "tindlePolicy"},
        CoverCase{"ParentalGateOverPlay",
                  Cover::MenuParentalGate,
                  0,
                  "playBtn",
                  {},
                  kNone,
                  {},
                  nullptr,
                  "parentalGate"},
        CoverCase{"ParentalGateOverRateUs",
                  Cover::MenuParentalGate,
                  0,
                  "rateusbtn",
                  {},
                  kNone,
                  {},
                  nullptr,
                  "parentalGate"},
        CoverCase{"BigBannerOverLevelButton",
                  Cover::SelectionBigBanner,
                  0,
                  "btn1",
                  {},
                  kClick,
                  {},
                  nullptr,
                  "BigBannerPromotion"},
        CoverCase{"BigBannerOverHome",
                  Cover::SelectionBigBanner,
                  0,
                  "home",
                  {},
                  kClick,
                  {},
                  nullptr,
                  "BigBannerPromotion"},
        CoverCase{"ExitDialogOverMoreAppsTile",
                  Cover::MenuMoreAppsUnderExitDialog,
                  0,
                  "exitAd_0",
                  {},
                  kNone,
                  {},
                  nullptr,
                  "exitMenu"},
        CoverCase{"ExitDialogOverMoreAppsCross",
                  Cover::MenuMoreAppsUnderExitDialog,
                  0,
                  "crossbtn",
                  {},
                  kNone,
                  {},
                  nullptr,
                  "exitMenu"},
        CoverCase{"ExitDialogOverRatePopupsStars",
                  Cover::MenuRatePopupUnderExitDialog,
                  0,
                  "rateusRoot/stars",
                  {},
                  kNone,
                  {},
                  nullptr,
                  "exitMenu"},
        CoverCase{"ExitDialogOverBannersCross",
                  Cover::SelectionBannerUnderExitDialog,
                  0,
                  "cross",
                  {},
                  kNone,
                  {},
                  nullptr,
                  "exitMenu"},
        CoverCase{"ExitDialogOverBannersPicture",
                  Cover::SelectionBannerUnderExitDialog,
                  0,
                  "white",
                  {},
                  kNone,
                  {},
                  nullptr,
                  "exitMenu"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace root_tests
