#include "promotion/promotion.hpp"

#include <cstdlib>
#include <cstring>

#include "engine/base/diagnostics.hpp"
#include "engine/base/log.hpp"
#include "engine/files/file_utils.hpp"
#include "engine/scene/picture_file.hpp"
#include "engine/store/user_default.hpp"
#include "frame/stored_keys.hpp"
#include "promotion/feed_data.hpp"

using eng::LogPriority;
using eng::net::DownloadError;
using eng::net::DownloadTask;
using eng::net::HttpClient;
using eng::net::HttpResponse;
namespace keys = game::keys;

namespace {

constexpr const char* kTag = "Promotion";
constexpr const char* kBigBannerFeed = "mobileGameAd.xml";
constexpr const char* kMoreAppsFeed = "mobileGameAd2.xml";
constexpr size_t kMoreAppsPictures = 11;
constexpr double kConnectTimeout = 4;

// Each picture task names the batch that started it, "<kind>/<serial>/<index>", so that its
// result counts for that batch whichever handler pair happens to be installed.
constexpr const char* kBigBannerId = "bigbanner";
constexpr const char* kMoreAppsId = "moreapps";

// The feed as a text: the body runs to its first zero byte.
std::string bodyText(const HttpResponse& response) {
    return response.body.substr(0, response.body.find('\0'));
}

bool usable(const HttpResponse& response, const std::string& text, const char* feed) {
    if (response.succeeded && !text.empty()) return true;
    eng::Log::printf(LogPriority::Debug, kTag, "%s not usable (status %ld%s%s)", feed,
                     response.statusCode, response.error.empty() ? "" : ", ",
                     response.error.c_str());
    return false;
}

struct BatchId {
    std::string kind;
    int serial = -1;
    int index = -1;
};

BatchId parseId(const std::string& id) {
    BatchId b;
    size_t slash = id.find('/');
    if (slash == std::string::npos) return b;
    b.kind = id.substr(0, slash);
    b.serial = std::atoi(id.c_str() + slash + 1);
    size_t second = id.find('/', slash + 1);
    if (second != std::string::npos) b.index = std::atoi(id.c_str() + second + 1);
    return b;
}

const std::string* value(const promotion::FeedGame& game, const std::string& tag) {
    auto it = game.find(tag);
    return it == game.end() ? nullptr : &it->second;
}

// The game's picture address of that tag as it is downloaded; empty when it has none.
std::string pictureAddress(const promotion::FeedGame& game, const std::string& tag) {
    const std::string* v = value(game, tag);
    return v ? promotion::usableAddress(*v) : std::string();
}

// A game the screens can show: one with a picture address that is one (white space inside it
// is refused).
bool showable(const promotion::FeedGame& game, std::initializer_list<const char*> pictureTags) {
    for (const char* tag : pictureTags) {
        const std::string address = pictureAddress(game, tag);
        if (!address.empty() && address.find_first_of(" \t\n\r\f\v") == std::string::npos)
            return true;
    }
    return false;
}

// A feed that arrived but offers nothing to show is the feed server's mistake, and recorded as
// one: the screens would otherwise stay on their own pictures with no word why.
void requireShowable(const promotion::Feed& feed, std::initializer_list<const char*> pictureTags,
                     const char* name) {
    for (const promotion::FeedGame& game : feed.games)
        if (showable(game, pictureTags)) return;
    eng::Diagnostics::error(std::string("promotion feed ") + name +
                            " holds no game with a picture address to show");
}

// Empties a key a stored earlier feed left, without writing keys a fresh store never had.
template <class K>
void clearStale(const K& key) {
    if (!game::read(key).empty()) game::write(key, std::string());
}

std::string bannerPictureKey(size_t i) {
    return "gameName" + std::to_string(i) + ".png";
}
std::string moreAppsPictureKey(size_t i) {
    return "moregameName" + std::to_string(i) + ".jpg";
}

}  // namespace

Promotion* Promotion::s_instance = nullptr;

Promotion* Promotion::getInstance() {
    if (!s_instance) s_instance = new Promotion();
    return s_instance;
}

void Promotion::resetInstance() {
    delete s_instance;
    s_instance = nullptr;
}

Promotion::Promotion()
    : downloader(std::make_shared<eng::net::Downloader>()), feedBaseUrl_(defaultFeedBaseUrl()) {
    // Only a picture the engine will show takes the place of the previous one: an error page
    // served with 200, or a picture too large to decode, is that picture's failure.
    downloader->setFileCheck(eng::checkPicture);
}

std::string Promotion::defaultFeedBaseUrl() {
    const char* env = std::getenv("GAME_FEED_URL");
    return env && *env ? std::string(env) : std::string("http://127.0.0.1:8765/");
}

void Promotion::setFeedBaseUrl(std::string url) {
    feedBaseUrl_ = std::move(url);
}

void Promotion::request(const std::string& path,
                        void (Promotion::*handler)(HttpClient*, const HttpResponse&)) {
    std::string url = feedBaseUrl_;
    if (url.empty() || url.back() != '/') url += '/';
    url += path;
    eng::Log::printf(LogPriority::Debug, kTag, "requesting %s", url.c_str());
    // The client reads its time-out when a request is sent, so it is set first for the 4 s to
    // apply to this request too.
    HttpClient& client = HttpClient::instance();
    client.setTimeoutForConnect(kConnectTimeout);
    client.send({url, "Get Response", [this, handler](HttpClient* c, const HttpResponse& r) {
                     (this->*handler)(c, r);
                 }});
}

void Promotion::callForLinks() {
    if (game::read(keys::kBigBannerDownloaded)) return;
    request(kBigBannerFeed, &Promotion::onHttpRequestCompletedBigBanner);
}

void Promotion::callforMoreApps() {
    if (game::read(keys::kMoreAppsDownloaded)) return;
    request(kMoreAppsFeed, &Promotion::onHttpRequestCompletedMoreApps);
}

void Promotion::onHttpRequestCompletedBigBanner(HttpClient*, const HttpResponse& response) {
    const std::string text = bodyText(response);
    if (!usable(response, text, kBigBannerFeed)) return;
    game::write(keys::kBigBannerFeed, text);
    // The feed also carries "showAd", which has no effect in this game.
    const promotion::Feed feed =
        promotion::readFeed(text, {"name", "portrait", "landscape", "link"});
    requireShowable(feed, {"portrait", "landscape"}, kBigBannerFeed);
    bannerNames = feed.of("name");
    bannerPortraits = feed.of("portrait");
    bannerLandscapes = feed.of("landscape");
    bannerLinks = feed.of("link");
    eng::Log::printf(LogPriority::Debug, kTag, "big banner feed: %zu names, %zu links",
                     bannerNames.size(), bannerLinks.size());
    if (bannerNames.empty() || bannerPortraits.empty() || bannerLandscapes.empty() ||
        bannerLinks.empty())
        return;

    game::write(keys::kBannerGameName.at(0), bannerNames[0]);
    if (bannerNames.size() > 1) game::write(keys::kBannerGameName.at(1), bannerNames[1]);
    // The banner shows the feed's first game: its pictures and its link, never another game's
    // standing in for one it lacks.
    const promotion::FeedGame first =
        feed.games.empty() ? promotion::FeedGame{} : feed.games.front();
    const std::string* link = value(first, "link");
    game::write(keys::kBigBannerLink, link ? *link : std::string());
    game::write(keys::kBigBannerDownloaded, false);
    downloadImageFromUrlForNewClient(
        {pictureAddress(first, "portrait"), pictureAddress(first, "landscape")},
        {"gameName0.jpg", "gameName1.jpg"}, "");
}

void Promotion::onHttpRequestCompletedMoreApps(HttpClient*, const HttpResponse& response) {
    const std::string text = bodyText(response);
    if (!usable(response, text, kMoreAppsFeed)) return;
    // A feed of tiny entries holds tens of thousands of keys: one commit for all of them when
    // this handler ends, not one each in this frame.
    eng::UserDefault::Batch batch;
    game::write(keys::kMoreAppsFeed, text);
    const promotion::Feed feed = promotion::readFeed(text, {"name", "image", "link"});
    requireShowable(feed, {"image"}, kMoreAppsFeed);
    moreAppNames = feed.of("name");
    moreAppImages = feed.of("image");
    moreAppLinks = feed.of("link");
    eng::Log::printf(LogPriority::Debug, kTag, "more-apps feed: %zu names, %zu images",
                     moreAppNames.size(), moreAppImages.size());
    if (moreAppNames.empty() || moreAppImages.empty() || moreAppLinks.empty()) return;

    // Each game's values are its own: a game without a link gets an empty one, which opens
    // nothing, and the games of an earlier, longer feed are cleared.
    const std::vector<promotion::FeedGame>& games = feed.games;
    for (size_t i = 0; i < games.size(); ++i) {
        const std::string* name = value(games[i], "name");
        const std::string* link = value(games[i], "link");
        game::write(keys::kMoreAppName.at(i), name ? *name : std::string());
        game::write(keys::kMoreAppLink.at(i), link ? *link : std::string());
    }
    for (size_t i = games.size();
         i < kMoreAppsPictures || !game::read(keys::kMoreAppName.at(i)).empty() ||
         !game::read(keys::kMoreAppLink.at(i)).empty();
         ++i) {
        clearStale(keys::kMoreAppName.at(i));
        clearStale(keys::kMoreAppLink.at(i));
    }
    game::write(keys::kMoreAppsDownloaded, false);
    std::vector<std::string> urls;
    for (size_t i = 0; i < games.size() && i < kMoreAppsPictures; ++i)
        urls.push_back(pictureAddress(games[i], "image"));
    std::vector<std::string> fileNames;
    for (size_t i = 0; i < kMoreAppsPictures; ++i)
        fileNames.push_back("moregameName" + std::to_string(i) + ".jpg");
    downloadImageMoreAppFromUrl(urls, fileNames);
}

std::string Promotion::startBatch(BatchKind kind) {
    int serial = batchSerial_++;
    (kind == BatchKind::BigBanner ? newestBigBanner_ : newestMoreApps_) = serial;
    return std::string(kind == BatchKind::BigBanner ? kBigBannerId : kMoreAppsId) + "/" +
           std::to_string(serial) + "/";
}

void Promotion::downloadImageFromUrlForNewClient(const std::vector<std::string>& urls,
                                                 const std::vector<std::string>& fileNames,
                                                 const std::string&) {
    if (!downloader) return;
    game::write(keys::kLoadingImages, true);
    const std::string& w = eng::FileUtils::instance().writablePath();
    std::string id = startBatch(BatchKind::BigBanner);
    for (size_t i = 0; i < urls.size() && i < fileNames.size(); ++i) {
        std::string n = std::to_string(i);
        game::write(keys::kBannerPictureDone.with("gameName" + n), false);
        // A game without this picture has none: not the one an earlier feed left in the file.
        if (urls[i].empty()) {
            clearStale(keys::kPicturePath.with(bannerPictureKey(i)));
            continue;
        }
        game::write(keys::kPicturePath.with(bannerPictureKey(i)), w + fileNames[i]);
        downloader->createDownloadFileTask(urls[i], w + fileNames[i], id + n);
    }
    installHandlers();
}

void Promotion::downloadImageMoreAppFromUrl(const std::vector<std::string>& urls,
                                            const std::vector<std::string>& fileNames) {
    if (!downloader) return;
    game::write(keys::kLoadingImages, true);
    const std::string& w = eng::FileUtils::instance().writablePath();
    std::string id = startBatch(BatchKind::MoreApps);
    failedMoreApps_.clear();
    for (size_t i = 0; i < fileNames.size(); ++i) {
        std::string n = std::to_string(i);
        // A tile past the end of this feed, or whose game has no picture, shows none: not the
        // picture an earlier feed left in its file.
        if (i < urls.size()) game::write(keys::kMoreAppPictureDone.with("moregameName" + n), false);
        if (i >= urls.size() || urls[i].empty()) {
            clearStale(keys::kPicturePath.with(moreAppsPictureKey(i)));
            continue;
        }
        game::write(keys::kPicturePath.with(moreAppsPictureKey(i)), w + fileNames[i]);
        downloader->createDownloadFileTask(urls[i], w + fileNames[i], id + n);
    }
    installHandlers();
}

// The downloader has a single handler pair. Every batch installs the same routing pair, so it
// no longer matters which batch installed it last: the task's identifier decides.
void Promotion::installHandlers() {
    downloader->setOnFileTaskSuccess([this](const DownloadTask& t) { onTaskSuccess(t); });
    downloader->setOnTaskError(
        [this](const DownloadTask& t, const DownloadError& e) { onTaskError(t, e); });
}

void Promotion::onTaskSuccess(const DownloadTask& task) {
    ++finishedTasks;
    BatchId batch = parseId(task.identifier);
    arrivedBatches_.insert(batch.serial);
    eng::Log::printf(LogPriority::Debug, kTag, "downloaded %s", task.storagePath.c_str());
    if (batch.kind == kBigBannerId) {
        game::write(keys::kBannerPictureDone.with("gameName1"), true);
        game::write(keys::kBannerPictureDone.with("gameName2"), true);
        game::write(keys::kInternetOff, true);
        game::write(keys::kBigBannerDownloaded, true);
    } else if (batch.kind == kMoreAppsId) {
        game::write(keys::kMoreAppsDownloaded, true);
        // A picture of the newest batch that failed stays not done, so that whatever reads the
        // flags fetches it again, whichever picture arrives after it.
        for (size_t i = 0; i < kMoreAppsPictures; ++i)
            game::write(keys::kMoreAppPictureDone.with("moregameName" + std::to_string(i)),
                        failedMoreApps_.count(int(i)) == 0);
        game::write(keys::kInternetOff, true);
    }
}

void Promotion::onTaskError(const DownloadTask& task, const DownloadError& error) {
    ++finishedTasks;
    BatchId batch = parseId(task.identifier);
    eng::Log::printf(LogPriority::Debug, kTag, "download of %s failed: %s", task.requestURL.c_str(),
                     error.message.c_str());
    // A failed picture costs its own place only: the batch stays ready while any other picture
    // of it has arrived, and the failed one's path is cleared so that no screen shows the file an
    // earlier feed left under its name. An older batch's failure leaves the paths alone, as they
    // are the newest batch's.
    const bool anyArrived = arrivedBatches_.count(batch.serial) > 0;
    const bool hasIndex = batch.index >= 0;
    if (batch.kind == kBigBannerId) {
        game::write(keys::kBigBannerFeed, "NULL");
        if (!anyArrived) game::write(keys::kBigBannerDownloaded, false);
        if (hasIndex && batch.serial == newestBigBanner_)
            game::write(keys::kPicturePath.with(bannerPictureKey(size_t(batch.index))), "");
    } else if (batch.kind == kMoreAppsId) {
        game::write(keys::kMoreAppsFeed, "NULL");
        if (!anyArrived) game::write(keys::kMoreAppsDownloaded, false);
        if (hasIndex && batch.serial == newestMoreApps_) {
            game::write(keys::kPicturePath.with(moreAppsPictureKey(size_t(batch.index))), "");
            game::write(
                keys::kMoreAppPictureDone.with("moregameName" + std::to_string(batch.index)),
                false);
            failedMoreApps_.insert(batch.index);
        }
    }
}
