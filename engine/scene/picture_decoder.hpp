#pragma once

#include <memory>
#include <string>

struct SDL_Surface;

namespace eng {

struct DecodedSurfaceDeleter {
    void operator()(SDL_Surface* s) const;
};

// A picture decoded away from the main thread: its RGBA32 pixels and whether every one of them
// is opaque, or why there are none. A result nobody collects frees its pixels with itself.
struct DecodedPicture {
    std::unique_ptr<SDL_Surface, DecodedSurfaceDeleter> surface;
    bool opaque = false;
    std::string why;
};

// A picture waiting for a decoder. Taking it waits for the worker that decodes it, or, when
// no worker has started on it yet, decodes it on the spot: a picture needed at once does not
// wait behind the rest of its scene's queue, and the waiting thread works instead of idling.
class PendingDecode {
public:
    struct Job;
    PendingDecode() = default;
    explicit PendingDecode(std::shared_ptr<Job> job) : job_(std::move(job)) {}
    // A picture let go before any worker started on it is never decoded.
    ~PendingDecode();
    PendingDecode(PendingDecode&&) = default;
    PendingDecode& operator=(PendingDecode&& other) noexcept;
    PendingDecode(const PendingDecode&) = delete;
    PendingDecode& operator=(const PendingDecode&) = delete;
    bool valid() const { return job_ != nullptr; }
    // Whether a worker, or a thread taking it, has begun to decode it.
    bool started() const;
    // The result, once; the pending decode is empty afterwards.
    DecodedPicture take();

private:
    std::shared_ptr<Job> job_;
};

// Decodes the file (as decodePicture does) on one of a few worker threads. A scene asks for all
// its pictures while it is built, so they decode side by side while the build goes on.
PendingDecode decodeInBackground(const std::string& path);

// Decodes the file, then shrinks it to width by height pixels (the area average of
// shrinkPicture, never enlarging): a picture from outside shown much smaller than its file. The
// full-size pixels are let go as soon as it is shrunk, and no two such pictures decode at full
// size at once, so a feed of pictures at the decoder's bound costs one of them at a time.
PendingDecode decodeInBackground(const std::string& path, int width, int height);

// The cores this process may run on: those its affinity allows where the system tells (Linux
// and Android: a process held to some cores, a phone's small cluster), else every core there is.
unsigned usableCores();
// How many decode workers suit that many cores: one fewer than the cores, so that the thread
// building a scene keeps one to itself, at least one (a scene still decodes while it is built),
// at most four (past that they fight over memory more than they gain).
unsigned decodeWorkersFor(unsigned cores);
// How many workers the decoders run, counted from usableCores() once, when first asked.
unsigned decodeWorkerCount();

// True when every pixel of the RGBA32 surface is fully opaque.
bool everyAlphaFull(const SDL_Surface* surface);

}  // namespace eng
