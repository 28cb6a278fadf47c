// The promotion screens as a feed server makes them: feeds and pictures come from a server on
// loopback through the real feed client and downloader, then the banner and the more-apps screen
// are opened and touched as a child would.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/main_queue.hpp"
#include "engine/net/net_service.hpp"
#include "promo_fixture.hpp"
#include "support/big_banner_probe.hpp"
#include "support/http_test_server.hpp"
#include "support/more_games_probe.hpp"
#include "support/png_bytes.hpp"

namespace promo_test {
namespace {

using testing_support::HttpReply;

class PromotedPicturesTest : public PromoTest {
protected:
    void SetUp() override {
        PromoTest::SetUp();
        Promotion::getInstance()->setFeedBaseUrl(server.base());
    }

    // The network works in real time: waits (bounded) until every request and download has
    // finished and its result has run.
    static void settleFeeds() {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (eng::net::activeTransfers() > 0 || eng::MainQueue::instance().pending() > 0) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline);
            eng::MainQueue::instance().drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    // A compressed PNG of one colour, as a picture server would send it.
    std::string pngFile(int w, int h, SDL_Color colour = {250, 120, 30, 255}) {
        const std::string path = data_.file("served.png");
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, colour.r, colour.g, colour.b, colour.a));
        EXPECT_EQ(IMG_SavePNG(s, path.c_str()), 0) << IMG_GetError();
        SDL_FreeSurface(s);
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Replies that are made when the case runs: pictures are drawn then, and addresses name the
    // server's port.
    HttpReply reply(const std::string& answer) {
        if (answer == "404") return HttpReply::code(404);
        if (answer == "huge") return HttpReply::ok(testing_support::pngAnnouncing(20000, 20000));
        if (answer.starts_with("png ")) {
            int w = 0, h = 0;
            std::sscanf(answer.c_str(), "png %dx%d", &w, &h);
            return HttpReply::ok(pngFile(w, h));
        }
        return HttpReply::ok(answer);  // served as it is, picture or not
    }

    // The banner feed of one game whose pictures the server answers so, fetched by the feed
    // client; then the probe entered and its loading overlay waited out, the banner up.
    game::BigBannerPromotion* bannerOf(const std::string& portrait, const std::string& landscape) {
        server.route(
            "/mobileGameAd.xml",
            HttpReply::ok("<ads><game><name>Sunny Farm</name><portrait>" + server.url("p.jpg") +
                          "</portrait><landscape>" + server.url("l.jpg") +
                          "</landscape><link>market://details?id=sunny.farm</link></game>"
                          "</ads>"));
        server.route("/p.jpg", reply(portrait));
        server.route("/l.jpg", reply(landscape));
        Promotion::getInstance()->callForLinks();
        settleFeeds();
        enterProbe();
        waitOutLoadingOverlay();
        return overlay<game::BigBannerPromotion>();
    }

    // The more-apps feed the server has routed, fetched by the feed client; then the probe
    // entered, its loading overlay waited out and the more-apps screen opened.
    game::GamePlay* moreGamesShown() {
        Promotion::getInstance()->callforMoreApps();
        settleFeeds();
        ProbeLevel* level = enterProbe();
        waitOutLoadingOverlay();
        level->promo.openMoreGames();
        wait(0.6);
        return overlay<game::GamePlay>();
    }

    testing_support::HttpTestServer server;
};

// ---- The big banner

struct BannerCase {
    const char* name;
    std::string portrait;  // how the server answers for each picture (see reply())
    std::string landscape;
    bool showsLandscape;  // the downloaded landscape picture, else the banner's own
    eng::Size pictureSize;
    std::vector<eng::Vec2> taps;
    int storeOpens;       // of the taps, how many open the promoted game
    std::string refusal;  // the engine error about the landscape, if any
};

void PrintTo(const BannerCase& c, std::ostream* os) {
    *os << c.name;
}

class BannerPictureTest : public PromotedPicturesTest,
                          public ::testing::WithParamInterface<BannerCase> {};

TEST_P(BannerPictureTest, ShowsAndOpensOnlyThePictureItHas) {
    const BannerCase& c = GetParam();
    auto* banner = bannerOf(c.portrait, c.landscape);
    ASSERT_TRUE(banner);
    auto* picture =
        dynamic_cast<eng::Sprite*>(game::BigBannerPromotion::Probe{*banner}.bannerPicture());
    EXPECT_EQ(picture->getFile(), c.showsLandscape
                                      ? eng::FileUtils::instance().writablePath() + "gameName1.jpg"
                                      : "promotion/bigbanner/white.png");
    EXPECT_EQ(picture->getContentSize(), c.pictureSize);
    for (const eng::Vec2& p : c.taps) tap(p);
    EXPECT_EQ(urls(),
              std::vector<std::string>(size_t(c.storeOpens), "market://details?id=sunny.farm"));
    EXPECT_EQ(errorsText(), c.refusal.empty() ? ""
                                              : "download of \"" + server.url("l.jpg") +
                                                    "\" refused: " + c.refusal + "\n");
}

// The banner's frame is 720 by 440 around (480, 330); its close button spans x 842 to 938 and
// y 482 to 578.
const eng::Vec2 kOnPicture{300, 450};
const eng::Vec2 kBesideTheCloseButton{825, 530};

INSTANTIATE_TEST_SUITE_P(
    Pictures, BannerPictureTest,
    ::testing::Values(
        BannerCase{"LandscapeOverTheBound",
                   "png 300x500",
                   "huge",
                   false,
                   {720, 440},
                   {kOnPicture},
                   0,
                   "20000x20000 pixels, larger than the 4096x4096 allowed"},
        // Shrunk to the frame's height and centred in it: x 150 to 810.
        BannerCase{"LandscapeFarLargerThanItsFrame",
                   "png 300x500",
                   "png 3000x2000",
                   true,
                   {660, 440},
                   {kBesideTheCloseButton, kOnPicture},
                   1,
                   ""},
        BannerCase{"PortraitNotFound", "404", "png 640x400", true, {640, 400}, {kOnPicture}, 1, ""},
        BannerCase{"LandscapeIsText",
                   "png 300x500",
                   "<html><body>Not Found</body></html>",
                   false,
                   {720, 440},
                   {kOnPicture},
                   0,
                   "not a PNG or JPEG picture"}),
    [](const auto& info) { return std::string(info.param.name); });

// A data directory named relative to where the game started: the picture's stored path must
// still name the downloaded file (a relative name would be looked up in the content). The game
// starts in the test's own directory and carries on in another one inside it, so whatever a
// relative name is taken against, the pictures land nowhere but there.
TEST_F(PromotedPicturesTest, WithARelativeDataDirectoryTheDownloadedBannerIsShown) {
    {
        testing_support::InDirectory started(data_.path());
        eng::FileUtils::instance().setWritablePath("saves");
    }
    std::filesystem::create_directories(data_.file("elsewhere"));
    testing_support::InDirectory elsewhere(data_.file("elsewhere"));
    auto* banner = bannerOf("png 300x500", "png 640x400");
    ASSERT_TRUE(banner);
    EXPECT_EQ(dynamic_cast<eng::Sprite*>(game::BigBannerPromotion::Probe{*banner}.bannerPicture())
                  ->getFile(),
              data_.path() + "/saves/gameName1.jpg");
    tap(kOnPicture);
    EXPECT_EQ(urls(), std::vector<std::string>{"market://details?id=sunny.farm"});
    EXPECT_EQ(errorsText(), "");
}

// ---- The more-apps screen

struct TilesCase {
    const char* name;
    bool earlierElevenStored;  // a run before this one stored eleven other games
    int games;
    int gameWithoutLink;                  // -1: every game has its link
    std::map<int, std::string> pictures;  // answers other than a small picture of its own
    std::string shown;   // per tile: '#' shows its game's picture, '.' the screen's own
    std::string opened;  // per tile touched: '#' opens its own game, '.' nothing, 'x' another
    eng::Size firstTile;
};

void PrintTo(const TilesCase& c, std::ostream* os) {
    *os << c.name;
}

class TilePictureTest : public PromotedPicturesTest,
                        public ::testing::WithParamInterface<TilesCase> {};

TEST_P(TilePictureTest, EachTileStandsForItsOwnGameAlone) {
    const TilesCase& c = GetParam();
    if (c.earlierElevenStored) {
        downloadedMoreApps(game::GamePlay::kTiles);
        store().setBool("downloadmoreapps", false);  // as every start-up does
    }
    std::string feed = "<ads>";
    for (int i = 0; i < c.games; ++i) {
        const std::string n = std::to_string(i);
        feed += "<game><name>G" + n + "</name><image>" + server.url("m" + n + ".png") + "</image>";
        if (i != c.gameWithoutLink) feed += "<link>market://details?id=g" + n + "</link>";
        feed += "</game>";
        auto special = c.pictures.find(i);
        server.route("/m" + n + ".png", special != c.pictures.end()
                                            ? reply(special->second)
                                            : reply("png " + std::to_string(180 + i) + "x120"));
    }
    server.route("/mobileGameAd2.xml", HttpReply::ok(feed + "</ads>"));
    auto* more = moreGamesShown();
    ASSERT_TRUE(more);
    const std::string w = eng::FileUtils::instance().writablePath();
    std::string shown;
    for (int i = 0; i < game::GamePlay::kTiles; ++i) {
        auto* tile = dynamic_cast<eng::Sprite*>(game::GamePlay::Probe{*more}.gameTile(i));
        shown += tile->getFile() == w + "moregameName" + std::to_string(i) + ".jpg" ? '#' : '.';
    }
    EXPECT_EQ(shown, c.shown);
    const eng::Size first = game::GamePlay::Probe{*more}.gameTile(0)->getContentSize();
    EXPECT_NEAR(first.width, c.firstTile.width, 0.01);
    EXPECT_NEAR(first.height, c.firstTile.height, 0.01);

    // The first page holds tiles 0 to 5, the second 6 to 10.
    std::string opened;
    for (int i = 0; i < game::GamePlay::kTiles; ++i) {
        if (i == 6) {
            tapNode(game::GamePlay::Probe{*more}.nextPageButton());
            wait(1);
        }
        const size_t before = urls().size();
        tapNode(game::GamePlay::Probe{*more}.gameTile(i));
        const std::vector<std::string> now = urls();
        const std::vector<std::string> own{"market://details?id=g" + std::to_string(i)};
        opened += now.size() == before                                                     ? '.'
                  : std::vector<std::string>(now.begin() + long(before), now.end()) == own ? '#'
                                                                                           : 'x';
    }
    EXPECT_EQ(opened, c.opened);
}

INSTANTIATE_TEST_SUITE_P(
    Feeds, TilePictureTest,
    ::testing::Values(
        TilesCase{"OneOfElevenNotFound",
                  false,
                  11,
                  -1,
                  {{4, "404"}},
                  "####.######",
                  "####.######",
                  {180, 120}},
        TilesCase{"TextServedAsPicture",
                  false,
                  11,
                  -1,
                  {{2, "Not Found"}},
                  "##.########",
                  "##.########",
                  {180, 120}},
        TilesCase{
            "ThreeGamesAfterEleven", true, 3, -1, {}, "###........", "###........", {180, 120}},
        TilesCase{"GameWithoutLink", false, 11, 1, {}, "###########", "#.#########", {180, 120}},
        // Shrunk into its 200 by 150 cell, so it covers no other tile.
        TilesCase{"PictureFarLargerThanItsCell",
                  false,
                  11,
                  -1,
                  {{0, "png 3000x2000"}},
                  "###########",
                  "###########",
                  {200, 133.333f}}),
    [](const auto& info) { return std::string(info.param.name); });

// The three pictures a hand-written feed names, each of its own colour.
const std::map<std::string, SDL_Color> kHandPictures = {
    {"red", {230, 20, 20, 255}}, {"green", {20, 200, 40, 255}}, {"blue", {30, 60, 220, 255}}};

// Which of them a sprite shows at its centre; empty for any other picture.
std::string colourAtCentre(const eng::Sprite& sprite) {
    const eng::TexturePtr& texture = sprite.getTexture();
    SDL_Surface* s = texture ? texture->surface() : nullptr;
    if (!s) return "";
    const auto* p = static_cast<const uint8_t*>(s->pixels) + (s->h / 2) * s->pitch + (s->w / 2) * 4;
    for (const auto& [name, c] : kHandPictures)
        if (p[0] == c.r && p[1] == c.g && p[2] == c.b) return name;
    return "";
}

// A feed's pictures cost what they are shown at, whatever their size in the file: eleven of
// 1600 by 1200 (7.7 MB each decoded whole) hold eleven tiles of 200 by 150.
TEST_F(PromotedPicturesTest, BigPicturesHoldOnlyThePixelsTheirTilesShow) {
    std::string feed = "<ads>";
    for (int i = 0; i < game::GamePlay::kTiles; ++i) {
        const std::string n = std::to_string(i);
        feed += "<game><name>G" + n + "</name><image>" + server.url("m" + n + ".png") +
                "</image><link>market://details?id=g" + n + "</link></game>";
    }
    server.route("/mobileGameAd2.xml", HttpReply::ok(feed + "</ads>"));
    const std::string big = pngFile(1600, 1200, {20, 200, 40, 255});
    for (int i = 0; i < game::GamePlay::kTiles; ++i)
        server.route("/m" + std::to_string(i) + ".png", HttpReply::ok(big));
    auto* more = moreGamesShown();
    ASSERT_TRUE(more);
    const std::string w = eng::FileUtils::instance().writablePath();
    for (int i : {0, 10}) {
        auto* tile = dynamic_cast<eng::Sprite*>(game::GamePlay::Probe{*more}.gameTile(i));
        EXPECT_EQ(tile->getFile(), w + "moregameName" + std::to_string(i) + ".jpg");
        EXPECT_EQ(tile->getContentSize(), eng::Size(200, 150));
        EXPECT_EQ(colourAtCentre(*tile), "green");
    }
    EXPECT_EQ(eng::TextureCache::instance().heldPixelBytes(w), 11u * 200 * 150 * 4);
    EXPECT_EQ(errorsText(), "");
}

// A screen that shows promoted pictures in frames of its own.
class PictureWall : public game::PromotionScreen {
public:
    bool onTouchBegan(const std::vector<eng::Touch*>&, eng::Event*) override { return false; }
    void onTouchMoved(const std::vector<eng::Touch*>&, eng::Event*) override {}
    void onTouchEnded(const std::vector<eng::Touch*>&, eng::Event*) override {}
    bool show(eng::Node* sprite, const std::string& path) {
        return showPromotedPicture(sprite, path);
    }
};

// However large their frames, one screen's pictures hold 4 MB at most: the one that would take
// them over shows nothing, and says so.
TEST_F(PromotedPicturesTest, AScreensPicturesHoldNoMoreThanItsBound) {
    auto wall = eng::Node::make<PictureWall>();
    std::vector<std::shared_ptr<eng::Sprite>> frames;
    std::vector<bool> shown;
    for (int i = 0; i < 3; ++i) {
        auto sprite = eng::Sprite::create("promotion/bigbanner/white.png");
        sprite->setContentSize(eng::Size(960, 640));
        const std::string file = "wall" + std::to_string(i) + ".jpg";
        shown.push_back(wall->show(sprite.get(), writePicture(file, 1920, 1280)));
        frames.push_back(sprite);
    }
    EXPECT_EQ(shown, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(frames[1]->getFile(), "promotion/bigbanner/white.png");
    const std::string w = eng::FileUtils::instance().writablePath();
    EXPECT_EQ(eng::TextureCache::instance().heldPixelBytes(w), 960u * 640 * 4);
    const std::string over =
        "\" left out: the screen's pictures would hold more than 4194304 bytes\n";
    EXPECT_EQ(errorsText(), "promoted picture \"" + w + "wall1.jpg" + over + "promoted picture \"" +
                                w + "wall2.jpg" + over);
}

// ---- Feeds written by hand

// What a tile or the banner stands for: the game's name as stored, the picture shown, the link
// a touch on it opens (empty: none).
struct Shown {
    std::string name, picture, link;
    bool operator==(const Shown&) const = default;
};

void PrintTo(const Shown& s, std::ostream* os) {
    *os << "(\"" << s.name << "\", " << s.picture << ", \"" << s.link << "\")";
}

struct HandFeedCase {
    const char* name;
    bool bigBanner;
    std::string feed;          // "URL/" stands for the server's address
    std::vector<Shown> shown;  // the banner, or the first tiles
    std::string errors;
};

void PrintTo(const HandFeedCase& c, std::ostream* os) {
    *os << c.name;
}

class HandFeedTest : public PromotedPicturesTest,
                     public ::testing::WithParamInterface<HandFeedCase> {
protected:
    std::string openedBy(eng::Node* node) {
        const size_t before = urls().size();
        tapNode(node);
        const std::vector<std::string> now = urls();
        return now.size() == before + 1 ? now.back() : now.size() == before ? "" : "several";
    }
};

TEST_P(HandFeedTest, EachGameShowsItsOwnPictureAndOpensItsOwnLink) {
    const HandFeedCase& c = GetParam();
    std::string feed = c.feed;
    for (size_t p = feed.find("URL/"); p != std::string::npos; p = feed.find("URL/"))
        feed.replace(p, 4, server.base());
    server.route(c.bigBanner ? "/mobileGameAd.xml" : "/mobileGameAd2.xml", HttpReply::ok(feed));
    for (const auto& [colour, rgb] : kHandPictures) {
        server.route("/" + colour + ".png", HttpReply::ok(pngFile(60, 40, rgb)));
        server.route("/" + colour + ".png?v=2&w=60", HttpReply::ok(pngFile(60, 40, rgb)));
    }
    std::vector<Shown> shown;
    if (c.bigBanner) {
        Promotion::getInstance()->callForLinks();
        settleFeeds();
        enterProbe();
        waitOutLoadingOverlay();
        auto* banner = overlay<game::BigBannerPromotion>();
        ASSERT_TRUE(banner);
        auto* picture =
            dynamic_cast<eng::Sprite*>(game::BigBannerPromotion::Probe{*banner}.bannerPicture());
        ASSERT_TRUE(picture);
        shown.push_back(
            {store().getString("gameName0"), colourAtCentre(*picture), openedBy(picture)});
    } else {
        auto* more = moreGamesShown();
        ASSERT_TRUE(more);
        for (size_t i = 0; i < c.shown.size(); ++i) {
            auto* tile = dynamic_cast<eng::Sprite*>(game::GamePlay::Probe{*more}.gameTile(int(i)));
            ASSERT_TRUE(tile);
            shown.push_back({store().getString("moregameName" + std::to_string(i)),
                             colourAtCentre(*tile), openedBy(tile)});
        }
    }
    EXPECT_EQ(shown, c.shown);
    settleFeeds();  // what the screens asked for again on the way
    EXPECT_EQ(errorsText(), c.errors);
}

INSTANTIATE_TEST_SUITE_P(
    Feeds, HandFeedTest,
    ::testing::Values(
        HandFeedCase{"PrettyPrinted",
                     false,
                     "<ads>\n  <game>\n    <name>\n      Alpha\n    </name>\n"
                     "    <image>\n      URL/red.png\n    </image>\n"
                     "    <link>\n      market://details?id=alpha\n    </link>\n  </game>\n"
                     "  <game>\n    <name> Beta </name>\n    <image> URL/green.png </image>\n"
                     "    <link>\tmarket://details?id=beta\t</link>\n  </game>\n</ads>\n",
                     {{"\n      Alpha\n    ", "red", "market://details?id=alpha"},
                      {" Beta ", "green", "market://details?id=beta"}},
                     ""},
        HandFeedCase{"Entities",
                     false,
                     "<ads><game><name>Alpha &amp; Co</name><image>URL/red.png?v=2&amp;w=60</image>"
                     "<link>market://details?id=alpha&amp;referrer=&quot;feed&quot;&lt;&gt;&apos;"
                     "</link></game></ads>",
                     {{"Alpha &amp; Co", "red", "market://details?id=alpha&referrer=\"feed\"<>'"}},
                     ""},
        HandFeedCase{
            "AppElements",
            false,
            "<ads><app><name>Alpha</name><image>URL/red.png</image><link>market://a</link></app>"
            "<app><name>Beta</name><image>URL/green.png</image></app>"
            "<app><name>Gamma</name><image>URL/blue.png</image><link>market://c</link></app></ads>",
            {{"Alpha", "red", "market://a"},
             {"Beta", "green", ""},
             {"Gamma", "blue", "market://c"}},
            ""},
        HandFeedCase{
            "ItemElements",
            false,
            "<rss><channel><title>Games</title>"
            "<item><link>market://a</link><name>Alpha</name><image>URL/red.png</image></item>"
            "<item><image>URL/green.png</image><name>Beta</name></item>"
            "<item><name>Gamma</name><image>URL/blue.png</image><link>market://c</link></item>"
            "</channel></rss>",
            {{"Alpha", "red", "market://a"},
             {"Beta", "green", ""},
             {"Gamma", "blue", "market://c"}},
            ""},
        HandFeedCase{"FlatOneAfterAnother",
                     false,
                     "<name>Alpha</name><image>URL/red.png</image><link>market://a</link>"
                     "<name>Beta</name><image>URL/green.png</image>"
                     "<name>Gamma</name><image>URL/blue.png</image><link>market://c</link>",
                     {{"Alpha", "red", "market://a"},
                      {"Beta", "green", ""},
                      {"Gamma", "blue", "market://c"}},
                     ""},
        HandFeedCase{
            "WhiteSpaceInsideAnAddress",
            false,
            "<ads><game><name>Alpha</name><image>URL/red.png</image>"
            "<link>market://details?id=al pha</link></game>"
            "<game><name>Beta</name><image>URL/gr een.png</image><link>market://b</link></game>"
            "</ads>",
            {{"Alpha", "red", ""}, {"Beta", "", ""}},
            "refused to open \"market://details?id=al pha\": only market, https and http "
            "links\n"},
        HandFeedCase{
            "NoGameToShow",
            false,
            "<ads><app><name>Alpha</name><image>URL/r ed.png</image><link>market://a</link></app>"
            "</ads>",
            {{"Alpha", "", ""}},
            // Asked for again by the screen, as nothing of it arrived.
            "promotion feed mobileGameAd2.xml holds no game with a picture address to show\n"
            "promotion feed mobileGameAd2.xml holds no game with a picture address to show\n"},
        HandFeedCase{
            "BannerGameWithoutLink",
            true,
            "<ads><app><name>Alpha</name><portrait>URL/red.png</portrait>"
            "<landscape>URL/green.png</landscape></app>"
            "<app><name>Beta</name><landscape>URL/blue.png</landscape><link>market://b</link>"
            "</app></ads>",
            {{"Alpha", "green", ""}},
            ""},
        HandFeedCase{"BannerPrettyPrinted",
                     true,
                     "<ads>\n <item>\n  <name>Alpha</name>\n  <portrait>\n   URL/red.png\n"
                     "  </portrait>\n  <landscape>\n   URL/green.png\n  </landscape>\n"
                     "  <link>\n   market://details?id=alpha&amp;referrer=feed\n  </link>\n"
                     " </item>\n</ads>",
                     {{"Alpha", "green", "market://details?id=alpha&referrer=feed"}},
                     ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace promo_test
