#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/base/geometry.hpp"
#include "host/host_options.hpp"

namespace eng {
class Renderer;
}

namespace host {

class HostSession;

// A seeded stream of what a small child does to the game: taps anywhere, taps on what is shown,
// drags, rubs, the back key, pauses. Every input is followed by one frame, as in a script, and
// every frame is checked: no engine error, no lock-up (the touch gate closed, or a promoted
// scene blocked, for more than 10 s with nothing on screen that explains it). When the game asks
// to quit it is started again on the same store, which must open. The same seed plays the same
// inputs.
class Monkey {
public:
    Monkey(const HostOptions& options, uint32_t seed);
    ~Monkey();

    // Plays up to `events` inputs; stops at the first finding. False when it found one. With
    // fromSeconds, the built-in player plays the game that long first, so the inputs start from
    // a point of its play-through (mid-level, a level-complete panel) that random touches
    // rarely reach.
    bool play(int events, double fromSeconds = 0);

    int eventsPlayed() const { return eventsPlayed_; }
    int launches() const { return launches_; }
    // What went wrong, empty when nothing did.
    const std::string& finding() const { return finding_; }
    // One line an input, for replaying a finding by hand.
    const std::vector<std::string>& inputs() const { return inputs_; }

private:
    bool launch();
    void input();
    void frames(int n);
    void check();
    eng::Vec2 somewhere();
    eng::Vec2 somethingShown();

    HostOptions options_;
    std::mt19937 random_;
    std::unique_ptr<HostSession> session_;
    // Draws a frame only when the game asked for a capture, as a headless run does; goes before
    // the session it draws.
    std::unique_ptr<eng::Renderer> renderer_;
    int eventsPlayed_ = 0;
    int launches_ = 0;
    size_t errorsSeen_ = 0;
    double stuckSince_ = -1;
    std::string finding_;
    std::vector<std::string> inputs_;
};

}  // namespace host
