#pragma once

namespace eng {

// Puts every process-wide engine service back as a fresh process has it, so that one run of
// the game (a host session, a test case) starts from nothing the previous one left:
//   - transfers under way are cancelled and their results dropped; the HTTP client's limits
//     are the defaults again;
//   - the director lets its scenes go (their exit handlers run while the store is still open),
//     and with them the input listeners, the main-thread queue and the game clock;
//   - textures and parsed scene files are forgotten, the store is closed;
//   - the audio engine forgets its recording and has no backend (silence);
//   - screen captures, the platform (host activity, exit handler, opened links and pages,
//     host calls), the content and writable directories and the recorded engine errors
//     are cleared.
// The log's sink and verbosity stay: they belong to the process, not to a run.
// Main thread only.
//
// The services themselves (and the game's own process-wide objects) are made on first use and
// never destroyed. A process may end with the game still running: Android ends an app's
// process without onDestroy, a Java host calls System.exit, a desktop window's process exits
// when its display goes. Static destructors would then run in the reverse order of first use,
// and a scene leaving in the director's destructor would reach a dispatcher or a store already
// gone. Only the worker pools (the transfer thread, the picture decoders) still stop at exit,
// and what they use is never destroyed.
void resetServices();

}  // namespace eng
