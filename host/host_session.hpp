#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/geometry.hpp"
#include "engine/input/touch.hpp"
#include "host/host_options.hpp"
#include "root/game_session.hpp"

namespace eng {
class Node;
}

namespace host {

struct SceneVisit {
    double t = 0;
    std::string name;
    // When nothing the screen's entry put over it covered it any more; below 0 until then.
    double uncovered = -1;
};

// Stands in for the phone's activity: starts the game through the same session the phone's
// library runs, and feeds it frames, touches and keys. One finger, as a child plays.
class InputRecorder;

class HostSession {
public:
    // The frame length of headless runs and of the game's frame interval.
    static constexpr double kFrame = 1.0 / 30;

    explicit HostSession(const HostOptions& options);
    ~HostSession();
    HostSession(const HostSession&) = delete;
    HostSession& operator=(const HostSession&) = delete;

    // Starts the game on its first scene. False (with a message on standard error) when the
    // data directory cannot be made.
    bool start();

    // One frame of game time; then draws when a drawer is set and something wants the frame.
    void frame(double dt = kFrame);
    bool ended() const;

    // The seed the game draws from (the launch's; see HostOptions::seed), and a new one from now.
    uint32_t seed() const { return game_.seed(); }
    void reseed(uint32_t seed) { game_.reseed(seed); }

    // The finger, at world points (design space, y up).
    void touch(eng::TouchPhase phase, eng::Vec2 world);
    bool fingerDown() const { return game_.fingerDown(); }
    eng::Vec2 fingerAt() const { return game_.fingerAt(); }
    // The app leaving the screen and coming back (the window minimised and restored).
    void enterBackground() { game_.enterBackground(); }
    void enterForeground() { game_.enterForeground(); }
    void key(eng::KeyCode code);

    // The centre, in world space, of the bounding box of the first node of the running scene
    // with that name (depth-first, drawing order), or of the first "a/b" path.
    std::optional<eng::Vec2> nodeCentre(const std::string& nameOrPath) const;

    // Drawing is the renderer's business; the host hands it in so the session stays headless-
    // testable. The drawer draws the current frame; the snapper writes it to a file.
    void setDrawer(std::function<void()> drawer) { game_.setDrawer(std::move(drawer)); }
    void setSnapper(std::function<bool(const std::string&)> snapper) {
        snapper_ = std::move(snapper);
    }
    // Writes the next drawn frame to the file; false when there is no drawing path or it fails.
    bool snapNextFrame(const std::string& file);

    // Waits in real time, up to the limit, until no request or download is under way (every
    // result has been handed to the main thread); then runs one frame, which handles them. The
    // virtual clock never waits for the network by itself. Returns the seconds waited, also kept
    // for the report.
    double settle(double limitSeconds);
    const std::vector<double>& settled() const { return settled_; }

    const std::vector<SceneVisit>& scenes() const { return scenes_; }
    uint64_t framesDrawn() const { return framesDrawn_; }
    void countDrawnFrame() { ++framesDrawn_; }
    const HostOptions& options() const { return options_; }

    // Every input and frame from now on is written down (null: no more).
    void setRecorder(InputRecorder* recorder) { recorder_ = recorder; }

private:
    void noteRunningScene();

    HostOptions options_;
    game::GameSession game_;
    const void* lastScene_ = nullptr;
    std::vector<SceneVisit> scenes_;
    std::function<bool(const std::string&)> snapper_;
    uint64_t framesDrawn_ = 0;
    std::vector<double> settled_;
    InputRecorder* recorder_ = nullptr;
};

using game::sceneLayerName;

}  // namespace host
