#include "promotion/promotion.hpp"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/base/log.hpp"
#include "engine/files/file_utils.hpp"
#include "engine/store/user_default.hpp"
#include "promotion/feed_data.hpp"

using eng::LogPriority;
using eng::net::DownloadError;
using eng::net::DownloadTask;
using eng::net::HttpClient;
using eng::net::HttpResponse;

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

eng::UserDefault& store() {
    return eng::UserDefault::instance();
}

// The feed as a text: the body runs to its first zero byte.
std::string bodyText(const HttpResponse& response) {
    const auto& body = response.body;
    auto zero = std::find(body.begin(), body.end(), '\0');
    return std::string(body.begin(), zero);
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
};

BatchId parseId(const std::string& id) {
    BatchId b;
    size_t slash = id.find('/');
    if (slash == std::string::npos) return b;
    b.kind = id.substr(0, slash);
    b.serial = std::atoi(id.c_str() + slash + 1);
    return b;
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
    : downloader(std::make_shared<eng::net::Downloader>()), feedBaseUrl_(defaultFeedBaseUrl()) {}

std::string Promotion::defaultFeedBaseUrl() {
    const char* env = std::getenv("GAME_FEED_URL");
    return env && *env ? std::string(env) : std::string("http://127.0.0.1:8765/");
}

void Promotion::setFeedBaseUrl(std::string url) {
    feedBaseUrl_ = std::move(url);
}

std::vector<std::string> Promotion::getData(const std::string& text, const std::string& tag) {
    return promotion::getData(text, tag);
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
    if (store().getBool("downloadBigBanner", false)) return;
    request(kBigBannerFeed, &Promotion::onHttpRequestCompletedBigBanner);
}

void Promotion::callforMoreApps() {
    if (store().getBool("downloadmoreapps", false)) return;
    request(kMoreAppsFeed, &Promotion::onHttpRequestCompletedMoreApps);
}

void Promotion::onHttpRequestCompletedBigBanner(HttpClient*, const HttpResponse& response) {
    std::string body = bodyText(response);
    if (!usable(response, body, kBigBannerFeed)) return;
    store().setString("rulesloadBiggerBannerResponce", body);
    std::string text = store().getString("rulesloadBiggerBannerResponce", "");

    bannerNames = getData(text, "name");
    bannerPortraits = getData(text, "portrait");
    bannerLandscapes = getData(text, "landscape");
    bannerLinks = getData(text, "link");
    getData(text, "showAd");  // carried by the feed, no effect in this game
    eng::Log::printf(LogPriority::Debug, kTag, "big banner feed: %zu names, %zu links",
                     bannerNames.size(), bannerLinks.size());
    if (bannerNames.empty() || bannerPortraits.empty() || bannerLandscapes.empty() ||
        bannerLinks.empty())
        return;

    store().setString("gameName0", bannerNames[0]);
    if (bannerNames.size() > 1) store().setString("gameName1", bannerNames[1]);
    store().setString("BiggBannerlinkget0", bannerLinks[0]);
    store().setBool("downloadBigBanner", false);
    downloadImageFromUrlForNewClient({bannerPortraits[0], bannerLandscapes[0]},
                                     {"gameName0.jpg", "gameName1.jpg"}, "");
}

void Promotion::onHttpRequestCompletedMoreApps(HttpClient*, const HttpResponse& response) {
    std::string body = bodyText(response);
    if (!usable(response, body, kMoreAppsFeed)) return;
    store().setString("rulesloadMoreAppResponce", body);
    std::string text = store().getString("rulesloadMoreAppResponce", "");

    moreAppNames = getData(text, "name");
    moreAppImages = getData(text, "image");
    moreAppLinks = getData(text, "link");
    getData(text, "showAd");
    eng::Log::printf(LogPriority::Debug, kTag, "more-apps feed: %zu names, %zu images",
                     moreAppNames.size(), moreAppImages.size());
    if (moreAppNames.empty() || moreAppImages.empty() || moreAppLinks.empty()) return;

    for (size_t i = 0; i < moreAppNames.size(); ++i) {
        std::string n = std::to_string(i);
        store().setString("moregameName" + n, moreAppNames[i]);
        // A feed with fewer links than names gets no link key for the extra names.
        if (i < moreAppLinks.size()) store().setString("moregamelinkget" + n, moreAppLinks[i]);
    }
    store().setBool("downloadmoreapps", false);
    size_t count = std::min(moreAppImages.size(), kMoreAppsPictures);
    std::vector<std::string> urls(moreAppImages.begin(), moreAppImages.begin() + long(count));
    std::vector<std::string> fileNames;
    for (size_t i = 0; i < kMoreAppsPictures; ++i)
        fileNames.push_back("moregameName" + std::to_string(i) + ".jpg");
    downloadImageMoreAppFromUrl(urls, fileNames);
}

std::string Promotion::startBatch(BatchKind kind) {
    int serial = batchSerial_++;
    return std::string(kind == BatchKind::BigBanner ? kBigBannerId : kMoreAppsId) + "/" +
           std::to_string(serial) + "/";
}

void Promotion::downloadImageFromUrlForNewClient(const std::vector<std::string>& urls,
                                                 const std::vector<std::string>& fileNames,
                                                 const std::string&) {
    if (!downloader) return;
    store().setBool("laodingImages", true);
    const std::string& w = eng::FileUtils::instance().writablePath();
    std::string id = startBatch(BatchKind::BigBanner);
    for (size_t i = 0; i < urls.size() && i < fileNames.size(); ++i) {
        std::string n = std::to_string(i);
        store().setBool("downloadComplete1gameName" + n, false);
        store().setString("ImagePathgameName" + n + ".png", w + fileNames[i]);
        downloader->createDownloadFileTask(urls[i], w + fileNames[i], id + n);
    }
    installHandlers();
}

void Promotion::downloadImageMoreAppFromUrl(const std::vector<std::string>& urls,
                                            const std::vector<std::string>& fileNames) {
    if (!downloader) return;
    store().setBool("laodingImages", true);
    const std::string& w = eng::FileUtils::instance().writablePath();
    std::string id = startBatch(BatchKind::MoreApps);
    for (size_t i = 0; i < urls.size() && i < fileNames.size(); ++i) {
        std::string n = std::to_string(i);
        store().setBool("downloadCompletemoregameName" + n, false);
        store().setString("ImagePathmoregameName" + n + ".jpg", w + fileNames[i]);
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
    bool failedBefore = failedBatches_.count(batch.serial) > 0;
    eng::Log::printf(LogPriority::Debug, kTag, "downloaded %s", task.storagePath.c_str());
    if (batch.kind == kBigBannerId) {
        store().setBool("downloadComplete1gameName1", true);
        store().setBool("downloadComplete1gameName2", true);
        store().setBool("internetoff", true);
        if (!failedBefore) store().setBool("downloadBigBanner", true);
    } else if (batch.kind == kMoreAppsId) {
        if (!failedBefore) store().setBool("downloadmoreapps", true);
        for (size_t i = 0; i < kMoreAppsPictures; ++i)
            store().setBool("downloadCompletemoregameName" + std::to_string(i), true);
        store().setBool("internetoff", true);
    }
}

void Promotion::onTaskError(const DownloadTask& task, const DownloadError& error) {
    ++finishedTasks;
    BatchId batch = parseId(task.identifier);
    eng::Log::printf(LogPriority::Debug, kTag, "download of %s failed: %s", task.requestURL.c_str(),
                     error.message.c_str());
    failedBatches_.insert(batch.serial);
    if (batch.kind == kBigBannerId) {
        store().setString("rulesloadBiggerBannerResponce", "NULL");
        store().setBool("downloadBigBanner", false);
    } else if (batch.kind == kMoreAppsId) {
        store().setString("rulesloadMoreAppResponce", "NULL");
        store().setBool("downloadmoreapps", false);
    }
}
