#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/net/downloader.hpp"
#include "engine/net/http_client.hpp"

// The promotion feed client: fetches the big-banner feed and the more-apps feed, keeps their
// texts and values in the user-default store and downloads the promoted games' pictures into
// the writable directory. The promotion screens only ever read what this writes.
class Promotion {
public:
    // The process-wide instance, created on first use; only a reset of the whole process
    // (game::resetProcess) deletes it.
    static Promotion* s_instance;
    static Promotion* getInstance();
    static void resetInstance();

    // Public so that tests can use a fresh client; the game only uses getInstance().
    Promotion();
    Promotion(const Promotion&) = delete;
    Promotion& operator=(const Promotion&) = delete;

    // Where both feeds live; they are requested at its root. Defaults to $GAME_FEED_URL, or the
    // development server on loopback when that is unset.
    void setFeedBaseUrl(std::string url);
    const std::string& feedBaseUrl() const { return feedBaseUrl_; }
    static std::string defaultFeedBaseUrl();

    // Request a feed unless its pictures are already downloaded.
    void callForLinks();
    void callforMoreApps();

    void onHttpRequestCompletedBigBanner(eng::net::HttpClient* client,
                                         const eng::net::HttpResponse& response);
    void onHttpRequestCompletedMoreApps(eng::net::HttpClient* client,
                                        const eng::net::HttpResponse& response);

    void downloadImageFromUrlForNewClient(const std::vector<std::string>& urls,
                                          const std::vector<std::string>& fileNames,
                                          const std::string& label);
    void downloadImageMoreAppFromUrl(const std::vector<std::string>& urls,
                                     const std::vector<std::string>& fileNames);

    std::shared_ptr<eng::net::Downloader> downloader;
    int32_t finishedTasks = 0;
    std::vector<std::string> bannerNames, bannerPortraits, bannerLandscapes, bannerLinks;
    std::vector<std::string> moreAppNames, moreAppImages, moreAppLinks;

private:
    enum class BatchKind { BigBanner, MoreApps };

    void request(const std::string& path,
                 void (Promotion::*handler)(eng::net::HttpClient*, const eng::net::HttpResponse&));
    std::string startBatch(BatchKind kind);
    void installHandlers();
    void onTaskSuccess(const eng::net::DownloadTask& task);
    void onTaskError(const eng::net::DownloadTask& task, const eng::net::DownloadError& error);

    std::string feedBaseUrl_;
    int batchSerial_ = 0;
    // The batch of each kind started last, whose picture paths are in the store.
    int newestBigBanner_ = -1;
    int newestMoreApps_ = -1;
    // Batches (by serial) of which a picture has arrived: a failure of another picture of theirs
    // leaves them ready.
    std::set<int> arrivedBatches_;
    // The pictures (by index) of the newest more-apps batch that failed.
    std::set<int> failedMoreApps_;
};
