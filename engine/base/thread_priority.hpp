#pragma once

namespace eng {

// Puts the calling thread behind the frames for good, as the phone's platform does with its
// background threads (nice 10): on a core the main thread shares, work that is in no hurry (the
// transfer thread opening its library and waiting on the network) then runs when the frame is
// done rather than in the middle of it. A thread it starts inherits the same. Where the system
// has no priority for one thread, nothing changes.
void lowerThisThreadPriority();

}  // namespace eng
