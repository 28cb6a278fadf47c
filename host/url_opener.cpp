#include "host/url_opener.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <csignal>

#include "engine/base/log.hpp"

extern char** environ;

namespace host {

void openWithSystem(const std::string& url) {
    // The opener is reaped by nobody: let the system do it, so no zombie is left behind.
    std::signal(SIGCHLD, SIG_IGN);
    const char* argv[] = {"xdg-open", url.c_str(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ) !=
        0) {
        eng::Log::write(eng::LogPriority::Warn, "host", "no system opener (xdg-open) for " + url);
    }
}

}  // namespace host
