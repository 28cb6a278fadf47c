/*
 * Keeps posted tasks in one vector under a mutex and empties it by swapping, so no task runs under
 * the lock.
 */
#include "engine/base/main_queue.hpp"

namespace eng {

MainQueue& MainQueue::instance() {
    static MainQueue* queue = new MainQueue;  // never destroyed: see services.hpp
    return *queue;
}

void MainQueue::post(std::function<void()> task) {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
}

void MainQueue::drain() {
    std::vector<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        batch.swap(tasks_);
    }
    // A task may post again from here, as the lock is free and tasks_ is a new vector.
    for (auto& task : batch) task();
}

size_t MainQueue::pending() const {
    std::lock_guard lock(mutex_);
    return tasks_.size();
}

void MainQueue::discard() {
    // Declared before the lock, so the tasks are destroyed after it is released.
    std::vector<std::function<void()>> dropped;
    std::lock_guard lock(mutex_);
    dropped.swap(tasks_);
}

}  // namespace eng
