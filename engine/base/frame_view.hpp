#pragma once

#include <string>

#include "engine/base/geometry.hpp"

namespace eng {

// How the design area is put on the frame. Exact fit, each axis stretched on its own, is the one
// the renderer, touches and the web view follow.
enum class ResolutionPolicy { ExactFit = 0 };

// The view the scenes are shown through: the host's frame in pixels (the window, the phone's
// surface) and the design area stretched onto it. The design is the frame's own size until the
// game gives its own.
class FrameView {
public:
    FrameView(std::string name, Size frame)
        : name_(std::move(name)), frame_(frame), design_(frame) {}
    const std::string& getName() const { return name_; }
    void setFrameSize(Size frame) { frame_ = frame; }
    Size getFrameSize() const { return frame_; }
    void setDesignResolutionSize(float w, float h, ResolutionPolicy policy) {
        design_ = {w, h};
        policy_ = policy;
    }
    Size getDesignResolutionSize() const { return design_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }
    // Exact fit: each axis scaled on its own.
    float scaleX() const { return frame_.width / design_.width; }
    float scaleY() const { return frame_.height / design_.height; }
    // Window pixels (y down) to view points in design units (y down).
    Vec2 frameToView(Vec2 pixel) const { return {pixel.x / scaleX(), pixel.y / scaleY()}; }

private:
    std::string name_;
    Size frame_;
    Size design_;
    ResolutionPolicy policy_ = ResolutionPolicy::ExactFit;
};

}  // namespace eng
