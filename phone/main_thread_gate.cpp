/*
 * Ties the game to the first thread that asks and turns the others away, using one atomic thread
 * id and no lock.
 */
#include "phone/main_thread_gate.hpp"

#include <string>

#include "engine/base/log.hpp"

namespace phone {

bool MainThreadGate::admit(const char* call) {
    const std::thread::id me = std::this_thread::get_id();
    std::thread::id expected;
    // The exchange succeeds only while no owner is set. When it fails it writes the current owner
    // into expected, so the second test recognises the owner calling again.
    if (owner_.compare_exchange_strong(expected, me) || expected == me) return true;
    eng::Log::write(eng::LogPriority::Error, "phone",
                    std::string("refused ") + call + ": not called on the game's main thread");
    return false;
}

}  // namespace phone
