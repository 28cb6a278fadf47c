// The writer store_kill_test kills: opens the store in argv[1] and writes the steps of seed
// argv[2] until it is killed, acknowledging each step on stdout once its call has returned.
#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>

#include "engine/base/sanitizer_defaults.hpp"
#include "engine/store/user_default.hpp"
#include "kill_plan.hpp"

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    // A test that fails between spawning and killing must not leave a writer behind.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() == 1) return 3;
    eng::UserDefault& store = eng::UserDefault::instance();
    if (!store.open(argv[1])) return 4;
    const uint64_t seed = std::strtoull(argv[2], nullptr, 10);
    // Far more than the test ever waits for: the writer only ends by being killed.
    for (uint64_t index = 0; index < 1000000; ++index) {
        eng::testing::applyStep(store, eng::testing::killStep(seed, index));
        const std::string line = std::to_string(index) + "\n";
        if (::write(STDOUT_FILENO, line.data(), line.size()) != ssize_t(line.size())) return 5;
    }
    return 0;
}
