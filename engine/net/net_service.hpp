#pragma once

#include <functional>
#include <string>

#include "engine/net/transfer_limits.hpp"

// The transfer thread behind the HTTP client and the downloader: an engine backend, reached
// by the host and the tests (and eng::resetServices), never by the game.
namespace eng::net {

// What a finished transfer yields on the network thread.
struct TransferResult {
    bool succeeded = false;  // completed, within bounds, with a 2xx status
    long statusCode = 0;     // 0 when no response arrived
    int errorCode = 0;       // the transfer library's code; 0 when the transfer itself completed
    std::string body;        // memory transfers only
    std::string error;       // human-readable reason of a failure
    bool refused = false;    // the file arrived whole, but the job's check turned it down
    // The transfer never began: the process was short of what one needs (file descriptors,
    // memory, room for its file). Not the server's doing, and error says which.
    bool unstarted = false;
};

// A transfer waiting to run. When it ends, finish() runs on the network thread and returns the
// task to run on the main thread (or an empty function for nothing).
struct TransferJob {
    std::string url;
    TransferLimits limits;
    std::string targetPath;  // empty: the body is kept in memory; otherwise written to this file
    bool failOnHttpError = false;
    // Files only: run on the network thread on the complete file before it is moved over the
    // target; a non-empty answer is why the file is refused, and the target stays as it was.
    std::function<std::string(const std::string& path)> checkFile;
    std::function<std::function<void()>(TransferResult&&)> finish;
};

// Hands the job to the network thread (started on first use). Thread-safe.
void submit(TransferJob job);

// Requests and downloads whose result has not yet been posted to the main-thread queue. Zero
// means every result is either in the queue or already handled.
size_t activeTransfers();

// Cancels every transfer under way, stops the network thread and drops the results still
// queued: no handler of a transfer started before the call runs afterwards. Returns within a
// fraction of a second. Transfers submitted later start a fresh network thread.
void shutdown();

// While held, the network thread does not start, and transfers wait in its queue, counted as
// active: a host holds them while it shows its first picture, which the thread opening the
// transfer library would hold up (it keeps the loader's lock, which starting any thread needs,
// and on a single core the processor too). Released, what waits begins. A thread already
// running goes on. Not held unless asked.
void holdTransfers(bool held);

// The transfer library, by the name the loader knows it; libcurl's soname as the build found it
// until told otherwise. Opened by the network thread when it starts (never before the first
// transfer), so a new name applies once the thread starts again, after shutdown(). Without it
// the game goes on offline: an engine error says why and every transfer fails with the reason.
// An empty name is the build's own.
void useTransferLibrary(std::string name);

}  // namespace eng::net
