#include "engine/scene/picture_decoder.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#if defined(__linux__)  // Android's bionic too
#include <sched.h>
#endif

#include "engine/scene/picture_file.hpp"
#include "engine/scene/picture_shrink.hpp"

namespace eng {

void DecodedSurfaceDeleter::operator()(SDL_Surface* s) const {
    SDL_FreeSurface(s);
}

bool everyAlphaFull(const SDL_Surface* s) {
    const auto* base = static_cast<const uint8_t*>(s->pixels);
    for (int y = 0; y < s->h; ++y) {
        const uint8_t* row = base + y * s->pitch;
        uint8_t all = 255;
        for (int x = 0; x < s->w; ++x) all &= row[4 * x + 3];  // RGBA32: alpha is the 4th byte
        if (all != 255) return false;
    }
    return true;
}

namespace {

DecodedPicture decodeNow(const std::string& path) {
    DecodedPicture out;
    // RGBA32, with whether every pixel is opaque found on the way.
    out.surface.reset(decodePicture(path, out.why, out.opaque));
    return out;
}

// One full-size picture at a time among those decoded to be shrunk.
std::mutex& fullSizeDecode() {
    static std::mutex* one = new std::mutex;  // never destroyed: workers may outlive statics
    return *one;
}

DecodedPicture decodeShrunk(const std::string& path, int width, int height) {
    std::lock_guard<std::mutex> lock(fullSizeDecode());
    DecodedPicture out = decodeNow(path);
    if (!out.surface || (out.surface->w <= width && out.surface->h <= height)) return out;
    SDL_Surface* shrunk = shrinkPicture(out.surface.get(), width, height);
    out.surface.reset(shrunk);  // the full-size pixels go here
    if (!shrunk) {
        out.why = "out of memory to shrink it";
        return out;
    }
    out.opaque = everyAlphaFull(shrunk);
    return out;
}

}  // namespace

struct PendingDecode::Job {
    explicit Job(std::string p, int w = 0, int h = 0)
        : path(std::move(p)), width(w), height(h), result(promise.get_future()) {}
    DecodedPicture decode() const {
        return width > 0 ? decodeShrunk(path, width, height) : decodeNow(path);
    }
    // Whoever sets this first decodes: a worker, or the thread that takes the result.
    bool claim() { return !started.exchange(true); }
    void run() {
        try {
            promise.set_value(decode());
        } catch (...) {  // out of memory: the taker reports it
            promise.set_exception(std::current_exception());
        }
    }

    const std::string path;
    const int width, height;  // the size to shrink to; 0: the file's own
    std::atomic<bool> started{false};
    std::promise<DecodedPicture> promise;
    std::future<DecodedPicture> result;
};

namespace {

// A handful of threads, started with the first picture and stopped at the end of the process;
// jobs left then are dropped, and whoever takes one decodes it itself.
class DecodePool {
public:
    static DecodePool& instance() {
        static DecodePool pool;
        return pool;
    }

    unsigned workerCount() const { return count_; }

    void submit(std::shared_ptr<PendingDecode::Job> job) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            jobs_.push_back(std::move(job));
            if (workers_.empty()) start();
        }
        wake_.notify_one();
    }

    ~DecodePool() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
            jobs_.clear();
        }
        wake_.notify_all();
        for (auto& w : workers_) w.join();
    }

private:
    void start() {
        // The decoders register themselves once, on this thread, before any worker uses them.
        IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
        for (unsigned i = 0; i < count_; ++i) workers_.emplace_back([this] { work(); });
    }

public:
    // The first job still waiting for a worker, now the caller's to decode; null when none
    // waits. A thread that must wait for a picture a worker is decoding works through these
    // meanwhile: on a phone's few cores the workers and the scene's thread share them, and a
    // core left idle while the queue is long is time the scene waits for.
    std::shared_ptr<PendingDecode::Job> takeWaiting() {
        std::lock_guard<std::mutex> lock(mutex_);
        while (!jobs_.empty()) {
            std::shared_ptr<PendingDecode::Job> job = std::move(jobs_.front());
            jobs_.pop_front();
            if (job->claim()) return job;  // else its taker decoded it already
        }
        return nullptr;
    }

private:
    DecodePool() : count_(decodeWorkersFor(usableCores())) {}

    void work() {
        for (;;) {
            std::shared_ptr<PendingDecode::Job> job;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
                if (stopping_) break;
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            if (job->claim()) job->run();
        }
        // SDL keeps the text of its last error for each thread that calls it.
        SDL_TLSCleanup();
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<PendingDecode::Job>> jobs_;
    std::vector<std::thread> workers_;
    const unsigned count_;
    bool stopping_ = false;
};

}  // namespace

unsigned usableCores() {
#if defined(__linux__)
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof(allowed), &allowed) == 0) {
        const int count = CPU_COUNT(&allowed);
        if (count > 0) return unsigned(count);
    }
#endif
    return std::max(1u, std::thread::hardware_concurrency());
}

unsigned decodeWorkersFor(unsigned cores) {
    return std::clamp(cores, 2u, 5u) - 1;
}

unsigned decodeWorkerCount() {
    return DecodePool::instance().workerCount();
}

PendingDecode::~PendingDecode() {
    if (job_) job_->claim();  // the worker that comes to it passes it by
}

PendingDecode& PendingDecode::operator=(PendingDecode&& other) noexcept {
    if (this != &other) {
        if (job_) job_->claim();
        job_ = std::move(other.job_);
    }
    return *this;
}

bool PendingDecode::started() const {
    return job_ && job_->started.load();
}

DecodedPicture PendingDecode::take() {
    const std::shared_ptr<Job> job = std::move(job_);
    if (!job) return {};
    if (job->claim()) return job->decode();
    // A worker has it: decode what waits behind it rather than sleep, looking again after each.
    while (job->result.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        const std::shared_ptr<Job> waiting = DecodePool::instance().takeWaiting();
        if (!waiting) break;
        waiting->run();
    }
    return job->result.get();
}

PendingDecode decodeInBackground(const std::string& path) {
    auto job = std::make_shared<PendingDecode::Job>(path);
    DecodePool::instance().submit(job);
    return PendingDecode(std::move(job));
}

PendingDecode decodeInBackground(const std::string& path, int width, int height) {
    auto job = std::make_shared<PendingDecode::Job>(path, std::max(1, width), std::max(1, height));
    DecodePool::instance().submit(job);
    return PendingDecode(std::move(job));
}

}  // namespace eng
