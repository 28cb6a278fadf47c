/*
 * Logs each engine error as it is reported and keeps it, stamped with the game time, in one
 * process-wide list until clear() empties it.
 */
#include "engine/base/diagnostics.hpp"

#include "engine/base/game_clock.hpp"
#include "engine/base/log.hpp"

namespace eng {
namespace {
std::vector<EngineError>& list() {
    static auto* errors = new std::vector<EngineError>;  // never destroyed: see services.hpp
    return *errors;
}
}  // namespace

void Diagnostics::error(std::string message) {
    // Comes before the push, which moves the message away.
    Log::write(LogPriority::Error, "engine", message);
    list().push_back({GameClock::now(), std::move(message)});
}

const std::vector<EngineError>& Diagnostics::errors() {
    return list();
}

void Diagnostics::clear() {
    list().clear();
}

}  // namespace eng
