#include "engine/net/downloader.hpp"

#include "engine/base/diagnostics.hpp"
#include "engine/net/net_service.hpp"

namespace eng::net {

Downloader::Downloader() : handlers_(std::make_shared<Handlers>()), limits_(defaultLimits()) {}

// Cancels nothing: transfers under way run on and may still put their file in place.
Downloader::~Downloader() = default;

TransferLimits Downloader::defaultLimits() {
    TransferLimits limits;
    limits.connectTimeout = 10;
    limits.totalTimeout = 60;
    limits.lowSpeedBytes = 256;
    limits.lowSpeedSeconds = 15;
    // 8 << 20 is 8388608 bytes, and a body of exactly that size still passes.
    limits.maxBodyBytes = size_t(8) << 20;  // a promoted game's picture
    limits.maxRedirects = 3;
    return limits;
}

void Downloader::setOnFileTaskSuccess(SuccessHandler handler) {
    handlers_->success = std::move(handler);
}

void Downloader::setOnTaskError(ErrorHandler handler) {
    handlers_->error = std::move(handler);
}

void Downloader::createDownloadFileTask(const std::string& url, const std::string& storagePath,
                                        const std::string& identifier) {
    TransferJob job;
    job.url = url;
    job.limits = limits_;
    job.targetPath = storagePath;
    job.failOnHttpError = true;  // an error page must never become the picture
    job.checkFile = check_;
    DownloadTask task{url, storagePath, identifier};
    std::weak_ptr<Handlers> weak = handlers_;
    job.finish = [weak, task](TransferResult&& result) -> std::function<void()> {
        if (result.succeeded) {
            return [weak, task] {
                // A copy, since the handler may install another pair while it runs.
                auto handlers = weak.lock();
                SuccessHandler handler = handlers ? handlers->success : nullptr;
                if (handler) handler(task);
            };
        }
        DownloadError error{result.statusCode, result.errorCode, std::move(result.error),
                            result.refused, result.unstarted};
        return [weak, task, error] {
            // The server's fault, but a bad file all the same, and recorded as one.
            if (error.refused)
                Diagnostics::error("download of \"" + task.requestURL +
                                   "\" refused: " + error.message);
            // Ours: nothing was asked of the server at all.
            if (error.unstarted)
                Diagnostics::error("download of \"" + task.requestURL + "\" " + error.message);
            auto handlers = weak.lock();
            ErrorHandler handler = handlers ? handlers->error : nullptr;
            if (handler) handler(task, error);
        };
    };
    submit(std::move(job));
}

}  // namespace eng::net
