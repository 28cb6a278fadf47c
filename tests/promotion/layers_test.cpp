/*
 * Runs the banner and more-apps layers over ProbeLevel and judges them by what a tap leaves
 * behind: opened links, store flags, host calls, the current animation and the pictures shown. A
 * test that needs a feed plants it in the store and the writable directory first, then enters the
 * probe, so the layers find it when they come up. Taps that must reach a layer come after the
 * loading overlay or an animation has been waited out, as the screens change over time. The probes
 * reach the layers' nodes, while the touches go through the scene as a player's would.
 */
#include "promo_fixture.hpp"
#include "support/big_banner_probe.hpp"
#include "support/more_games_probe.hpp"

namespace promo_test {
namespace {

class BannerTest : public PromoTest {
protected:
    // Looked up afresh on each call among the level's children, so it is null until enterProbe()
    // has put the banner up. The two helpers below dereference it and need the level entered
    // first.
    game::BigBannerPromotion* banner() { return overlay<game::BigBannerPromotion>(); }
    game::BigBannerPromotion::Probe probe() { return {*banner()}; }
    eng::Sprite* picture() { return dynamic_cast<eng::Sprite*>(probe().bannerPicture()); }
    // A point on the banner's picture clear of the exit dialog's buttons.
    const eng::Vec2 kOnPicture{300, 450};
};

TEST_F(BannerTest, WithoutAFeedTheBannerShowsItsOwnPictureAndOpensNothing) {
    enterProbe();
    ASSERT_TRUE(banner());
    EXPECT_FALSE(probe().feedReady());
    EXPECT_EQ(picture()->getFile(), "promotion/bigbanner/white.png");
    EXPECT_EQ(probe().bannerTimeline()->getCurrentAnimation(), "ShowAdd");
    // The close button sits 90 points below where the banner file puts it.
    EXPECT_EQ(probe().closeButton()->getPosition(), eng::Vec2(890, 530));
    wait(1);
    tap(kOnPicture);
    EXPECT_TRUE(urls().empty());
    EXPECT_EQ(errorsText(), "");
}

// The two planted pictures differ in width, portrait 300 by 400 and landscape 640 by 400, so the
// size check tells which one is shown as well as the path does.
TEST_F(BannerTest, WithADownloadedFeedTheBannerShowsTheLandscapePicture) {
    downloadedBanner("market://details?id=puzzle.party");
    enterProbe();
    EXPECT_TRUE(probe().feedReady());
    EXPECT_EQ(picture()->getFile(), store().getString("ImagePathgameName1.png"));
    EXPECT_EQ(picture()->getContentSize(), eng::Size(640, 400));
    EXPECT_EQ(errorsText(), "");
}

struct LinkCase {
    const char* name;
    // When false, the link alone is stored, without the names, pictures and completion flags of a
    // finished download.
    bool downloaded;
    const char* link;
    bool exitDialogShown;
    bool opens;
};

class BannerLinkTest : public BannerTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(BannerLinkTest, PictureOpensTheStoreLinkOnlyWhenItMay) {
    const LinkCase& c = GetParam();
    if (c.downloaded) {
        downloadedBanner(c.link);
    } else {
        // A link left in the store with no finished feed behind it must not be enough to open
        // anything.
        store().setString("BiggBannerlinkget0", c.link);
    }
    enterProbe();
    waitOutLoadingOverlay();
    if (c.exitDialogShown) key(eng::KeyCode::Back);
    // Checked in both directions before the tap, so a case cannot pass because the dialog failed
    // to appear or was up uninvited.
    EXPECT_EQ(store().getBool("exitVisible", false), c.exitDialogShown);
    tap(kOnPicture);
    if (c.opens) {
        // Comparing the whole list also catches a link opened twice by one tap.
        EXPECT_EQ(urls(), std::vector<std::string>{c.link});
    } else {
        EXPECT_TRUE(urls().empty());
    }
    EXPECT_EQ(errorsText(), "");
}

// The first case meets every condition and opens the link; each other case takes away one of them,
// the feed, the link or the clear view, and must open nothing.
INSTANTIATE_TEST_SUITE_P(
    Links, BannerLinkTest,
    ::testing::Values(LinkCase{"Downloaded", true, "market://details?id=puzzle.party", false, true},
                      LinkCase{"NoFeed", false, "market://details?id=puzzle.party", false, false},
                      LinkCase{"EmptyLink", true, "", false, false},
                      LinkCase{"ExitDialogShown", true, "market://details?id=puzzle.party", true,
                               false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BannerTest, EveryTouchClicksAndClosingEmptiesTheBannerForGood) {
    downloadedBanner("market://details?id=puzzle.party");
    enterProbe();
    waitOutLoadingOverlay();
    tap(eng::Vec2(700, 600));
    EXPECT_EQ(audioCalls("playEffect", "sounds/selection.mp3"), 1);
    // Taken while the button is still showing, because the same point is tapped again after the
    // button has gone.
    const eng::Vec2 cross = eng::worldCentre(*probe().closeButton());
    tap(cross);
    EXPECT_TRUE(store().getBool("BigBannerCross", false));
    EXPECT_EQ(probe().bannerTimeline()->getCurrentAnimation(), "Empty");
    // The gate is shut by hand so that its opening can only come from the close. It is still shut
    // 0.4 seconds after that and open by 0.6. Each read passes the opposite of the expected value
    // as its default, so a missing key fails too.
    store().setBool("touchState", false);
    wait(0.4);
    EXPECT_FALSE(store().getBool("touchState", true));
    wait(0.2);
    EXPECT_TRUE(store().getBool("touchState", false));
    wait(1);
    EXPECT_FALSE(probe().closeButton()->isVisible());
    EXPECT_FALSE(probe().bannerPicture()->isVisible());
    // The layer stays and still hears touches, but nothing on it acts any more.
    store().setBool("BigBannerCross", false);
    tap(kOnPicture);
    tap(cross);
    // The flag was cleared just before, so a close button that still acted would have set it
    // again.
    EXPECT_FALSE(store().getBool("BigBannerCross", true));
    EXPECT_TRUE(urls().empty());
    // One sound for each of the four taps: beside the picture, on the cross, then on both the
    // picture and the cross once the banner is empty.
    EXPECT_EQ(audioCalls("playEffect", "sounds/selection.mp3"), 4);
    EXPECT_EQ(errorsText(), "");
}

TEST_F(BannerTest, TheCloseButtonAsksForAnAdEachTimeItIsPressed) {
    enterProbe();
    waitOutLoadingOverlay();
    const eng::Vec2 cross = eng::worldCentre(*probe().closeButton());
    tap(cross);
    // Pressed again before the closing animation has taken the button away.
    tap(cross);
    int loads = 0, shows = 0;
    for (const auto& c : adCalls()) {
        // Each comparison adds 0 or 1, so other host calls are passed over and the order of loads
        // and shows is not checked.
        loads += c == "loadAd(1)";
        shows += c == "showAd(1)";
    }
    EXPECT_EQ(loads, 2);
    EXPECT_EQ(shows, 2);
}

class MoreAppsTest : public PromoTest {
protected:
    // Once the entry's loading overlay has gone: the more-games button is off until then.
    game::GamePlay* openMoreApps(ProbeLevel* level) {
        waitOutLoadingOverlay();
        level->promo.openMoreGames();
        // Gives the opening animation time to play before a test touches the screen.
        wait(0.6);
        return overlay<game::GamePlay>();
    }
    static game::GamePlay::Probe probe(const game::GamePlay& more) { return {more}; }
};

TEST_F(MoreAppsTest, WithoutAFeedTheTilesKeepTheirPicturesAndOpenNothing) {
    game::GamePlay* more = openMoreApps(enterProbe());
    ASSERT_TRUE(more);
    EXPECT_FALSE(probe(*more).feedReady());
    // Set while the more-apps screen is up; the closing test below expects it to be cleared again.
    EXPECT_TRUE(store().getBool("hidetestbaanner", false));
    for (int i = 0; i < game::GamePlay::kTiles; ++i) {
        auto* tile = dynamic_cast<eng::Sprite*>(probe(*more).gameTile(i));
        ASSERT_TRUE(tile) << i;
        EXPECT_EQ(tile->getFile(), "promotion/moreapps/game" + std::to_string(i) + ".png");
    }
    tapNode(probe(*more).gameTile(0));
    EXPECT_TRUE(urls().empty());
    EXPECT_EQ(errorsText(), "");
}

TEST_F(MoreAppsTest, WithADownloadedFeedTilesShowTheirGamesAndOpenTheirLinksPageByPage) {
    downloadedMoreApps(game::GamePlay::kTiles);
    game::GamePlay* more = openMoreApps(enterProbe());
    ASSERT_TRUE(probe(*more).feedReady());
    const std::string w = eng::FileUtils::instance().writablePath();
    for (int i = 0; i < game::GamePlay::kTiles; ++i) {
        auto* tile = dynamic_cast<eng::Sprite*>(probe(*more).gameTile(i));
        EXPECT_EQ(tile->getFile(), w + "moregameName" + std::to_string(i) + ".jpg");
        // Each planted picture has its own width, 180 for tile 0 up to 190 for tile 10, so a tile
        // given another game's picture is caught.
        EXPECT_EQ(tile->getContentSize().width, float(180 + i));
    }
    // The first page shows tiles 0 to 5; the second, after next, 6 to 10.
    EXPECT_FALSE(probe(*more).gameTile(7)->isVisible());
    tapNode(probe(*more).gameTile(2));
    tapNode(probe(*more).nextPageButton());
    EXPECT_EQ(probe(*more).moreTimeline()->getCurrentAnimation(), "nextScreen");
    // The page turn is animated, so tiles of the old page are hidden, and those of the new one can
    // be tapped, only after this wait.
    wait(1);
    EXPECT_FALSE(probe(*more).gameTile(2)->isVisible());
    EXPECT_FALSE(probe(*more).nextPageButton()->isVisible());
    tapNode(probe(*more).gameTile(7));
    tapNode(probe(*more).backPageButton());
    EXPECT_EQ(probe(*more).moreTimeline()->getCurrentAnimation(), "showScreen");
    wait(1);
    tapNode(probe(*more).gameTile(0));
    // One tap on each visit to a page, in order: tile 2, tile 7 after next, tile 0 after back.
    EXPECT_EQ(urls(),
              (std::vector<std::string>{"market://details?id=game2", "market://details?id=game7",
                                        "market://details?id=game0"}));
    EXPECT_EQ(errorsText(), "");
}

TEST_F(MoreAppsTest, AShortFeedLeavesTheOtherTilesAsTheyAre) {
    // Games 0 to 2 are stored, so tile 2 is the last with a game and tile 4 lies past the end of
    // the feed.
    downloadedMoreApps(3);
    game::GamePlay* more = openMoreApps(enterProbe());
    EXPECT_EQ(dynamic_cast<eng::Sprite*>(probe(*more).gameTile(2))->getFile(),
              eng::FileUtils::instance().writablePath() + "moregameName2.jpg");
    EXPECT_EQ(dynamic_cast<eng::Sprite*>(probe(*more).gameTile(4))->getFile(),
              "promotion/moreapps/game4.png");
    tapNode(probe(*more).gameTile(4));
    EXPECT_TRUE(urls().empty());
    EXPECT_EQ(errorsText(), "");
}

TEST_F(MoreAppsTest, ClosingEmptiesTheScreenAndOpensTheGate) {
    downloadedMoreApps(game::GamePlay::kTiles);
    ProbeLevel* level = enterProbe();
    waitOutLoadingOverlay();
    // Opened directly and not through openMoreApps(), whose wait would let the opening animation
    // finish before the close is tapped.
    level->promo.openMoreGames();
    game::GamePlay* more = overlay<game::GamePlay>();
    // Before the opening animation has finished: one frame into its fade in (on its very first
    // frame it is drawn clear, so the banner it comes over is what the child sees and touches).
    frame();
    tapNode(probe(*more).closeButton());
    EXPECT_TRUE(store().getBool("MoreAppClick", false));
    EXPECT_FALSE(store().getBool("hidetestbaanner", true));
    EXPECT_EQ(probe(*more).moreTimeline()->getCurrentAnimation(), "Empty");
    store().setBool("touchState", false);
    wait(0.6);
    EXPECT_TRUE(store().getBool("touchState", false));
    wait(0.5);
    std::vector<eng::Node*> all{probe(*more).closeButton(), probe(*more).nextPageButton(),
                                probe(*more).backPageButton()};
    for (int i = 0; i < game::GamePlay::kTiles; ++i) all.push_back(probe(*more).gameTile(i));
    for (auto* n : all) EXPECT_FALSE(n->isVisible()) << n->getName();
    // Closing hides the contents but leaves the layer attached to the level, which is why the taps
    // below must still be shown to do nothing.
    EXPECT_EQ(more->getParent(), level);
    // The gate is open again by now, so a shut gate cannot be what stops these taps. Hidden nodes
    // keep a position to aim at.
    for (auto* n : all) tap(eng::worldCentre(*n));
    EXPECT_TRUE(urls().empty());
    // A page button that still acted would have replaced this with "nextScreen" or "showScreen".
    EXPECT_EQ(probe(*more).moreTimeline()->getCurrentAnimation(), "Empty");
    EXPECT_EQ(errorsText(), "");
}

}  // namespace
}  // namespace promo_test
