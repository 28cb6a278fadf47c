#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/scene/draw_list.hpp"

namespace bench {

// A run of consecutive frames of one screen, as the engine collected them: the pictures stay
// alive with the lists, so they can be drawn again once the game has moved on.
struct Moment {
    std::string name;
    double at = 0;  // game seconds of its first frame
    size_t peakQuads = 0;
    std::vector<eng::DrawList> frames;
};

// Watches a play-through frame by frame and keeps, for every screen it passes (see
// momentName()), the frames that follow its busiest frame (the most quads; the first such frame
// when there are several). Frames in the middle of a scene change are left out.
class MomentRecorder {
public:
    explicit MomentRecorder(size_t framesPerMoment) : length_(framesPerMoment) {}

    // After each frame's logic: collects what the director would draw now.
    void frame();
    // In the order the screens were first seen.
    std::vector<Moment> take();

private:
    size_t length_;
    std::vector<std::string> order_;
    std::map<std::string, Moment> moments_;
    std::string recording_;
    eng::DrawList scratch_;
};

}  // namespace bench
