#include "promotion/promotion.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "engine/base/diagnostics.hpp"
#include "engine/base/main_queue.hpp"
#include "engine/files/file_utils.hpp"
#include "engine/net/net_service.hpp"
#include "engine/store/user_default.hpp"
#include "promotion/feed_data.hpp"
#include "support/http_test_server.hpp"
#include "support/net_failures.hpp"
#include "support/png_bytes.hpp"
#include "support/temp_dir.hpp"

using eng::UserDefault;
using testing_support::HttpReply;
using testing_support::HttpTestServer;
using testing_support::NetFailure;
using testing_support::pngPicture;

namespace {

using Store = std::map<std::string, UserDefault::Value>;

// Reads in binary so that picture bytes compare exactly. A file that cannot be opened gives an
// empty string, so a missing picture shows up as a failed comparison and not as an exception.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Copies the store into a sorted map, so comparisons do not depend on the order of the entries.
// The values keep their type: a bool true and a string "true" would differ.
Store snapshot() {
    Store s;
    for (auto& e : UserDefault::instance().entries()) s[e.key] = e.value;
    return s;
}

// Inserts or replaces. The failure tests rely on the replacing: they start from the keys of a
// complete run and overwrite the few that should differ.
void put(Store& s, const std::string& key, UserDefault::Value v) {
    s[key] = std::move(v);
}

// Gives each test its own directory, server, store file and Promotion, so that no key, picture or
// request count carries over from one test to the next.
class PromotionTest : public ::testing::Test {
protected:
    // The order matters: the client's limits are saved before they are replaced, the writable path
    // is set before the store and the Promotion come to life, and the diagnostics are cleared last
    // so that messages from the set-up do not count as a test's errors.
    void SetUp() override {
        savedClientLimits_ = eng::net::HttpClient::instance().limits();
        eng::net::TransferLimits quick = testing_support::failureLimits();
        eng::net::HttpClient::instance().setLimits(quick);
        eng::FileUtils::instance().setWritablePath(dir.path());
        // Read back from the engine and not taken from dir: the expected paths are built as w +
        // "gameName0.jpg" with no separator between, so this has to be the form the engine itself
        // uses.
        w = eng::FileUtils::instance().writablePath();
        UserDefault::instance().open(dir.path());
        promotion = std::make_unique<Promotion>();
        promotion->setFeedBaseUrl(server.base());
        // The downloader has limits of its own. Setting those of the HTTP client alone would leave
        // picture downloads on their usual ones.
        promotion->downloader->setLimits(quick);
        eng::Diagnostics::clear();
    }
    // Takes things down from the source onwards: the network stops first so that it queues nothing
    // more, then results still queued are dropped unrun, and only then does the store close. A
    // result run after that would write to a closed store.
    void TearDown() override {
        eng::net::shutdown();
        eng::MainQueue::instance().discard();
        eng::Diagnostics::clear();
        UserDefault::instance().close();
        // The client outlives the fixture, so tests elsewhere in the same process would otherwise
        // inherit the short limits.
        eng::net::HttpClient::instance().setLimits(savedClientLimits_);
    }

    // Runs the main queue until no request or download is left: a feed response starts
    // downloads, whose results arrive later still.
    static void settle() {
        // Bounds the wait by a steady clock, so a transfer that never ends fails the test after
        // ten seconds and does not hang the run.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Both counts are needed: a finished transfer can still have its result waiting in the
        // queue, and an empty queue says nothing about a transfer still under way.
        while (eng::net::activeTransfers() > 0 || eng::MainQueue::instance().pending() > 0) {
            // A fatal assertion leaves only this function. The calling test goes on to its own
            // checks, which then probably fail as well.
            ASSERT_LT(std::chrono::steady_clock::now(), deadline);
            // Runs the results on the test's own thread. This is also where a feed's answer starts
            // its picture downloads, so the counts can rise again after a drain.
            eng::MainQueue::instance().drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    // The store without what the store itself or the test put there.
    static Store written() { return snapshot(); }

    // Carries two links although bannerKeys() expects only the first to be stored, and a showAd
    // element that is expected to leave no key.
    std::string bannerFeed(const std::string& names = "<name>Alpha</name><name>Beta</name>") {
        return "<ads><game>" + names + "<portrait>" + server.url("p.jpg") +
               "</portrait><landscape>" + server.url("l.jpg") +
               "</landscape><link>market://details?id=alpha</link><link>second</link>"
               "<showAd>true</showAd></game></ads>";
    }
    // Builds games numbered from 0, so game 2 is named G2, has its picture at m2.jpg and its link
    // ending in g2. The addresses hold the running server's port, which is why this is no
    // constant.
    std::string moreFeed(int games) {
        std::string s = "<ads><showAd>1</showAd>";
        for (int i = 0; i < games; ++i) {
            std::string n = std::to_string(i);
            s += "<game><name>G" + n + "</name><image>" + server.url("m" + n + ".jpg") +
                 "</image><link>market://details?id=g" + n + "</link></game>";
        }
        return s + "</ads>";
    }
    // Real pictures, each of its own size so that the files tell them apart.
    static std::string portrait() { return pngPicture(3, 5); }
    // The portrait's size turned round, 5 by 3 against 3 by 5, so a swap of the two files would be
    // noticed.
    static std::string landscape() { return pngPicture(5, 3); }
    // Width 4 + i: picture 0 is 4 by 2 and picture 10 is 14 by 2.
    static std::string picture(int i) { return pngPicture(uint32_t(4 + i), 2); }
    // The argument counts more-apps pictures alone; the two banner pictures are served in any
    // case, so banner tests pass 0.
    void servePictures(int more) {
        server.route("/p.jpg", HttpReply::ok(portrait()));
        server.route("/l.jpg", HttpReply::ok(landscape()));
        for (int i = 0; i < more; ++i)
            server.route("/m" + std::to_string(i) + ".jpg", HttpReply::ok(picture(i)));
    }
    // A more-apps feed of that many games served with that many pictures, asked for and
    // answered.
    std::string fetchMoreApps(int games, int pictures) {
        // The text is returned because the store keeps the feed word for word, and callers need it
        // to build their expected keys.
        std::string feed = moreFeed(games);
        server.route("/mobileGameAd2.xml", HttpReply::ok(feed));
        servePictures(pictures);
        promotion->callforMoreApps();
        settle();
        return feed;
    }
    // Joins the messages with a line break after each, so one comparison checks both their text
    // and their number. No errors gives an empty string.
    static std::string engineErrors() {
        std::string all;
        for (const auto& e : eng::Diagnostics::errors()) all += e.message + "\n";
        return all;
    }

    // What a complete big-banner run writes.
    Store bannerKeys(const std::string& feed) {
        // Spelled out key by key and not computed, since the names follow no single pattern: the
        // path keys end in .png while the files they name end in .jpg, and the flags run from 0 to
        // 2 for two pictures, with the one for 0 left false.
        Store s;
        put(s, "rulesloadBiggerBannerResponce", feed);
        put(s, "gameName0", "Alpha");
        put(s, "gameName1", "Beta");
        put(s, "BiggBannerlinkget0", "market://details?id=alpha");
        put(s, "ImagePathgameName0.png", w + "gameName0.jpg");
        put(s, "ImagePathgameName1.png", w + "gameName1.jpg");
        put(s, "downloadComplete1gameName0", false);
        put(s, "downloadComplete1gameName1", true);
        put(s, "downloadComplete1gameName2", true);
        put(s, "downloadBigBanner", true);
        put(s, "laodingImages", true);
        put(s, "internetoff", true);
        return s;
    }
    // For 3 games this gives 24 keys: three names, three links, three paths, eleven completion
    // flags and four keys for the feed as a whole. For 13 games it gives 52, as the paths stop at
    // eleven.
    Store moreKeys(const std::string& feed, int games) {
        Store s;
        put(s, "rulesloadMoreAppResponce", feed);
        for (int i = 0; i < games; ++i) {
            std::string n = std::to_string(i);
            put(s, "moregameName" + n, "G" + n);
            put(s, "moregamelinkget" + n, "market://details?id=g" + n);
            // Names and links are stored for each game in the feed, but pictures are fetched for
            // the first eleven only, so later games have no path key.
            if (i < 11)
                put(s, "ImagePathmoregameName" + n + ".jpg", w + "moregameName" + n + ".jpg");
        }
        // The eleven flags are expected true however few games the feed has; they do not tell how
        // many pictures arrived.
        for (int i = 0; i < 11; ++i)
            put(s, "downloadCompletemoregameName" + std::to_string(i), true);
        put(s, "downloadmoreapps", true);
        put(s, "laodingImages", true);
        put(s, "internetoff", true);
        return s;
    }

    // Declared first and therefore destroyed last, after the server and the Promotion that work
    // with its files.
    testing_support::TempDir dir;
    HttpTestServer server;
    std::string w;
    // A separate object and not the process-wide instance, so its names and its count of finished
    // tasks start afresh in each test.
    std::unique_ptr<Promotion> promotion;
    eng::net::TransferLimits savedClientLimits_;
};

TEST_F(PromotionTest, BigBannerFeedWritesExactlyItsKeysAndPictures) {
    std::string feed = bannerFeed();
    server.route("/mobileGameAd.xml", HttpReply::ok(feed));
    servePictures(0);
    promotion->callForLinks();
    settle();
    EXPECT_EQ(written(), bannerKeys(feed));
    EXPECT_EQ(readAll(w + "gameName0.jpg"), portrait());
    EXPECT_EQ(readAll(w + "gameName1.jpg"), landscape());
    EXPECT_EQ(promotion->bannerNames, (std::vector<std::string>{"Alpha", "Beta"}));
    // One task for the portrait and one for the landscape; the feed request itself is not counted.
    EXPECT_EQ(promotion->finishedTasks, 2);
}

TEST_F(PromotionTest, OneBannerNameStoresNoSecondName) {
    std::string feed = bannerFeed("<name>Alpha</name>");
    server.route("/mobileGameAd.xml", HttpReply::ok(feed));
    servePictures(0);
    promotion->callForLinks();
    settle();
    Store expected = bannerKeys(feed);
    // Only the name goes. The path key numbered 1 stays, because there the number stands for the
    // landscape picture and not for a second game.
    expected.erase("gameName1");
    EXPECT_EQ(written(), expected);
}

TEST_F(PromotionTest, FewerThanElevenPicturesGiveOnlyThatManyDownloads) {
    const std::string feed = fetchMoreApps(3, 3);
    EXPECT_EQ(written(), moreKeys(feed, 3));
    // One request for the feed and one for each picture: nothing is asked for the eight places
    // left empty.
    EXPECT_EQ(server.totalRequests(), 1 + 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(readAll(w + "moregameName" + std::to_string(i) + ".jpg"), picture(i));
    EXPECT_FALSE(std::filesystem::exists(w + "moregameName3.jpg"));
}

TEST_F(PromotionTest, MoreThanElevenGamesStoreAllNamesButOnlyElevenPictures) {
    const std::string feed = fetchMoreApps(13, 13);
    EXPECT_EQ(written(), moreKeys(feed, 13));
    // Counting from 0, m10.jpg is the eleventh picture and the last one fetched; m11.jpg is served
    // as well, so its count of 0 shows that it was never asked for.
    EXPECT_EQ(server.requests("/m10.jpg"), 1);
    EXPECT_EQ(server.requests("/m11.jpg"), 0);
}

TEST_F(PromotionTest, TextRunsToTheFirstZeroByte) {
    std::string feed = bannerFeed("<name>Alpha</name>");
    // The zero byte is added as a string of length one, since a literal holding it would be cut
    // off there when converted to a string.
    std::string body = feed + std::string(1, '\0') + "<name>Hidden</name>";
    server.route("/mobileGameAd.xml", HttpReply::ok(body));
    servePictures(0);
    promotion->callForLinks();
    settle();
    EXPECT_EQ(UserDefault::instance().getString("rulesloadBiggerBannerResponce"), feed);
    EXPECT_EQ(promotion->bannerNames, std::vector<std::string>{"Alpha"});
}

// A feed lacking a list it needs is kept as text, and nothing else happens.
struct IncompleteFeed {
    // Becomes the last part of the test's name, so it may hold only letters and digits.
    const char* name;
    bool bigBanner;
    std::string body;
};

class IncompleteFeedTest : public PromotionTest,
                           public ::testing::WithParamInterface<IncompleteFeed> {};

// The expected map starts empty, so the test also shows that no download flag is set: an
// incomplete feed does not stop the next call from asking again.
TEST_P(IncompleteFeedTest, StoresTheTextOnly) {
    const auto& c = GetParam();
    server.route(c.bigBanner ? "/mobileGameAd.xml" : "/mobileGameAd2.xml", HttpReply::ok(c.body));
    c.bigBanner ? promotion->callForLinks() : promotion->callforMoreApps();
    settle();
    Store expected;
    put(expected, c.bigBanner ? "rulesloadBiggerBannerResponce" : "rulesloadMoreAppResponce",
        c.body);
    EXPECT_EQ(written(), expected);
    // The one request is the feed's own; the pictures that the incomplete feed does name are not
    // fetched.
    EXPECT_EQ(server.totalRequests(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Feeds, IncompleteFeedTest,
    ::testing::Values(
        IncompleteFeed{"BannerWithoutNames", true,
                       "<portrait>p</portrait><landscape>l</landscape><link>k</link>"},
        IncompleteFeed{"BannerWithoutLandscape", true,
                       "<name>n</name><portrait>p</portrait><link>k</link>"},
        IncompleteFeed{"BannerWithoutLink", true,
                       "<name>n</name><portrait>p</portrait><landscape>l</landscape>"},
        IncompleteFeed{"MoreAppsWithoutImages", false, "<name>n</name><link>k</link>"},
        IncompleteFeed{"MoreAppsWithoutLinks", false, "<name>n</name><image>i</image>"},
        IncompleteFeed{"NotMarkupAtAll", false, "Service Unavailable"}),
    [](const auto& info) { return std::string(info.param.name); });

// Whatever goes wrong with a feed request, the previous run's keys stay as they were.
class FeedFailureTest : public PromotionTest, public ::testing::WithParamInterface<NetFailure> {
protected:
    // Fills the store as two complete runs would, using the type each value holds to choose the
    // setter. The two sets share the keys laodingImages and internetoff with equal values, so
    // merging them loses nothing.
    Store previousRun() {
        Store before;
        UserDefault& s = UserDefault::instance();
        Store old = bannerKeys("<old/>");
        for (auto& [k, v] : moreKeys("<old2/>", 2)) old[k] = v;
        for (auto& [k, v] : old) {
            if (auto* b = std::get_if<bool>(&v)) s.setBool(k, *b);
            if (auto* t = std::get_if<std::string>(&v)) s.setString(k, *t);
        }
        // Start-up clears these, so both feeds are asked for.
        s.setBool("downloadBigBanner", false);
        s.setBool("downloadmoreapps", false);
        // Taken after the two flags are cleared, so the state to be preserved includes them as
        // false: a failed request must not set them either.
        return snapshot();
    }
};

TEST_P(FeedFailureTest, LeavesThePreviousKeysInPlace) {
    const NetFailure& c = GetParam();
    // The address comes from the helper and not straight from the server, so the failure case
    // itself decides where the requests go. Its requests field says how many the server should
    // then see for each feed.
    promotion->setFeedBaseUrl(
        testing_support::serveFailure(server, c, {"/mobileGameAd.xml", "/mobileGameAd2.xml"}));
    Store before = previousRun();
    promotion->callforMoreApps();
    promotion->callForLinks();
    settle();
    EXPECT_EQ(snapshot(), before);
    EXPECT_EQ(server.requests("/mobileGameAd.xml"), c.requests);
    EXPECT_EQ(server.requests("/mobileGameAd2.xml"), c.requests);
    // No feed text means no pictures, so no download has finished, whether well or badly.
    EXPECT_EQ(promotion->finishedTasks, 0);
}

// Runs the shared list of network failures, so a case added to that list is tried on the feeds
// too.
INSTANTIATE_TEST_SUITE_P(Network, FeedFailureTest,
                         ::testing::ValuesIn(testing_support::netFailures()),
                         testing_support::failureName);

// Complete transfers that hold no feed text: the text runs to the first zero byte.
INSTANTIATE_TEST_SUITE_P(NoText, FeedFailureTest,
                         ::testing::Values(NetFailure{"EmptyBody", HttpReply::ok(""), 200, 1},
                                           NetFailure{"ZeroByteFirst",
                                                      HttpReply::ok(std::string(1, '\0') +
                                                                    testing_support::kFailureFeed),
                                                      200, 1}),
                         testing_support::failureName);

// A failed picture costs its own place only, whichever batch installed the handlers last and in
// whatever order the pictures finish: the batch stays ready, as its other pictures arrived; the
// feed text records the failure; the failed picture's path is cleared, so that no screen shows
// what an earlier run left in its file, and that file stays as it was. A file that arrives whole
// but is no picture the engine would show is such a failure, and an engine error.
struct PictureFailure {
    const char* name;
    std::string failingPath;
    HttpReply reply;
    std::string failingFile;
    std::string pathKey;
    // Says which feed the failing picture belongs to, and so which of the two stored texts is
    // replaced by "NULL".
    bool bannerFails;
    std::string refusal;  // why the file was refused; empty for a failed transfer
};

void PrintTo(const PictureFailure& c, std::ostream* os) {
    *os << c.name;
}

class PictureFailureTest : public PromotionTest,
                           public ::testing::WithParamInterface<PictureFailure> {};

TEST_P(PictureFailureTest, CostsOnlyThatPicture) {
    const PictureFailure& c = GetParam();
    std::string banner = bannerFeed(), more = moreFeed(3);
    server.route("/mobileGameAd.xml", HttpReply::ok(banner));
    server.route("/mobileGameAd2.xml", HttpReply::ok(more));
    servePictures(3);
    server.route(c.failingPath, c.reply);
    std::ofstream(w + c.failingFile) << "previous picture";
    promotion->callforMoreApps();  // as start-up does
    promotion->callForLinks();
    settle();

    Store expected = bannerKeys(banner);
    for (auto& [k, v] : moreKeys(more, 3)) expected[k] = v;
    put(expected, c.bannerFails ? "rulesloadBiggerBannerResponce" : "rulesloadMoreAppResponce",
        "NULL");
    put(expected, c.pathKey, "");
    // The failed tile's picture is not done, though the others arrived after it.
    if (!c.bannerFails)
        put(expected, "downloadComplete" + c.failingFile.substr(0, c.failingFile.size() - 4),
            false);
    EXPECT_EQ(written(), expected);
    EXPECT_EQ(promotion->finishedTasks, 5);
    EXPECT_EQ(readAll(w + c.failingFile), "previous picture");
    const std::string url = server.url(c.failingPath.substr(1));
    EXPECT_EQ(engineErrors(),
              c.refusal.empty() ? "" : "download of \"" + url + "\" refused: " + c.refusal + "\n");
}

// The cases fail at different stages: a 404 fails the transfer and gives no engine error, while
// the others arrive with a good status and are refused for their content. The picture cut to 120
// bytes still has its signature and its header, 33 bytes together, so its fault lies in a later
// chunk.
INSTANTIATE_TEST_SUITE_P(
    Batches, PictureFailureTest,
    ::testing::Values(PictureFailure{"Portrait", "/p.jpg", HttpReply::code(404), "gameName0.jpg",
                                     "ImagePathgameName0.png", true, ""},
                      PictureFailure{"Landscape", "/l.jpg", HttpReply::code(404), "gameName1.jpg",
                                     "ImagePathgameName1.png", true, ""},
                      PictureFailure{"MoreAppsPicture", "/m1.jpg", HttpReply::code(404),
                                     "moregameName1.jpg", "ImagePathmoregameName1.jpg", false, ""},
                      PictureFailure{"LandscapeIsText", "/l.jpg",
                                     HttpReply::ok("<html>Moved</html>"), "gameName1.jpg",
                                     "ImagePathgameName1.png", true, "not a PNG or JPEG picture"},
                      PictureFailure{"MoreAppsPictureOverTheBound", "/m2.jpg",
                                     HttpReply::ok(testing_support::pngAnnouncing(20000, 20000)),
                                     "moregameName2.jpg", "ImagePathmoregameName2.jpg", false,
                                     "20000x20000 pixels, larger than the 4096x4096 allowed"},
                      PictureFailure{"MoreAppsPictureCutShort", "/m0.jpg",
                                     HttpReply::ok(pngPicture(40, 30).substr(0, 120)),
                                     "moregameName0.jpg", "ImagePathmoregameName0.jpg", false,
                                     "does not decode: PNG chunk runs past the end of the file"}),
    [](const auto& info) { return std::string(info.param.name); });

// The pictures' transfers cannot begin (here their directory is a file; under a low "ulimit -n"
// it is the descriptors that run short): each picture's place stays empty and not done, so
// that a later run fetches it again, and an engine error says why.
TEST_F(PromotionTest, PicturesWhoseTransfersCannotStartAreEmptyNotDoneAndReported) {
    std::ofstream(dir.file("pictures")) << "not a directory";
    eng::FileUtils::instance().setWritablePath(dir.file("pictures"));
    w = eng::FileUtils::instance().writablePath();
    fetchMoreApps(2, 2);
    UserDefault& store = UserDefault::instance();
    for (const char* n : {"0", "1"}) {
        EXPECT_EQ(store.getString(std::string("ImagePathmoregameName") + n + ".jpg", "absent"), "");
        EXPECT_FALSE(store.getBool(std::string("downloadCompletemoregameName") + n, true));
    }
    EXPECT_FALSE(store.getBool("downloadmoreapps", true));
    EXPECT_EQ(server.requests("/m0.jpg") + server.requests("/m1.jpg"), 0);
    EXPECT_EQ(engineErrors(), "download of \"" + server.url("m0.jpg") +
                                  "\" could not start the transfer: cannot create a file beside " +
                                  w + "moregameName0.jpg: Not a directory\ndownload of \"" +
                                  server.url("m1.jpg") +
                                  "\" could not start the transfer: cannot create a file beside " +
                                  w + "moregameName1.jpg: Not a directory\n");
}

// The other picture arrives before or after the failure: either way the batch is ready for it.
struct FailureOrder {
    const char* name;
    // Answers for picture 0, as second does for picture 1; failing is the number of the one that
    // goes wrong.
    HttpReply first;
    HttpReply second;
    int failing;
};

void PrintTo(const FailureOrder& c, std::ostream* os) {
    *os << c.name;
}

class FailureOrderTest : public PromotionTest,
                         public ::testing::WithParamInterface<FailureOrder> {};

TEST_P(FailureOrderTest, TheBatchStaysReadyForThePictureThatArrived) {
    const FailureOrder& c = GetParam();
    server.route("/mobileGameAd2.xml", HttpReply::ok(moreFeed(2)));
    server.route("/m0.jpg", c.first);
    server.route("/m1.jpg", c.second);
    promotion->callforMoreApps();
    settle();
    // With two pictures the other one is 1 minus the failing one: if 0 fails, 1 arrives.
    const int arrived = 1 - c.failing;
    const std::string n = std::to_string(arrived), f = std::to_string(c.failing);
    EXPECT_TRUE(UserDefault::instance().getBool("downloadmoreapps", false));
    EXPECT_EQ(UserDefault::instance().getString("rulesloadMoreAppResponce"), "NULL");
    EXPECT_EQ(UserDefault::instance().getString("ImagePathmoregameName" + n + ".jpg"),
              w + "moregameName" + n + ".jpg");
    // The default "absent" tells a key that was cleared from one that was never written; only the
    // cleared one passes.
    EXPECT_EQ(UserDefault::instance().getString("ImagePathmoregameName" + f + ".jpg", "absent"),
              "");
    // The served sizes have to agree with picture(): 5 by 2 is picture 1 in the first case, and 4
    // by 2 is picture 0 in the second.
    EXPECT_EQ(readAll(w + "moregameName" + n + ".jpg"), picture(arrived));
    // No earlier file was put there, so a refused download must not leave its own bytes under the
    // final name.
    EXPECT_FALSE(std::filesystem::exists(w + "moregameName" + f + ".jpg"));
}

INSTANTIATE_TEST_SUITE_P(
    Orders, FailureOrderTest,
    ::testing::Values(
        // The good picture arrives well after the failed one.
        FailureOrder{"FailureFirst", HttpReply::code(500), HttpReply::drip(pngPicture(5, 2), 2), 0},
        // A page that is no picture, refused only once all of it has arrived.
        FailureOrder{"FailureLast", HttpReply::ok(pngPicture(4, 2)),
                     HttpReply::drip("<html><body>Please try again later</body></html>", 4), 1}),
    [](const auto& info) { return std::string(info.param.name); });

// A later feed with fewer games: the earlier feed's games beyond it are no longer on offer, so
// no tile may show or open them.
TEST_F(PromotionTest, AShorterFeedClearsTheGamesBeyondIt) {
    server.route("/mobileGameAd2.xml", HttpReply::ok(moreFeed(13)));
    servePictures(13);
    promotion->callforMoreApps();
    settle();
    // Without this the second call would send nothing, as the first run left the flag true.
    UserDefault::instance().setBool("downloadmoreapps", false);  // as the next start-up does
    std::string feed = moreFeed(3);
    server.route("/mobileGameAd2.xml", HttpReply::ok(feed));
    promotion->callforMoreApps();
    settle();

    // Starts from a plain run of three games, then adds the ten dropped ones. Their keys stay in
    // the store as empty strings: ten names, ten links and the eight paths numbered 3 to 10. Games
    // 11 and 12 never had a path, so none appears for them.
    Store expected = moreKeys(feed, 3);
    for (int i = 3; i < 13; ++i) {
        const std::string n = std::to_string(i);
        put(expected, "moregameName" + n, "");
        put(expected, "moregamelinkget" + n, "");
        if (i < 11) put(expected, "ImagePathmoregameName" + n + ".jpg", "");
    }
    EXPECT_EQ(written(), expected);
}

// Values belong to the game they are written in: the feed's games are its <game> elements.
struct OwnValuesCase {
    const char* name;
    bool bigBanner;
    std::string feed;                             // "URL/" stands for the server's address
    // Only these keys are compared. "W/" at the start of a value stands for the writable
    // directory, and "absent" means that the key must not exist.
    std::map<std::string, std::string> expected;  // among the keys written
    std::vector<std::string> picturesAsked;
};

void PrintTo(const OwnValuesCase& c, std::ostream* os) {
    *os << c.name;
}

class OwnValuesTest : public PromotionTest, public ::testing::WithParamInterface<OwnValuesCase> {};

TEST_P(OwnValuesTest, EachGameKeepsItsOwnValues) {
    const OwnValuesCase& c = GetParam();
    std::string feed = c.feed;
    // Each search begins again at the front and ends once no mark is left. The base address ends
    // in a slash, as the mark does, so "URL/m0.jpg" becomes a complete address.
    for (size_t p = feed.find("URL/"); p != std::string::npos; p = feed.find("URL/"))
        feed.replace(p, 4, server.base());
    server.route(c.bigBanner ? "/mobileGameAd.xml" : "/mobileGameAd2.xml", HttpReply::ok(feed));
    servePictures(3);
    c.bigBanner ? promotion->callForLinks() : promotion->callforMoreApps();
    settle();
    for (const auto& [key, v] : c.expected) {
        std::string stored = UserDefault::instance().getString(key, "absent");
        // Cuts the real directory down to the mark. A stored value shorter than the directory is
        // replaced whole, which leaves just "W/" and fails the comparison.
        if (v.starts_with("W/")) stored.replace(0, w.size(), "W/");
        EXPECT_EQ(stored, v) << key;
    }
    std::vector<std::string> asked;
    // Asks in a fixed order, so the expected list follows this order and not the one in which the
    // requests came.
    for (const char* path : {"/p.jpg", "/l.jpg", "/m0.jpg", "/m1.jpg", "/m2.jpg"})
        if (server.requests(path) > 0) asked.push_back(path);
    EXPECT_EQ(asked, c.picturesAsked);
}

// The gaps lie in the middle on purpose: if values were matched by position over the whole feed, B
// without a link would be given "lc", and C's picture would move up to place 1. In the banner case
// the only link belongs to the second game, so the stored one is empty and not "lb".
INSTANTIATE_TEST_SUITE_P(
    Feeds, OwnValuesTest,
    ::testing::Values(
        OwnValuesCase{"GameWithoutLink",
                      false,
                      "<ads><game><name>A</name><image>URL/m0.jpg</image><link>la</link></game>"
                      "<game><name>B</name><image>URL/m1.jpg</image></game>"
                      "<game><name>C</name><image>URL/m2.jpg</image><link>lc</link></game></ads>",
                      {{"moregameName1", "B"},
                       {"moregamelinkget0", "la"},
                       {"moregamelinkget1", ""},
                       {"moregamelinkget2", "lc"}},
                      {"/m0.jpg", "/m1.jpg", "/m2.jpg"}},
        OwnValuesCase{"GameWithoutPicture",
                      false,
                      "<ads><game><name>A</name><image>URL/m0.jpg</image><link>la</link></game>"
                      "<game><name>B</name><link>lb</link></game>"
                      "<game><name>C</name><image>URL/m2.jpg</image><link>lc</link></game></ads>",
                      {{"moregamelinkget1", "lb"},
                       {"ImagePathmoregameName1.jpg", "absent"},
                       {"ImagePathmoregameName2.jpg", "W/moregameName2.jpg"}},
                      {"/m0.jpg", "/m2.jpg"}},
        OwnValuesCase{"BannerGameWithoutLink",
                      true,
                      "<ads><game><name>A</name><portrait>URL/p.jpg</portrait>"
                      "<landscape>URL/l.jpg</landscape></game>"
                      "<game><name>B</name><link>lb</link></game></ads>",
                      {{"gameName0", "A"}, {"gameName1", "B"}, {"BiggBannerlinkget0", ""}},
                      {"/p.jpg", "/l.jpg"}},
        // Without <game> elements only the order of the values can tell.
        OwnValuesCase{"FlatFeedByPosition",
                      false,
                      "<name>A</name><name>B</name><image>URL/m0.jpg</image>"
                      "<image>URL/m1.jpg</image><link>la</link><link>lb</link>",
                      {{"moregameName1", "B"}, {"moregamelinkget1", "lb"}},
                      {"/m0.jpg", "/m1.jpg"}}),
    [](const auto& info) { return std::string(info.param.name); });

// While a feed's pictures are down, asking for it again sends nothing.
struct SkipCase {
    const char* name;
    const char* flag;
    // A pointer to the member function to call, so that one test body serves both feeds.
    void (Promotion::*call)();
};

class SkipTest : public PromotionTest, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(SkipTest, SendsNothingWhileDownloaded) {
    UserDefault::instance().setBool(GetParam().flag, true);
    Store before = snapshot();
    (promotion.get()->*GetParam().call)();
    // Checked before settle(), which would otherwise hide a request that was started and had
    // already ended.
    EXPECT_EQ(eng::net::activeTransfers(), 0u);
    settle();
    EXPECT_EQ(server.totalRequests(), 0);
    EXPECT_EQ(snapshot(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Feeds, SkipTest,
    ::testing::Values(SkipCase{"BigBanner", "downloadBigBanner", &Promotion::callForLinks},
                      SkipCase{"MoreApps", "downloadmoreapps", &Promotion::callforMoreApps}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PromotionTest, AFailedFetchIsRetriedOnTheNextCall) {
    server.route("/mobileGameAd.xml", HttpReply::code(500));
    promotion->callForLinks();
    settle();
    std::string feed = bannerFeed();
    server.route("/mobileGameAd.xml", HttpReply::ok(feed));
    servePictures(0);
    promotion->callForLinks();
    settle();
    // The count runs on across the change of route: one request answered with the error and one
    // with the feed.
    EXPECT_EQ(server.requests("/mobileGameAd.xml"), 2);
    EXPECT_EQ(written(), bannerKeys(feed));
}

TEST_F(PromotionTest, OverlappingRequestsAreEachHandledFully) {
    std::string feed = moreFeed(2);
    server.route("/mobileGameAd2.xml", HttpReply::ok(feed));
    servePictures(2);
    promotion->callforMoreApps();  // start-up
    promotion->callforMoreApps();  // the main menu, before the first answer came
    settle();
    // The flag that stops a repeated request is set only once an answer has been handled, so the
    // second call goes out too.
    EXPECT_EQ(server.requests("/mobileGameAd2.xml"), 2);
    EXPECT_EQ(server.requests("/m0.jpg"), 2);
    EXPECT_EQ(server.requests("/m1.jpg"), 2);
    // Two pictures for each of the two answers. Both rounds write the same files and keys, so the
    // store ends up as after a single run.
    EXPECT_EQ(promotion->finishedTasks, 4);
    EXPECT_EQ(written(), moreKeys(feed, 2));
    EXPECT_EQ(readAll(w + "moregameName1.jpg"), picture(1));
}

TEST_F(PromotionTest, FeedsAreRequestedAtTheRootOfTheBaseAddress) {
    server.route("/mobileGameAd.xml", HttpReply::ok(bannerFeed()));
    servePictures(0);
    // Other tests give the base address with its final slash; both forms must lead to the same
    // path on the server.
    promotion->setFeedBaseUrl(server.base().substr(0, server.base().size() - 1));  // no slash
    promotion->callForLinks();
    settle();
    EXPECT_EQ(server.requests("/mobileGameAd.xml"), 1);
    EXPECT_DOUBLE_EQ(eng::net::HttpClient::instance().getTimeoutForConnect(), 4);
}

// Needs no fixture, as nothing is requested. A new Promotion is made after each change because the
// test looks at the address a fresh object starts with.
TEST(PromotionSettings, BaseAddressComesFromTheEnvironment) {
    const char* old = std::getenv("GAME_FEED_URL");
    // Copied at once, because the pointer from getenv may no longer be valid after setenv. Later
    // the pointer only tells whether the variable was set at all.
    std::string saved = old ? old : "";
    setenv("GAME_FEED_URL", "http://feeds.test:9000/", 1);
    EXPECT_EQ(Promotion().feedBaseUrl(), "http://feeds.test:9000/");
    unsetenv("GAME_FEED_URL");
    EXPECT_EQ(Promotion().feedBaseUrl(), "http://127.0.0.1:8765/");
    if (old) setenv("GAME_FEED_URL", saved.c_str(), 1);
}

TEST(PromotionSettings, OneInstanceForTheProcess) {
    Promotion* first = Promotion::getInstance();
    EXPECT_EQ(first, Promotion::s_instance);
    EXPECT_EQ(Promotion::getInstance(), first);
}

// The sample feeds of the development server parse into a full set of values.
TEST_F(PromotionTest, SampleFeedsHaveEveryList) {
    std::string banner = readAll(std::string(FEED_SAMPLES_DIR) + "/mobileGameAd.xml");
    std::string more = readAll(std::string(FEED_SAMPLES_DIR) + "/mobileGameAd2.xml");
    for (const char* tag : {"name", "portrait", "landscape", "link"})
        EXPECT_FALSE(promotion::getData(banner, tag).empty()) << tag;
    EXPECT_GE(promotion::getData(banner, "name").size(), 2u);
    auto names = promotion::getData(more, "name");
    EXPECT_EQ(names.size(), 11u);
    EXPECT_EQ(promotion::getData(more, "image").size(), names.size());
    EXPECT_EQ(promotion::getData(more, "link").size(), names.size());
}

// The sample feeds' games, each with its own values, and their addresses used as written.
TEST_F(PromotionTest, SampleFeedsReadAsWritten) {
    const std::string banner = readAll(std::string(FEED_SAMPLES_DIR) + "/mobileGameAd.xml");
    const std::string more = readAll(std::string(FEED_SAMPLES_DIR) + "/mobileGameAd2.xml");
    using Games = std::vector<promotion::FeedGame>;
    EXPECT_EQ(promotion::readFeed(banner, {"name", "portrait", "landscape", "link"}).games,
              (Games{{{"name", "Puppy Bath Time"},
                      {"portrait", "http://127.0.0.1:8765/pictures/banner_portrait.jpg"},
                      {"landscape", "http://127.0.0.1:8765/pictures/banner_landscape.jpg"},
                      {"link", "market://details?id=com.example.puppybath"}},
                     {{"name", "Kitten Tea Party"},
                      {"link", "market://details?id=com.example.kittentea"}}}));
    const Games games = promotion::readFeed(more, {"name", "image", "link"}).games;
    ASSERT_EQ(games.size(), 11u);
    EXPECT_EQ(games[10],
              (promotion::FeedGame{{"name", "Turtle Beach Day"},
                                   {"image", "http://127.0.0.1:8765/pictures/moreapp10.png"},
                                   {"link", "market://details?id=com.example.turtlebeachday"}}));
    for (const promotion::FeedGame& game : games) {
        EXPECT_EQ(promotion::usableAddress(game.at("image")), game.at("image"));
        EXPECT_EQ(promotion::usableAddress(game.at("link")), game.at("link"));
    }
}

// A more-apps feed of 2,000 games: 4,000 keys, more than the fixture's small body limit lets in.
void allowBigFeeds() {
    // Changes a copy of the limits in force, so the short time limits from SetUp stay. TearDown
    // puts the original limits back.
    eng::net::TransferLimits limits = eng::net::HttpClient::instance().limits();
    // One megabyte. A game takes somewhat more than 100 bytes of feed, so 2,000 of them need
    // roughly a quarter of that.
    limits.maxBodyBytes = 1 << 20;
    eng::net::HttpClient::instance().setLimits(limits);
}

// One commit a key would put at least a page in the store's log for each of the feed's 4,000
// keys (the log wrapping at SQLite's 1,000-page checkpoint, some 4 MB); one commit for the whole
// feed puts there only the pages its rows fill.
TEST_F(PromotionTest, ABigFeedReachesTheStoreInOneCommit) {
    allowBigFeeds();
    const std::string feed = fetchMoreApps(2000, 11);
    EXPECT_EQ(written(), moreKeys(feed, 2000));
    // Measured while the store is open, since SQLite normally removes the log when the last
    // connection closes. The bound of 2 MB is about half of what a commit for each key would
    // leave.
    EXPECT_LT(std::filesystem::file_size(dir.path() + "/userdefault.sqlite-wal"), 2u << 20);
}

// Another process holds the store while a big feed arrives: the feed costs one wait for the
// lock, not one per key, and every key reaches the file once the lock is let go.
TEST_F(PromotionTest, ABigFeedWhileTheStoreIsLockedWaitsOnceAndKeepsEveryKey) {
    allowBigFeeds();
    int waits = 0;
    // Counts the steps in place of sleeping through them, so the lock's time-out costs the test no
    // real time.
    UserDefault::instance().setBusyWait([&](int) { ++waits; });
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir.path() + "/userdefault.sqlite").c_str(), &other), SQLITE_OK);
    // IMMEDIATE takes the write lock at once; a plain BEGIN would take none until its first
    // statement.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    const std::string feed = fetchMoreApps(2000, 11);
    // The lock is still held here, so these values cannot have come from the file: the store has
    // to answer with what it keeps in memory.
    EXPECT_EQ(written(), moreKeys(feed, 2000));
    EXPECT_EQ(waits, 20);  // the time-out once: 20 steps of 10 ms

    EXPECT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    // Closing and opening again makes the last comparison read what reached the file.
    UserDefault::instance().close();
    // The hook refers to a local variable of this test and the store outlives it, so the hook has
    // to go before the test returns.
    UserDefault::instance().setBusyWait({});
    UserDefault::instance().open(dir.path());
    EXPECT_EQ(written(), moreKeys(feed, 2000));
}

}  // namespace
