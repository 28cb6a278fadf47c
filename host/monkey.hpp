#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/base/geometry.hpp"
#include "engine/input/event_dispatcher.hpp"
#include "host/host_options.hpp"

namespace host {

class HostSession;
class HeadlessDrawing;

// A seeded stream of what a small child does to the game: taps anywhere, taps on what is shown,
// drags, rubs, the back key, pauses. Every input is followed by one frame, as in a script, and
// checked: no listener outside the cover drawn on top at a touch hears it; every frame is
// checked: no engine error, no lock-up (the touch gate closed, or a promoted
// scene blocked, for more than 10 s with nothing on screen that explains it), and once a second
// of game time the store file, read by a second connection as the next run would, is sound and
// holds every value written to it. When the game asks to quit it is started again on the same
// store, which must open. The same seed plays the same inputs.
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
    // Runs after every frame, before that frame's checks: lets a test break the game on purpose
    // to see the checks catch it.
    void setFrameHook(std::function<void()> hook) { frameHook_ = std::move(hook); }

    // What went wrong, empty when nothing did.
    const std::string& finding() const { return finding_; }
    // One line an input, for replaying a finding by hand.
    const std::vector<std::string>& inputs() const { return inputs_; }

private:
    bool launch();
    void input();
    // A touch, checked: no listener outside the cover drawn on top at its point hears it.
    void touch(eng::TouchPhase phase, eng::Vec2 p);
    void frames(int n);
    void check();
    void checkStore();
    eng::Vec2 somewhere();
    eng::Vec2 somethingShown();

    HostOptions options_;
    std::mt19937 random_;
    std::unique_ptr<HostSession> session_;
    std::unique_ptr<HeadlessDrawing> drawing_;
    int eventsPlayed_ = 0;
    int launches_ = 0;
    size_t errorsSeen_ = 0;
    double stuckSince_ = -1;
    int framesSinceStoreCheck_ = 0;
    std::function<void()> frameHook_;
    std::string finding_;
    std::vector<std::string> inputs_;
};

}  // namespace host
