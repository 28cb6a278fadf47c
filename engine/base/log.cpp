/*
 * Sends log lines through one mutex-guarded state, to the installed sink or else to standard
 * error. Formatted text is built in full before the lock is taken, then follows the same path as
 * plain text. Changing the sink or verbosity waits for a line in progress.
 */
#include "engine/base/log.hpp"

#include <cstdio>
#include <mutex>
#include <vector>

namespace eng {
namespace {

struct LogState {
    std::mutex mutex;
    Log::Sink sink;
    bool verbose = false;
};

LogState& state() {
    static LogState* s = new LogState;  // never destroyed: see services.hpp
    return *s;
}

const char* priorityLetter(LogPriority p) {
    switch (p) {
        case LogPriority::Verbose:
            return "V";
        case LogPriority::Debug:
            return "D";
        case LogPriority::Info:
            return "I";
        case LogPriority::Warn:
            return "W";
        case LogPriority::Error:
            return "E";
    }
    return "?";
}

}  // namespace

void Log::write(LogPriority priority, std::string_view tag, std::string_view text) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    // The sink runs with the mutex held, so it must not call Log itself; it gets every priority,
    // whatever verbose says.
    if (s.sink) {
        s.sink(priority, tag, text);
        return;
    }
    if (s.verbose || priority >= LogPriority::Warn) {
        std::fprintf(stderr, "%s/%.*s: %.*s\n", priorityLetter(priority), int(tag.size()),
                     tag.data(), int(text.size()), text.data());
    }
}

void Log::printf(LogPriority priority, const char* tag, const char* format, ...) {
    va_list args;
    va_start(args, format);
    // Measuring uses up a va_list, so it works on a copy and args stays fresh for the second pass.
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text(n > 0 ? size_t(n) : 0, '\0');
    // The extra one is room for the terminator: "abc" gives n = 3 and a limit of 4.
    if (n > 0) std::vsnprintf(text.data(), text.size() + 1, format, args);
    va_end(args);
    write(priority, tag, text);
}

void Log::setSink(Sink sink) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.sink = std::move(sink);
}

void Log::setVerbose(bool verbose) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.verbose = verbose;
}

}  // namespace eng
