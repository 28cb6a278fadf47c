#include "engine/scene/picture_decoder.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/scene/picture_file.hpp"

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
    SDL_Surface* surface = decodePicture(path, out.why);
    if (surface && surface->format->format != SDL_PIXELFORMAT_RGBA32) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(surface);
        surface = converted;
        if (!surface) out.why = std::string("cannot convert: ") + SDL_GetError();
    }
    if (surface) out.opaque = everyAlphaFull(surface);
    out.surface.reset(surface);
    return out;
}

// A handful of threads, started with the first picture and stopped at the end of the process;
// jobs left then are dropped (their futures report a broken promise nobody waits for).
class DecodePool {
public:
    static DecodePool& instance() {
        static DecodePool pool;
        return pool;
    }

    std::future<DecodedPicture> submit(std::string path) {
        std::packaged_task<DecodedPicture()> job([p = std::move(path)] { return decodeNow(p); });
        std::future<DecodedPicture> result = job.get_future();
        {
            std::lock_guard<std::mutex> lock(mutex_);
            jobs_.push_back(std::move(job));
            if (workers_.empty()) start();
        }
        wake_.notify_one();
        return result;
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
        const unsigned cores = std::max(2u, std::thread::hardware_concurrency());
        const unsigned count = std::min(4u, cores - 1);
        for (unsigned i = 0; i < count; ++i) workers_.emplace_back([this] { work(); });
    }

    void work() {
        for (;;) {
            std::packaged_task<DecodedPicture()> job;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
                if (stopping_) break;
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            job();
        }
        // SDL keeps the text of its last error for each thread that calls it.
        SDL_TLSCleanup();
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::packaged_task<DecodedPicture()>> jobs_;
    std::vector<std::thread> workers_;
    bool stopping_ = false;
};

}  // namespace

std::future<DecodedPicture> decodeInBackground(const std::string& path) {
    return DecodePool::instance().submit(path);
}

}  // namespace eng
