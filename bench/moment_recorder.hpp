#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/draw_list.hpp"
#include "engine/scene/node.hpp"

namespace bench {

// A moment of the game worth measuring: a screen (as momentName() names it), and optionally a
// node of it that must be shown, such as an open panel.
struct WantedMoment {
    std::string name;
    std::string screen;
    std::string shownNode;
};

// The game's busiest moments, by the names its screens and panels have: what the drawing
// benchmarks measure.
std::vector<WantedMoment> busiestMoments();

// A run of consecutive frames of one moment, as the engine collected them. The pictures stay
// alive with the lists, and the nodes the quads came from are kept too (in the state the game
// left them), so that the lists can be drawn again once the game has moved on, by a renderer that
// tells quads apart by their node as well.
struct Moment {
    WantedMoment wanted;
    double at = 0;  // game seconds of its first frame
    size_t peakQuads = 0;
    std::vector<eng::DrawList> frames;  // empty when the moment never came
    std::vector<std::shared_ptr<const eng::Node>> nodes;
};

// Watches a play-through frame by frame and keeps, for every moment asked for, the frames that
// follow its busiest frame (the most quads; the first such frame when there are several). Frames
// in the middle of a scene change are left out.
class MomentRecorder {
public:
    MomentRecorder(std::vector<WantedMoment> wanted, size_t framesPerMoment);

    // After each frame's logic: collects what the director would draw now.
    void frame();
    // In the order they were asked for.
    std::vector<Moment> take() { return std::move(moments_); }

private:
    size_t length_;
    std::vector<Moment> moments_;
    std::vector<bool> recording_;
    eng::DrawList scratch_;
};

}  // namespace bench
