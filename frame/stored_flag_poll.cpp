/*
 * Looks at a stored flag at once and, while it is false, schedules itself again on the owner,
 * handing both callbacks on to the next look.
 */
#include "frame/stored_flag_poll.hpp"

#include "engine/actions/after.hpp"

namespace game {

void pollUntilStored(eng::Node& owner, StoredKey<bool> flag, std::function<void()> done,
                     std::function<void()> notYet) {
    if (read(flag)) {
        if (done) done();
        return;
    }
    if (notYet) notYet();
    eng::after(owner, kStoredFlagPollSeconds,
               [&owner, flag, done = std::move(done), notYet = std::move(notYet)]() mutable {
                   pollUntilStored(owner, flag, std::move(done), std::move(notYet));
               });
}

}  // namespace game
