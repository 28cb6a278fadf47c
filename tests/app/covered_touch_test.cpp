// A touch reaches only the topmost layer shown: for each covering layer and a touch on what it
// covers, nothing beneath it changes (scene, store, sounds, links opened).
#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "app/scene_router.hpp"
#include "engine/audio/audio_engine.hpp"
#include "engine/platform/platform.hpp"
#include "levels/play_level.hpp"
#include "scenes/main_menu.hpp"
#include "support/game_fixture.hpp"

namespace app_tests {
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
};

void PrintTo(const CoverCase& c, std::ostream* os) {
    *os << c.name;
}

std::string text(const eng::UserDefault::Value& v) {
    if (auto* b = std::get_if<bool>(&v)) return *b ? "true" : "false";
    if (auto* i = std::get_if<int32_t>(&v)) return std::to_string(*i);
    return '"' + std::get<std::string>(v) + '"';
}

class CoveredTouchTest : public testing_support::GameTest,
                         public ::testing::WithParamInterface<CoverCase> {
protected:
    void showCover(const CoverCase& c) {
        switch (c.cover) {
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
            case Cover::LevelComplete:
                start(game::buildScene(game::Destination::playLevel(c.level)));
                closeBigBanner();
                ASSERT_TRUE(layer<game::PlayLevel>());
                layer<game::PlayLevel>()->levelComplete();
                wait(2.0);
                break;
        }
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
    std::vector<std::string> soundsSince(size_t from) const {
        std::vector<std::string> heard;
        const auto& events = audio().events();
        for (size_t i = from; i < events.size(); ++i)
            heard.push_back(events[i].op + " " + events[i].path);
        return heard;
    }
    static size_t urls() { return eng::Platform::instance().urlsOpened().size(); }
    // The layers a touch beneath could have brought up.
    std::string raised() const {
        std::string all;
        for (const char* name : {"GamePlay", "tindlePolicy", "levelUpMenu"})
            if (find(name)) all += std::string(name) + " ";
        auto* menu = layer<game::MainMenu>();
        if (menu && menu->rateTimeline()->getCurrentAnimation() == "rateusShow")
            all += "ratePopup ";
        return all;
    }
};

TEST_P(CoveredTouchTest, NothingBeneathTheCoverChanges) {
    const CoverCase& c = GetParam();
    showCover(c);
    ASSERT_FALSE(HasFatalFailure());
    const eng::Vec2 p = c.node ? centreOf(c.node) : c.at;
    const std::string scene = sceneName();
    auto before = stored();
    const size_t soundsFrom = audio().events().size();
    const size_t urlsBefore = urls();
    const std::string raisedBefore = raised();

    tap(p);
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
    EXPECT_EQ(errorsText(), "");
}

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
                  nullptr},
        CoverCase{
            "ExitDialogMiddle", Cover::MenuExitDialog, 0, nullptr, {480, 320}, kNone, {}, nullptr},
        CoverCase{
            "ExitDialogOverPlay", Cover::MenuExitDialog, 0, "playBtn", {}, kNone, {}, nullptr},
        CoverCase{"ExitDialogOverPrivacy",
                  Cover::MenuExitDialog,
                  0,
                  "privacybtn",
                  {},
                  kNone,
                  {},
                  nullptr},
        CoverCase{
            "ExitDialogOverMoreFun", Cover::MenuExitDialog, 0, "moreFun", {}, kNone, {}, nullptr},
        CoverCase{
            "ExitDialogOverRateUs", Cover::MenuExitDialog, 0, "rateusbtn", {}, kNone, {}, nullptr},
        CoverCase{
            "RatePopupOverMoreFun", Cover::MenuRatePopup, 0, "moreFun", {}, kNone, {}, nullptr},
        CoverCase{"RatePopupAfterOkOverPlay",
                  Cover::MenuRateAfterOk,
                  0,
                  "playBtn",
                  {},
                  kNone,
                  {},
                  nullptr},
        CoverCase{
            "RatePopupOverPrivacy", Cover::MenuRatePopup, 0, "privacybtn", {}, kNone, {}, nullptr},
        // The notice's own answer to any touch is the privacy page; the sound stays as it was.
        CoverCase{"CookieNoticeOverSound",
                  Cover::MenuCookieNotice,
                  0,
                  nullptr,
                  {650, 40},
                  {"stopAllEffects ", "playEffect sounds/selection.mp3", "musicVolume bg.mp3"},
                  {"cookiesShow", "touchState"},
                  "tindlePolicy"},
        CoverCase{"MenuMoreAppsOverSound",
                  Cover::MenuMoreApps,
                  0,
                  nullptr,
                  {650, 40},
                  kClick,
                  {},
                  nullptr},
        CoverCase{"SelectionMoreAppsOverSound",
                  Cover::SelectionMoreApps,
                  0,
                  nullptr,
                  {460, 40},
                  kClick,
                  {},
                  nullptr},
        CoverCase{"LoadingOverBannerPicture",
                  Cover::SelectionLoading,
                  0,
                  nullptr,
                  {300, 450},
                  kNone,
                  {},
                  nullptr},
        CoverCase{
            "LoadingOverBannerCross", Cover::SelectionLoading, 0, "cross", {}, kNone, {}, nullptr},
        CoverCase{"LevelOneCompleteOverMoreGames",
                  Cover::LevelComplete,
                  1,
                  "moreGames",
                  {},
                  kClick,
                  {},
                  nullptr},
        CoverCase{"LevelTwoCompleteOverMoreGames",
                  Cover::LevelComplete,
                  2,
                  "moreGames",
                  {},
                  kClick,
                  {},
                  nullptr},
        CoverCase{"LevelThreeCompleteOverMoreGames",
                  Cover::LevelComplete,
                  3,
                  "moreGames",
                  {},
                  kClick,
                  {},
                  nullptr},
        CoverCase{"LevelFourCompleteOverMoreGames",
                  Cover::LevelComplete,
                  4,
                  "moreGames",
                  {},
                  kClick,
                  {},
                  nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace app_tests
