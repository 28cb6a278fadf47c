#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/net/transfer_limits.hpp"

namespace eng::net {

struct DownloadTask {
    std::string requestURL;
    std::string storagePath;
    std::string identifier;
};

struct DownloadError {
    long statusCode = 0;  // 0 when no response arrived
    int errorCode = 0;    // the transfer library's code, 0 when the transfer itself completed
    std::string message;
    bool refused = false;    // the file arrived whole but failed the downloader's file check
    bool unstarted = false;  // the transfer never began: the process was short of resources
};

// Downloads files off the main thread. The downloader has one success handler and one error
// handler for all its tasks; a task reports on the main thread to the pair installed when its
// result is handed over, so a pair installed later takes over tasks already under way. A file
// is written next to its target under a temporary name and moved over the target only when it
// is complete and within bounds: the target name never holds a partial file.
class Downloader {
public:
    using SuccessHandler = std::function<void(const DownloadTask&)>;
    using ErrorHandler = std::function<void(const DownloadTask&, const DownloadError&)>;
    // Empty when the complete file at path may take the target's place, else why not. Runs on
    // the network thread.
    using FileCheck = std::function<std::string(const std::string& path)>;

    Downloader();
    ~Downloader();
    Downloader(const Downloader&) = delete;
    Downloader& operator=(const Downloader&) = delete;

    void createDownloadFileTask(const std::string& url, const std::string& storagePath,
                                const std::string& identifier = "");

    void setOnFileTaskSuccess(SuccessHandler handler);
    void setOnTaskError(ErrorHandler handler);

    // Applies to tasks created afterwards.
    void setLimits(const TransferLimits& limits) { limits_ = limits; }
    const TransferLimits& limits() const { return limits_; }
    static TransferLimits defaultLimits();

    // A task whose transfer cannot even begin (the process is out of file descriptors or
    // memory) fails too, and is an engine error naming the address and what was short.
    //
    // Applies to tasks created afterwards. A file the check refuses is a failure of its task, an
    // engine error (eng::Diagnostics) naming the address and the reason, and never replaces the
    // target: a server that answers with something else than what was asked for loses nothing.
    void setFileCheck(FileCheck check) { check_ = std::move(check); }

private:
    struct Handlers {
        SuccessHandler success;
        ErrorHandler error;
    };

    // Shared with results in flight, which hold it weakly: a result that arrives after the
    // downloader has gone reaches no one.
    std::shared_ptr<Handlers> handlers_;
    TransferLimits limits_;
    FileCheck check_;
};

}  // namespace eng::net
