#pragma once

#include <functional>
#include <string>
#include <vector>

namespace eng {

class Renderer;

// Pictures of the screen written as PNG files. A request is served by the next frame the
// renderer draws; its completion runs on the main thread right after that frame, exactly once.
// Files are written next to their target and renamed over it, so a reader never sees half a
// picture and a failed write leaves whatever was there before.
class ScreenCapture {
public:
    using Done = std::function<void(bool ok, const std::string& fullPath)>;

    struct Record {
        double t = 0;  // game seconds when the picture was written (or failed)
        std::string path;
        bool ok = false;
    };

    // fileName is relative to the writable directory; an absolute name or one that climbs out
    // with ".." fails (done(false, ...) after the next frame, like any other failure).
    static void request(Done done, const std::string& fileName);
    // The renderer's current frame, written now. False when there is no frame or it cannot be
    // written.
    static bool savePng(const std::string& fullPath);

    // Every request served so far, oldest first, for state reports.
    static const std::vector<Record>& records();
    static size_t pendingCount();
    // Forgets records and drops pending requests without calling them (a new run, tests).
    static void reset();

    // Plain relative name: not empty, not absolute, no "." or ".." step, no empty step.
    static bool isPlainRelativeName(const std::string& fileName);

    // Called by the renderer after each drawn frame.
    static void frameDrawn(Renderer& renderer);
};

}  // namespace eng
