/*
 * Drives the game one frame at a time and swaps scenes between frames' work. A scene change is
 * only noted when asked for; mainLoop() carries it out at a fixed point, before queued tasks and
 * node steps, so no scene is replaced while its nodes are being stepped. During a fade two scenes
 * are held, outgoing_ and running_, and both keep stepping until finishTransition() lets the first
 * go. collectFrame() reads that same state to choose which scene to draw and how strongly the
 * colour covers it.
 */
#include "engine/director/director.hpp"

#include <algorithm>
#include <limits>

#include "engine/audio/audio_engine.hpp"
#include "engine/base/game_clock.hpp"
#include "engine/base/main_queue.hpp"
#include "engine/input/event_dispatcher.hpp"
#include "engine/scene/draw_list.hpp"
#include "engine/scene/layer.hpp"
#include "engine/scene/stage.hpp"
#include "engine/scene/texture.hpp"

namespace eng {

Director& Director::instance() {
    static Director* director = new Director;  // never destroyed: see services.hpp
    return *director;
}

Director::Director() {
    // Capturing this is sound because the one director is never destroyed.
    Stage::setScenes([this] { return runningScenes(); });
}

void Director::setView(std::unique_ptr<FrameView> view) {
    view_ = std::move(view);
    Stage::setView(view_.get());
}

Size Director::getVisibleSize() const {
    return Stage::designSize();
}

Vec2 Director::convertToWorld(Vec2 viewPoint) const {
    return Stage::viewToWorld(viewPoint);
}

Vec2 Director::convertToView(Vec2 worldPoint) const {
    return Stage::worldToView(worldPoint);
}

Vec2 Director::convertFrameToWorld(Vec2 pixel) const {
    return Stage::frameToWorld(pixel);
}

void Director::runWithScene(const std::shared_ptr<Scene>& scene) {
    if (!scene) return;
    // A later request in the same frame overwrites this one, and the scene passed over is never
    // entered.
    pending_ = scene;
    // Clears the fade of an earlier request that has not begun, which would otherwise apply to
    // this scene.
    pendingFade_ = 0;
}

void Director::replaceScene(const std::shared_ptr<Scene>& scene) {
    runWithScene(scene);
}

void Director::replaceScene(const std::shared_ptr<Scene>& scene, double fadeSeconds,
                            Color3B color) {
    if (!scene) return;
    pending_ = scene;
    pendingFade_ = std::max(0.0, fadeSeconds);
    pendingColor_ = color;
}

std::vector<Scene*> Director::runningScenes() const {
    std::vector<Scene*> scenes;
    if (outgoing_) scenes.push_back(outgoing_.get());
    if (running_) scenes.push_back(running_.get());
    return scenes;
}

void Director::beginPendingScene() {
    if (!pending_) return;
    // A fade still under way is completed at once, so at most two scenes are ever held. It runs
    // before pending_ is taken: a scene its call-backs ask for replaces the waiting one.
    if (outgoing_) finishTransition();
    auto incoming = std::move(pending_);
    // Emptied before any call-back below, so a scene requested from onEnter() or onExit() waits
    // for the next frame.
    pending_.reset();
    auto previous = std::move(running_);
    running_ = incoming;
    // The first scene has nothing to fade from, so it enters directly even if a fade was asked
    // for.
    if (pendingFade_ > 0 && previous) {
        outgoing_ = previous;
        fadeDuration_ = pendingFade_;
        fadeElapsed_ = 0;
        fadeLayer_ = LayerColor::create({pendingColor_.r, pendingColor_.g, pendingColor_.b, 0});
        EventDispatcher::instance().setEnabled(false);
        outgoing_->onExitTransitionDidStart();
        running_->onEnter();
        TextureCache::instance().letPrefetchedGo();
        return;
    }
    if (previous) {
        previous->onExitTransitionDidStart();
        previous->onExit();
        previous->cleanup();
        // Gives up the director's reference before the new scene enters, so the two need not be in
        // memory together on this path.
        previous.reset();
    }
    running_->onEnter();
    running_->onEnterTransitionDidFinish();
    // Entered: what was decoded ahead for it is held by its nodes now, or was not wanted.
    TextureCache::instance().letPrefetchedGo();
}

void Director::finishTransition() {
    // The members are cleared before the call-backs, which therefore see the transition as over
    // and only the new scene running.
    auto leaving = std::move(outgoing_);
    outgoing_.reset();
    fadeLayer_.reset();
    EventDispatcher::instance().setEnabled(true);
    leaving->onExit();
    leaving->cleanup();
    leaving.reset();
    if (running_) running_->onEnterTransitionDidFinish();
}

void Director::stepNodes(double dt) {
    // Collected first and stepped afterwards, since an action or update may change the tree. The
    // shared pointers keep removed nodes alive until the loop ends; nodes added meanwhile wait for
    // the next frame.
    std::vector<NodePtr> active;
    std::vector<Node*> stack;
    for (Scene* s : runningScenes()) stack.push_back(s);
    // Depth-first, in scene-graph order.
    std::reverse(stack.begin(), stack.end());
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        if (n->hasActions() || n->isUpdateScheduled()) active.push_back(n->shared());
        const auto& kids = n->getChildren();
        // Pushed in reverse so the first child is popped first: a root with children A (holding
        // A1) and B is visited as root, A, A1, B.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(it->get());
    }
    for (auto& n : active) {
        if (!n->isRunning()) continue;
        n->stepActions(float(dt));
        // Asked again because the actions just stepped may have removed the node or unscheduled
        // its update.
        if (n->isRunning() && n->isUpdateScheduled()) n->update(float(dt));
    }
}

void Director::stepTransition(double dt) {
    if (!outgoing_) return;
    fadeElapsed_ += dt;
    // The small margin absorbs rounding in the sum of steps: 30 steps of 1/60 may fall just short
    // of 0.5, and the fade would last a frame too long.
    if (fadeElapsed_ + 1e-6 >= fadeDuration_) finishTransition();
}

void Director::mainLoop(double dt) {
    if (!animating_ || ended_) return;
    ++frames_;
    GameClock::advance(dt);
    // A duck of the music moves with the game's time.
    AudioEngine::instance().update();
    TextureCache::instance().collectDecoded();
    // Done before the steps below, so a new scene gets its first step, of the full dt, in the
    // frame it enters.
    beginPendingScene();
    MainQueue::instance().drain();
    stepNodes(dt);
    stepTransition(dt);
}

void Director::collectFrame(DrawList& list) {
    list.clear();
    Scene* shown = running_.get();
    int fadeAlpha = 0;
    if (outgoing_ && fadeDuration_ > 0) {
        // For a one-second fade, 0.25 s shows the outgoing scene under alpha 128 and 0.75 s the
        // incoming one under 128. At 0.5 s alpha is 255, so the switch happens under full colour.
        double t = std::clamp(fadeElapsed_ / fadeDuration_, 0.0, 1.0);
        if (t < 0.5) {
            shown = outgoing_.get();
            fadeAlpha = int(t * 2 * 255 + 0.5);
        } else {
            fadeAlpha = int((1 - t) * 2 * 255 + 0.5);
        }
    }
    if (shown) collectDrawList(*shown, list);
    if (fadeLayer_ && fadeAlpha > 0) {
        fadeLayer_->setOpacity(uint8_t(std::clamp(fadeAlpha, 0, 255)));
        fadeLayer_->setGlobalZOrder(std::numeric_limits<float>::max());
        collectDrawList(*fadeLayer_, list);
    }
    list.sort();
}

void Director::reset() {
    pending_.reset();
    // Holds the scenes through their exit and cleanup while the director already reports none
    // running.
    std::vector<std::shared_ptr<Scene>> keep;
    if (outgoing_) keep.push_back(outgoing_);
    if (running_) keep.push_back(running_);
    outgoing_.reset();
    running_.reset();
    fadeLayer_.reset();
    for (auto& s : keep) {
        if (s->isRunning()) s->onExit();
        s->cleanup();
    }
    keep.clear();
    EventDispatcher::instance().removeAllEventListeners();
    // A fade cut short by this reset would have left dispatching off.
    EventDispatcher::instance().setEnabled(true);
    MainQueue::instance().discard();
    TextureCache::instance().letPrefetchedGo();
    setView(nullptr);
    interval_ = 1.0 / 60;
    displayStats_ = false;
    animating_ = true;
    ended_ = false;
    frames_ = 0;
    GameClock::reset();
}

}  // namespace eng
