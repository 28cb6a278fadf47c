#include "engine/net/net_service.hpp"

#include <curl/curl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <list>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/base/diagnostics.hpp"
#include "engine/base/log.hpp"
#include "engine/base/main_queue.hpp"
#include "engine/base/thread_priority.hpp"
#include "engine/net/curl_library.hpp"

namespace eng::net {
namespace {

constexpr const char* kTag = "net";

// One transfer in flight: the job and what the transfer library needs while it runs.
struct Running {
    TransferJob job;
    CURL* easy = nullptr;
    FILE* file = nullptr;
    std::string tempPath;
    std::string body;
    // Counts for file and memory transfers alike, since body stays empty when a file is written.
    size_t received = 0;
    bool overLimit = false;
    char errorText[CURL_ERROR_SIZE] = {};
};

// The write callback curl calls for each chunk. Any return other than n aborts the transfer, so a
// short fwrite on a full disk ends it too. The limit is tested before storing: with a limit of
// 1000 and 900 received, a chunk of 200 is refused whole.
size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* r = static_cast<Running*>(user);
    size_t n = size * count;
    if (r->received + n > r->job.limits.maxBodyBytes) {
        r->overLimit = true;
        return 0;  // makes the transfer fail with a write error
    }
    r->received += n;
    if (r->file) return std::fwrite(data, 1, n, r->file);
    r->body.append(data, n);
    return n;
}

// A temporary file next to the target, so that the final rename stays on one file system and a
// picture under the target name is only ever a complete one.
// Empty when it is open, else why not.
std::string openTemp(Running& r) {
    std::error_code ec;
    std::filesystem::path target(r.job.targetPath);
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    std::string pattern = r.job.targetPath + ".part-XXXXXX";
    int fd = mkstemp(pattern.data());
    if (fd < 0) return "cannot create a file beside " + r.job.targetPath + ": " + strerror(errno);
    r.file = fdopen(fd, "wb");
    if (!r.file) {
        const std::string why = strerror(errno);
        ::close(fd);
        std::remove(pattern.c_str());
        return "cannot open a file beside " + r.job.targetPath + ": " + why;
    }
    r.tempPath = pattern;
    return "";
}

// Closes and removes whatever exists and resets both members, so it may be called at any stage,
// even with nothing opened.
void discardTemp(Running& r) {
    if (r.file) std::fclose(r.file);
    r.file = nullptr;
    if (!r.tempPath.empty()) std::remove(r.tempPath.c_str());
    r.tempPath.clear();
}

bool configure(const CurlLibrary& curl, Running& r) {
    CURL* e = r.easy;
    const TransferLimits& lim = r.job.limits;
    bool ok = true;
    auto set = [&ok](CURLcode c) { ok = ok && c == CURLE_OK; };
    auto option = [&curl](CURL* easy, CURLoption which, auto value) {
        return curl.easySetopt(easy, which, value);
    };
    set(option(e, CURLOPT_URL, r.job.url.c_str()));
    set(option(e, CURLOPT_PRIVATE, &r));
    set(option(e, CURLOPT_ERRORBUFFER, r.errorText));
    set(option(e, CURLOPT_NOSIGNAL, 1L));
    set(option(e, CURLOPT_PROTOCOLS_STR, "http,https"));
    set(option(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https"));
    set(option(e, CURLOPT_FOLLOWLOCATION, lim.maxRedirects > 0 ? 1L : 0L));
    set(option(e, CURLOPT_MAXREDIRS, lim.maxRedirects));
    set(option(e, CURLOPT_CONNECTTIMEOUT_MS, long(lim.connectTimeout * 1000)));
    set(option(e, CURLOPT_TIMEOUT_MS, long(lim.totalTimeout * 1000)));
    set(option(e, CURLOPT_LOW_SPEED_LIMIT, lim.lowSpeedBytes));
    set(option(e, CURLOPT_LOW_SPEED_TIME, lim.lowSpeedSeconds));
    set(option(e, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(lim.maxBodyBytes)));
    set(option(e, CURLOPT_WRITEFUNCTION, onBody));
    set(option(e, CURLOPT_WRITEDATA, &r));
    set(option(e, CURLOPT_FAILONERROR, r.job.failOnHttpError ? 1L : 0L));
    return ok;
}

// Turns the library's verdict into ours; for a download, moves the finished file into place.
TransferResult conclude(const CurlLibrary& curl, Running& r, CURLcode code) {
    TransferResult result;
    curl.easyGetinfo(r.easy, CURLINFO_RESPONSE_CODE, &result.statusCode);
    result.errorCode = int(code);
    if (r.overLimit || code == CURLE_FILESIZE_EXCEEDED) {
        result.error = "body larger than " + std::to_string(r.job.limits.maxBodyBytes) + " bytes";
    } else if (code != CURLE_OK) {
        result.error = r.errorText[0] ? r.errorText : curl.easyStrerror(code);
    } else if (result.statusCode < 200 || result.statusCode >= 300) {
        result.error = "HTTP status " + std::to_string(result.statusCode);
    } else {
        result.succeeded = true;
    }
    if (r.file) {
        bool written = std::fclose(r.file) == 0;
        r.file = nullptr;
        if (result.succeeded && !written) {
            result.succeeded = false;
            result.error = "could not write " + r.tempPath;
        }
        if (result.succeeded && r.job.checkFile) {
            std::string why = r.job.checkFile(r.tempPath);
            if (!why.empty()) {
                result.succeeded = false;
                result.refused = true;
                result.error = std::move(why);
            }
        }
        if (result.succeeded && std::rename(r.tempPath.c_str(), r.job.targetPath.c_str()) != 0) {
            result.succeeded = false;
            result.error = "could not move the download to " + r.job.targetPath;
        }
        if (result.succeeded) r.tempPath.clear();
        discardTemp(r);
    }
    result.body = std::move(r.body);
    return result;
}

void stopAtExit();

class Service {
public:
    static Service& instance() {
        static Service service;
        return service;
    }

    Service() {
        // The queue must outlive us (constructed first, destroyed last): our destructor may still
        // stop a thread that posts to it.
        MainQueue::instance();
        // Likewise the log, which the network thread writes to.
        Log::write(LogPriority::Verbose, kTag, "network service started");
    }
    ~Service() { stop(); }

    void submit(TransferJob job) {
        std::lock_guard lock(mutex_);
        ++active_;
        incoming_.push_back(std::move(job));
        if (thread_.joinable()) {
            wake();
        } else if (!held_) {
            begin();
        }
    }

    void hold(bool held) {
        std::lock_guard lock(mutex_);
        held_ = held;
        if (!held_ && !incoming_.empty() && !thread_.joinable()) begin();
    }

    void useLibrary(std::string name) {
        std::lock_guard lock(mutex_);
        libraryName_ = name.empty() ? CurlLibrary::defaultName() : std::move(name);
    }

    size_t active() const { return active_.load(); }

    void stop() {
        std::thread worker;
        {
            std::lock_guard lock(mutex_);
            if (!thread_.joinable()) {
                // Held back: nothing began, and nothing will.
                incoming_.clear();
                active_ = 0;
                return;
            }
            stopping_ = true;
            wake();
            worker = std::move(thread_);
        }
        worker.join();
        // Results already queued belong to the stopped run: they must not reach a handler.
        generation_.fetch_add(1);
        std::lock_guard lock(mutex_);
        for (auto& r : running_) {
            curl_->multiRemoveHandle(multi_, r.easy);
            curl_->easyCleanup(r.easy);
            discardTemp(r);
        }
        running_.clear();
        incoming_.clear();
        if (multi_) curl_->multiCleanup(multi_);
        multi_ = nullptr;
        curl_ = nullptr;
        active_ = 0;
    }

private:
    // With mutex_ held: starts the network thread.
    void begin() {
        stopping_ = false;
        thread_ = std::thread([this, name = libraryName_] { run(name); });
    }

    // With mutex_ held: the network thread looks at its queue again.
    void wake() {
        if (multi_) curl_->multiWakeup(multi_);
        woken_.notify_all();
    }

    void run(const std::string& libraryName) {
        // Opened here, on the first transfer, so that neither the start of the process nor the
        // thread that asked waits for the library and the thirty it brings; and behind the
        // frames, which the first transfer (the feed, at start) would otherwise hold up on a
        // single core while the library opens.
        lowerThisThreadPriority();
        std::string why;
        const CurlLibrary* curl = CurlLibrary::get(libraryName, &why);
        // The library's TLS registers its own clean-up at exit as it starts, here, and that
        // clean-up leaves the state of any thread still running to leak: this thread is stopped
        // first (handlers run in reverse), so it ends, its state with it, while the library is
        // whole. Static objects, this service among them, go after either.
        if (curl) {
            static std::once_flag once;
            std::call_once(once, [] { std::atexit([] { stopAtExit(); }); });
        }
        CURLM* multi = curl ? curl->multiInit() : nullptr;
        if (curl && !multi) why = "the transfer library " + libraryName + " gives no transfers";
        {
            std::lock_guard lock(mutex_);
            curl_ = curl;
            multi_ = multi;
        }
        if (!multi) return runOffline(why);
        for (;;) {
            std::vector<TransferJob> fresh;
            {
                std::lock_guard lock(mutex_);
                if (stopping_) return;
                fresh.swap(incoming_);
            }
            for (auto& job : fresh) start(std::move(job));
            int still = 0;
            curl->multiPerform(multi, &still);
            int left = 0;
            while (CURLMsg* msg = curl->multiInfoRead(multi, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                Running* r = nullptr;
                curl->easyGetinfo(msg->easy_handle, CURLINFO_PRIVATE, &r);
                finish(*r, msg->data.result);
            }
            curl->multiPoll(multi, nullptr, 0, 1000, nullptr);
        }
    }

    // No library to transfer with: the game goes on offline. Said as an engine error once a run
    // of the thread, and every transfer fails at once with the reason, as with no network.
    void runOffline(const std::string& why) {
        MainQueue::instance().post([why] { Diagnostics::error(why + ": the game plays offline"); });
        for (;;) {
            std::vector<TransferJob> fresh;
            {
                std::unique_lock lock(mutex_);
                woken_.wait(lock, [this] { return stopping_ || !incoming_.empty(); });
                if (stopping_) return;
                fresh.swap(incoming_);
            }
            for (auto& job : fresh) {
                Running r;
                r.job = std::move(job);
                TransferResult result;
                result.error = why;
                deliver(r, std::move(result));
            }
        }
    }

    void start(TransferJob job) {
        running_.emplace_back();
        Running& r = running_.back();
        r.job = std::move(job);
        r.easy = curl_->easyInit();
        std::string why;
        if (!r.easy)
            why = "the transfer library has no handle to give";
        else if (!configure(*curl_, r))
            why = "the transfer library refused its settings";
        else if (!r.job.targetPath.empty())
            why = openTemp(r);
        if (why.empty()) {
            const CURLMcode added = curl_->multiAddHandle(multi_, r.easy);
            if (added == CURLM_OK) return;
            why = curl_->multiStrerror(added);
        }
        Log::printf(LogPriority::Warn, kTag, "cannot start %s: %s", r.job.url.c_str(), why.c_str());
        TransferResult result;
        result.error = "could not start the transfer: " + why;
        result.unstarted = true;
        if (r.easy) curl_->easyCleanup(r.easy);
        r.easy = nullptr;
        discardTemp(r);
        deliver(r, std::move(result));
        running_.pop_back();
    }

    void finish(Running& r, CURLcode code) {
        TransferResult result = conclude(*curl_, r, code);
        curl_->multiRemoveHandle(multi_, r.easy);
        curl_->easyCleanup(r.easy);
        r.easy = nullptr;
        if (!result.succeeded)
            Log::printf(LogPriority::Debug, kTag, "%s failed: %s", r.job.url.c_str(),
                        result.error.c_str());
        deliver(r, std::move(result));
        running_.remove_if([&r](const Running& x) { return &x == &r; });
    }

    void deliver(Running& r, TransferResult&& result) {
        std::function<void()> task = r.job.finish ? r.job.finish(std::move(result)) : nullptr;
        if (task) {
            // Remembers the run this result belongs to: a task posted under generation 3 does
            // nothing once stop() has raised the number to 4.
            uint64_t gen = generation_.load();
            MainQueue::instance().post([this, gen, task = std::move(task)] {
                if (generation_.load() == gen) task();
            });
        }
        // Last, so that the count does not reach zero before the result is in the queue.
        --active_;
    }

    std::mutex mutex_;
    std::condition_variable woken_;  // the thread without a library waits on it
    std::thread thread_;
    bool stopping_ = false;
    bool held_ = false;
    std::string libraryName_ = CurlLibrary::defaultName();
    // Set by the network thread as it starts, under mutex_; what the thread uses while it runs
    // and stop() once it has ended.
    const CurlLibrary* curl_ = nullptr;
    CURLM* multi_ = nullptr;
    std::vector<TransferJob> incoming_;  // guarded by mutex_
    std::list<Running> running_;         // network thread only, while it runs
    std::atomic<size_t> active_{0};
    std::atomic<uint64_t> generation_{0};
};

void stopAtExit() {
    Service::instance().stop();
}

}  // namespace

void submit(TransferJob job) {
    Service::instance().submit(std::move(job));
}

size_t activeTransfers() {
    return Service::instance().active();
}

void shutdown() {
    Service::instance().stop();
}

void holdTransfers(bool held) {
    Service::instance().hold(held);
}

void useTransferLibrary(std::string name) {
    Service::instance().useLibrary(std::move(name));
}

}  // namespace eng::net
