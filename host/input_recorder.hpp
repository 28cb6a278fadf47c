#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>

#include "engine/base/geometry.hpp"
#include "engine/input/event_dispatcher.hpp"
#include "engine/input/touch.hpp"

namespace host {

class HostSession;

// Records a window session as an input script that replays headless to the same state. The
// headless host runs one frame of 1/30 s after each touch and key, so while recording the window
// does the same: it takes at most one input a frame (moves that pile up within a frame are
// merged into the last), steps fixed frames, and counts the frames between inputs as waits.
class InputRecorder {
public:
    // Who played, for the script's first line; the seed the session draws from, for its second,
    // so that the replay draws the same (a script without one replays from the default).
    explicit InputRecorder(const std::string& by = "in the window",
                           std::optional<uint32_t> seed = std::nullopt);

    // An input from the window, applied at the next frame of its own.
    void touch(eng::TouchPhase phase, eng::Vec2 world);
    void key(eng::KeyCode code);

    // One frame of the session: the oldest waiting input goes to the game first, and is written
    // down.
    void frame(HostSession& session);

    // For a player that feeds the session itself (the built-in player, headless): an input that
    // has just gone to the game, and a frame that has just run. A second input before a frame
    // has run, which a script cannot say, leaves the recording unfaithful.
    void played(eng::TouchPhase phase, eng::Vec2 world);
    void played(eng::KeyCode code);
    void framePassed();
    // The script replays to the same inputs on the same frames.
    bool faithful() const { return faithful_; }

    // What was played so far, the frames since the last input included.
    std::string script() const;
    bool save(const std::string& file) const;

private:
    struct Input {
        bool isKey = false;
        eng::TouchPhase phase = eng::TouchPhase::Began;
        eng::Vec2 at;
        eng::KeyCode code = eng::KeyCode::Back;
    };
    void write(const Input& input);

    std::deque<Input> waiting_;
    int idleFrames_ = 0;
    bool inputThisFrame_ = false;
    bool faithful_ = true;
    std::string script_;
};

}  // namespace host
