#pragma once

#include <memory>
#include <vector>

#include "engine/base/color.hpp"
#include "engine/base/frame_view.hpp"
#include "engine/base/geometry.hpp"
#include "engine/scene/scene.hpp"

namespace eng {

class DrawList;
class LayerColor;

// Runs scenes frame by frame. A frame: game time advances, a pending scene change begins, the
// main-thread queue is drained, then the actions and updates of every running node advance and
// a fade in progress moves on. Hosts call mainLoop() once per frame.
class Director {
public:
    static Director& instance();

    void setView(std::unique_ptr<FrameView> view);
    FrameView* getView() const { return view_.get(); }
    void setDisplayStats(bool on) { displayStats_ = on; }
    bool isDisplayStats() const { return displayStats_; }
    void setAnimationInterval(double seconds) { interval_ = seconds; }
    double getAnimationInterval() const { return interval_; }

    // The design area, all of it shown under the exact-fit policy; empty before the game has
    // given its view.
    Size getVisibleSize() const;
    // View points have y growing downward; world points upward (see stage.hpp, where the code
    // beneath the director reads them).
    Vec2 convertToWorld(Vec2 viewPoint) const;
    Vec2 convertToView(Vec2 worldPoint) const;
    // A pixel of the view's frame (y down) to the world point shown there; without a view the
    // pixel is taken as it is.
    Vec2 convertFrameToWorld(Vec2 pixel) const;

    void runWithScene(const std::shared_ptr<Scene>& scene);
    // Without a transition, at the start of the next frame.
    void replaceScene(const std::shared_ptr<Scene>& scene);
    // Through a fade: the outgoing scene darkens to the colour in the first half, the incoming
    // one appears from it in the second. Touches are not dispatched meanwhile.
    void replaceScene(const std::shared_ptr<Scene>& scene, double fadeSeconds, Color3B color);
    Scene* getRunningScene() const { return running_.get(); }
    // The scenes whose nodes run this frame: the running one, and during a fade both.
    std::vector<Scene*> runningScenes() const;
    bool isInTransition() const { return outgoing_ != nullptr; }

    // Background and foreground: a stopped loop freezes time, actions and drawing.
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }

    // One frame of dt seconds. Does nothing while stopped or after end().
    void mainLoop(double dt);
    // What the frame shows now: the scene, or during a fade one of the two and the colour.
    void collectFrame(DrawList& list);

    void end() { ended_ = true; }
    bool isEnded() const { return ended_; }
    uint64_t frameCount() const { return frames_; }

    // Releases every scene and listener and forgets all state (start of a host run, tests).
    void reset();

private:
    Director();
    void beginPendingScene();
    void stepNodes(double dt);
    void stepTransition(double dt);
    void finishTransition();

    std::unique_ptr<FrameView> view_;
    std::shared_ptr<Scene> running_;
    std::shared_ptr<Scene> pending_;
    double pendingFade_ = 0;
    Color3B pendingColor_;
    std::shared_ptr<Scene> outgoing_;
    std::shared_ptr<LayerColor> fadeLayer_;
    double fadeElapsed_ = 0;
    double fadeDuration_ = 0;
    double interval_ = 1.0 / 60;
    bool displayStats_ = false;
    bool animating_ = true;
    bool ended_ = false;
    uint64_t frames_ = 0;
};

}  // namespace eng
