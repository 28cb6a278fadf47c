#include "engine/base/thread_priority.hpp"

#if defined(__linux__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace eng {

void lowerThisThreadPriority() {
#if defined(__linux__)
    // On Linux (and so on the phone) a thread's id names that thread alone to setpriority.
    constexpr int kBackground = 10;
    const auto thread = static_cast<id_t>(syscall(SYS_gettid));
    setpriority(PRIO_PROCESS, thread, kBackground);
#endif
}

}  // namespace eng
