#pragma once

#include <functional>
#include <vector>

#include "engine/base/geometry.hpp"

namespace eng {

class FrameView;
class Scene;

// What the director shows, for the code beneath it: the view the scenes are shown through and
// the scenes on the stage. The director owns both and fills them in here, so that nodes, touches
// and drawing read the screen's size and the flip between view and world without reaching up to
// it.
class Stage {
public:
    // The director's alone: its view (null for none), and where its running scenes are read.
    static void setView(const FrameView* view);
    static void setScenes(std::function<std::vector<Scene*>()> scenes);

    // The view, or null before the game has given one.
    static const FrameView* view();
    // The design area the scenes are laid out on; empty before the game has given its view.
    static Size designSize();
    // View points have y growing downward; world points upward.
    static Vec2 viewToWorld(Vec2 viewPoint);
    static Vec2 worldToView(Vec2 worldPoint);
    // A pixel of the view's frame (y down) to the world point shown there; without a view the
    // pixel is taken as it is.
    static Vec2 frameToWorld(Vec2 pixel);
    // The scenes whose nodes run this frame: the running one, and during a fade the outgoing one
    // first.
    static std::vector<Scene*> runningScenes();
};

}  // namespace eng
