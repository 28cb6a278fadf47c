#pragma once

namespace game {

// Puts the whole process back as it was before the game first ran: the application object is
// dropped, the engine's services are reset (eng::resetServices), and so are the game's own
// process-wide objects: the settings are the defaults again, the parental gate draws its
// questions afresh, the promotion feed client and the ad bridge are deleted (the next use makes
// fresh ones, and the bridge asks the host for the device identifier again), no
// level-complete overlay is on record, and the router has no scene table until the game starts
// again.
//
// The desktop host calls it when a session starts and when it ends, and the test fixture
// around every case: one list, so the two cannot drift apart. Main thread only.
void resetProcess();

}  // namespace game
