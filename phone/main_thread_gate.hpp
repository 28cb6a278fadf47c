#pragma once

#include <atomic>
#include <thread>

namespace phone {

// The game runs on one thread: the one that made the first native call. A call from any other
// is refused with a log line naming it, rather than racing the game's own.
class MainThreadGate {
public:
    // True on the game's thread (the first thread to ask becomes it); else logs the refusal.
    bool admit(const char* call);
    // Forgets the thread, so the next caller becomes it (a new start after a stop, tests).
    void reset() { owner_.store(std::thread::id()); }
    // The caller's thread becomes the game's, whichever had it (a start while no game runs).
    void claim() { owner_.store(std::this_thread::get_id()); }

private:
    std::atomic<std::thread::id> owner_{};
};

}  // namespace phone
