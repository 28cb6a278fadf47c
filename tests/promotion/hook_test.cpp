/*
 * Plays the promotions around a level scene: the loading overlay, the big banner, the more-games
 * layer and the exit dialog, reached through the level's promo object. Closing the banner or the
 * more-games layer sets a stored flag; polls 2 s apart read the flags and lift or renew the block
 * on the level. So the tests work by the clock, and a wait that ends on the other side of a poll
 * changes the outcome. What the host is asked for is read from the recorded calls.
 */
#include <filesystem>
#include <fstream>
#include <ostream>

#include "engine/base/log.hpp"
#include "engine/files/file_utils.hpp"
#include "engine/scene/progress_bar.hpp"
#include "frame/content_files.hpp"
#include "promo_fixture.hpp"
#include "support/big_banner_probe.hpp"
#include "support/exit_menu_probe.hpp"
#include "support/more_games_probe.hpp"

namespace promo_test {
namespace {

using game::ScenePromotion;

class HookTest : public PromoTest {};

// The loading overlay is gone by 2.5 s, so the first tap fails because of the banner and the
// block. After the banner closes at 2.6 s the level stays blocked until the poll at 4 s; the later
// checks stand shortly before and shortly after it.
TEST_F(HookTest, EveryEntryBlocksUntilTheBannerIsClosedAndTheNextPollHasRun) {
    // A banner closed in an earlier scene does not count for this one.
    store().setBool("BigBannerCross", true);
    ProbeLevel* level = enterProbe();
    ASSERT_TRUE(level);
    EXPECT_TRUE(level->promo.blocked());
    EXPECT_FALSE(store().getBool("BigBannerCross", true));

    wait(2.5);
    tapNode(level->target);
    EXPECT_EQ(level->touchesTaken, 0);
    EXPECT_TRUE(level->promo.blocked());

    auto* banner = overlay<game::BigBannerPromotion>();
    ASSERT_TRUE(banner);
    tapNode(game::BigBannerPromotion::Probe{*banner}.closeButton());
    EXPECT_TRUE(store().getBool("BigBannerCross", false));
    // Closed at 2.6 s: the poll of 4 s is the first to see it.
    wait(1.1);
    tapNode(level->target);
    EXPECT_EQ(level->touchesTaken, 0);
    EXPECT_TRUE(level->promo.blocked());
    wait(0.4);
    EXPECT_FALSE(level->promo.blocked());
    tapNode(level->target);
    EXPECT_EQ(level->touchesTaken, 1);
    EXPECT_EQ(errorsText(), "");
}

// Two flags and two polls share one block, each poll going by its own flag. The more-games poll
// counts from the press at 2.2 s and the banner's from the entry, so they fall at 4.2 s and at 4 s
// and 6 s, and whichever ran last decides.
TEST_F(HookTest, TheFirstClosedPromotionLiftsTheBlockAndTheBannerPollTakesItBack) {
    ProbeLevel* level = enterProbe();
    waitOutLoadingOverlay();  // 2.2 s
    // The more-games button is pressed while the banner is still up.
    level->promo.openMoreGames();
    EXPECT_FALSE(store().getBool("MoreAppClick", true));
    auto* more = overlay<game::GamePlay>();
    ASSERT_TRUE(more);
    EXPECT_EQ(more->getLocalZOrder(), 31);
    wait(0.5);
    tapNode(game::GamePlay::Probe{*more}.closeButton());
    EXPECT_TRUE(store().getBool("MoreAppClick", false));
    EXPECT_FALSE(store().getBool("BigBannerCross", false));

    // The more-games poll (4.2 s) comes after the banner's (4 s) and lifts the block.
    wait(1.7);
    EXPECT_FALSE(level->promo.blocked());
    // The banner still covers the level, so nothing reaches it all the same.
    tapNode(level->target);
    EXPECT_EQ(level->touchesTaken, 0);
    // The banner's poll at 6 s blocks again, until the banner itself is closed.
    wait(2.0);
    EXPECT_TRUE(level->promo.blocked());
    tapNode(game::BigBannerPromotion::Probe{*overlay<game::BigBannerPromotion>()}.closeButton());
    wait(2.0);
    EXPECT_FALSE(level->promo.blocked());
    tapNode(level->target);
    EXPECT_EQ(level->touchesTaken, 1);
    EXPECT_EQ(errorsText(), "");
}

TEST_F(HookTest, MoreGamesButtonBlocksTheSceneUntilTheLayerIsClosed) {
    ProbeLevel* level = enterProbe();
    waitOutLoadingOverlay();
    tapNode(game::BigBannerPromotion::Probe{*overlay<game::BigBannerPromotion>()}.closeButton());
    wait(2.5);
    ASSERT_FALSE(level->promo.blocked());
    // Set beforehand, so that the false read below can only come from the button.
    store().setBool("MoreAppClick", true);
    tapNode(level->moreButton);
    EXPECT_TRUE(level->promo.blocked());
    EXPECT_FALSE(store().getBool("MoreAppClick", true));
    // A poll falls in this wait and finds the layer still open, so the block stays.
    wait(2.5);
    EXPECT_TRUE(level->promo.blocked());
    tapNode(game::GamePlay::Probe{*overlay<game::GamePlay>()}.closeButton());
    wait(2.0);
    EXPECT_FALSE(level->promo.blocked());
    EXPECT_EQ(errorsText(), "");
}

// The banner's scene file damaged in the content: laid over the built content, so everything
// else is found as before.
struct DamagedBannerCase {
    const char* name;
    const char* bytes;
};

void PrintTo(const DamagedBannerCase& c, std::ostream* os) {
    *os << c.name;
}

class DamagedBannerTest : public HookTest, public ::testing::WithParamInterface<DamagedBannerCase> {
protected:
    // The damaged directory becomes the content root and the built content goes behind it as
    // search paths. The old paths must be cleared first, or the intact banner file could still be
    // found ahead of the damaged one.
    void SetUp() override {
        HookTest::SetUp();
        std::filesystem::create_directories(damaged_.file("promotion"));
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before the scene reads it.
        std::ofstream(damaged_.file("promotion/BigBannerland.csb"), std::ios::binary)
            << GetParam().bytes;
        const std::string built = std::getenv("GAME_CONTENT_DIR");
        auto& files = eng::FileUtils::instance();
        files.clearSearchPaths();
        files.setContentRoot(damaged_.path());
        files.addSearchPath(built);
        for (const char* dir : game::kContentSearchPaths) files.addSearchPath(built + "/" + dir);
    }
    testing_support::TempDir damaged_;
};

TEST_P(DamagedBannerTest, ABannerThatCannotBeBuiltCountsAsClosed) {
    ProbeLevel* level = enterProbe();
    ASSERT_TRUE(level);
    // The flag is set during the entry itself, with no layer to close, so the poll at 2 s already
    // finds it.
    EXPECT_TRUE(store().getBool("BigBannerCross", false));
    // The entry's loading overlay has its own time; after it the level takes touches.
    waitOutLoadingOverlay();
    EXPECT_FALSE(level->promo.blocked());
    tapNode(level->target);
    EXPECT_EQ(level->touchesTaken, 1);
    EXPECT_NE(errorsText().find("BigBannerland.csb"), std::string::npos) << errorsText();
}

INSTANTIATE_TEST_SUITE_P(Content, DamagedBannerTest,
                         ::testing::Values(DamagedBannerCase{"Empty", ""},
                                           DamagedBannerCase{"Truncated", "{\"root\": {\"name\""},
                                           DamagedBannerCase{"Garbage", "\x01\x7fnot a scene"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HookTest, StoppingTheScenesActionsEndsThePolling) {
    ProbeLevel* level = enterProbe();
    level->stopAllActions();
    tapNode(game::BigBannerPromotion::Probe{*overlay<game::BigBannerPromotion>()}.closeButton());
    // The wait has room for two polls, yet the closed banner lifts nothing, since the polling
    // ended with the level's actions.
    wait(4.5);
    EXPECT_TRUE(level->promo.blocked());
}

// dialogRunsBeforeBaseEntry is what the probe must see when the engine's entry is reached: the
// dialog is there already with AfterExitDialog and not yet with BeforeExitDialog.
struct EntryOrderCase {
    ScenePromotion::BaseEntry order;
    bool dialogRunsBeforeBaseEntry;
};

class EntryOrderTest : public HookTest, public ::testing::WithParamInterface<EntryOrderCase> {};

// Where the engine's own entry runs decides whether the dialog enters through it or on its own.
class OrderProbe : public ProbeLevel {
public:
    void onEnter() override {
        promo.enter(
            [this] {
                // Looked at from inside the callback, as after enter() the dialog is there in both
                // orders.
                dialogBeforeBase = promo.exitDialog() != nullptr;
                game::SceneFrame::onEnter();
            },
            order);
    }
    bool dialogBeforeBase = false;
};

TEST_P(EntryOrderTest, BaseEntryRunsWhereTheSceneNeedsIt) {
    // Set before the scene is created, since onEnter() passes it on to enter().
    ProbeLevel::order = GetParam().order;
    start(game::SceneFrame::createPlainScene<OrderProbe>());
    auto* level = layer<OrderProbe>();
    ASSERT_TRUE(level);
    EXPECT_EQ(level->dialogBeforeBase, GetParam().dialogRunsBeforeBaseEntry);
    game::exitMenu* dialog = level->promo.exitDialog();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isRunning());
    EXPECT_EQ(dialog->getLocalZOrder(), 30);
    EXPECT_EQ(dialog->getGlobalZOrder(), 16);
    EXPECT_EQ(overlay<game::BigBannerPromotion>()->getLocalZOrder(), 31);
    // The back key reaches the dialog of either kind of scene.
    key(eng::KeyCode::Back);
    EXPECT_TRUE(game::exitMenu::Probe{*dialog}.isOpen());
    EXPECT_EQ(errorsText(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Orders, EntryOrderTest,
    ::testing::Values(EntryOrderCase{ScenePromotion::BaseEntry::AfterExitDialog, true},
                      EntryOrderCase{ScenePromotion::BaseEntry::BeforeExitDialog, false}));

TEST_F(HookTest, OverlayFillsItsBarAndAsksForTheInterstitialOnTime) {
    ProbeLevel* level = enterProbe();
    game::loadAd& ad = level->promo.adOverlay();
    ASSERT_TRUE(ad.backdrop());
    EXPECT_EQ(ad.backdrop()->getParent(), level);
    EXPECT_EQ(ad.backdrop()->getLocalZOrder(), 33);
    EXPECT_EQ(ad.backdrop()->getFile(), "promotion/Adloading/bg.png");
    EXPECT_EQ(ad.strip()->getFile(), "promotion/Adloading/strip.png");
    EXPECT_EQ(ad.progressBar()->getFile(), "promotion/Adloading/bar.png");
    // 34 per cent of the height of 640 is 217.6, which puts the strip at 320 - 217.6 = 102.4, in
    // the middle across.
    EXPECT_EQ(ad.strip()->getPosition(), eng::Vec2(480, 320 - 640 * 34.0f / 100));
    EXPECT_EQ(ad.progressBar()->getPosition(), ad.strip()->getPosition());
    EXPECT_TRUE(store().getBool("isOnLoading", false));
    EXPECT_FALSE(store().getBool("BigBannerload", true));
    EXPECT_EQ(store().getInt("load", 0), 1);
    EXPECT_EQ(adCalls().front(), "loadAd(2)");

    wait(0.9);
    // Still empty at 0.9 s and about half full at 1.5 s, which fits a bar that fills between 1 s
    // and 2 s.
    EXPECT_EQ(ad.progressBar()->getPercentage(), 0);
    wait(0.6);
    EXPECT_NEAR(ad.progressBar()->getPercentage(), 50, 5);
    wait(0.57);  // 2.07 s
    EXPECT_FALSE(store().getBool("isOnLoading", true));
    // The overlay outlives the request for the interstitial by a moment: it is still there at 2.07
    // s and gone at 2.27 s.
    ASSERT_TRUE(ad.backdrop());
    const auto& calls = eng::Platform::instance().hostCalls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().method, "showAd");
    EXPECT_EQ(calls.back().arg, "2");
    EXPECT_NEAR(calls.back().t, 2.0, 0.04);
    wait(0.2);  // 2.27 s
    EXPECT_EQ(ad.backdrop(), nullptr);
    EXPECT_EQ(level->getChildByName("adLoading"), nullptr);
    EXPECT_TRUE(store().getBool("BigBannerload", false));
    EXPECT_EQ(errorsText(), "");
}

class UseCaseTest : public HookTest, public ::testing::WithParamInterface<int> {};

// With 0 or 3 the overlay is still up after 6 s, its loading flag stays set and no interstitial is
// asked for; with 1 or 2 all three turn out the other way.
TEST_P(UseCaseTest, OnlyCasesOneAndTwoCloseTheOverlay) {
    const int useCase = GetParam();
    store().setInt("useCase", useCase);
    store().setInt("load", 7);
    ProbeLevel* level = enterProbe();
    wait(6);
    const bool closes = useCase == 1 || useCase == 2;
    EXPECT_EQ(level->getChildByName("adLoading") == nullptr, closes);
    EXPECT_EQ(store().getBool("isOnLoading", false), !closes);
    EXPECT_EQ(store().getBool("BigBannerload", false), closes);
    int interstitials = 0;
    for (const auto& c : adCalls()) interstitials += c == "showAd(2)";
    EXPECT_EQ(interstitials, closes ? 1 : 0);
    EXPECT_EQ(errorsText(), "");
}

INSTANTIATE_TEST_SUITE_P(Cases, UseCaseTest, ::testing::Values(0, 1, 2, 3));

TEST_F(HookTest, EnteringTwiceAsksForTwoInterstitials) {
    ProbeLevel* first = enterProbe();
    wait(2.5);
    first->music().runScene(game::SceneFrame::createPlainScene<ProbeLevel>());
    // Long enough for the second scene's overlay to ask for its own interstitial, which comes 2 s
    // after an entry.
    wait(3.5);
    ASSERT_NE(layer<ProbeLevel>(), first);
    int loads = 0, shows = 0;
    for (const auto& c : adCalls()) {
        loads += c == "loadAd(2)";
        shows += c == "showAd(2)";
    }
    EXPECT_EQ(loads, 2);
    EXPECT_EQ(shows, 2);
    EXPECT_EQ(errorsText(), "");
}

TEST_F(HookTest, HostIsAskedForAdsInOrder) {
    ProbeLevel* level = enterProbe();
    auto* banner = overlay<game::BigBannerPromotion>();
    wait(2.5);
    tapNode(game::BigBannerPromotion::Probe{*banner}.closeButton());
    wait(2.0);
    tapNode(level->moreButton);
    tapNode(game::GamePlay::Probe{*overlay<game::GamePlay>()}.closeButton());
    // The whole list is compared, so a call too many, a missing one or two in the wrong order
    // fails the test.
    EXPECT_EQ(adCalls(),
              (std::vector<std::string>{"loadAd(2)", "hideAd(1)", "showAd(2)", "loadAd(1)",
                                        "showAd(1)", "hideAd(1)", "loadAd(1)", "showAd(1)"}));
    EXPECT_EQ(errorsText(), "");
}

// Takes the activity's place: it records the calls in the order made and answers the same string
// whichever method is asked.
class FakeHost : public eng::HostActivity {
public:
    void callVoid(const std::string& method, int arg) override {
        calls.push_back(method + "(" + std::to_string(arg) + ")");
    }
    std::string callString(const std::string& method) override {
        calls.push_back(method + "()");
        return answer;
    }
    std::string answer;
    std::vector<std::string> calls;
};

TEST_F(HookTest, RootKeepsTheHostsDeviceIdAndForwardsTheKinds) {
    FakeHost host;
    eng::Platform::instance().setHostActivity(&host);
    host.answer = "device-42";
    std::string logged;
    eng::Log::setSink([&logged](eng::LogPriority, std::string_view, std::string_view text) {
        logged += std::string(text) + "\n";
    });
    // Building a Root asks the host for the id, so the host and the log sink must be in place by
    // now.
    game::Root root;
    eng::Log::setSink({});
    EXPECT_EQ(root.deviceId, "device-42");
    // The log says an id came, never which.
    EXPECT_EQ(logged.find("device-42"), std::string::npos) << logged;
    EXPECT_NE(logged.find("device id received"), std::string::npos) << logged;
    root.loadAds(1);
    root.showAds(2);
    root.hideAds(1);
    EXPECT_EQ(host.calls,
              (std::vector<std::string>{"getUniqueID()", "loadAd(1)", "showAd(2)", "hideAd(1)"}));
    host.answer.clear();
    // An empty answer from the host gives the built-in id. This Root asks the host once more, so
    // it has to come after the calls are compared.
    EXPECT_EQ(game::Root().deviceId, "1234567890");
    EXPECT_EQ(game::Root::getInstance(), game::Root::getInstance());
}

}  // namespace
}  // namespace promo_test
