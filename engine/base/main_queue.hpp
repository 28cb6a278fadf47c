#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace eng {

// The one way worker threads hand work to the game: they post a task, and the director runs
// every posted task on the main thread once per frame, in posting order.
class MainQueue {
public:
    static MainQueue& instance();

    void post(std::function<void()> task);
    // Runs what was posted before the call; tasks posted while draining wait for the next frame.
    void drain();
    size_t pending() const;
    // Drops queued tasks without running them (used at shut-down, after workers have stopped).
    void discard();

private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> tasks_;
};

}  // namespace eng
