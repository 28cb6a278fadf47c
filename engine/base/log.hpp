#pragma once

#include <cstdarg>
#include <functional>
#include <string>
#include <string_view>

namespace eng {

// Priorities as the phone's platform log numbers them.
enum class LogPriority { Verbose = 2, Debug = 3, Info = 4, Warn = 5, Error = 6 };

// The platform debug log. Everything goes through one sink so the host can decide what reaches
// the terminal and tests can read what was written.
class Log {
public:
    using Sink = std::function<void(LogPriority, std::string_view tag, std::string_view text)>;

    static void write(LogPriority priority, std::string_view tag, std::string_view text);
    static void printf(LogPriority priority, const char* tag, const char* format, ...)
        __attribute__((format(printf, 3, 4)));
    // Replaces the sink; an empty sink restores the default, which prints warnings and errors to
    // standard error and everything when verbose is on.
    static void setSink(Sink sink);
    static void setVerbose(bool verbose);
};

}  // namespace eng
