/*
 * Keeps one process-wide record of the view and a callback for the scenes, and answers size,
 * coordinate and scene queries from it.
 */
#include "engine/scene/stage.hpp"

#include "engine/base/frame_view.hpp"

namespace eng {

namespace {
struct Shown {
    // Borrowed: clear it with setView(nullptr) before the view is destroyed.
    const FrameView* view = nullptr;
    std::function<std::vector<Scene*>()> scenes;
};
Shown& shown() {
    static auto* stage = new Shown;  // never destroyed: see services.hpp
    return *stage;
}
}  // namespace

void Stage::setView(const FrameView* view) {
    shown().view = view;
}

void Stage::setScenes(std::function<std::vector<Scene*>()> scenes) {
    shown().scenes = std::move(scenes);
}

const FrameView* Stage::view() {
    return shown().view;
}

Size Stage::designSize() {
    const FrameView* v = view();
    return v ? v->getDesignResolutionSize() : Size();
}

Vec2 Stage::viewToWorld(Vec2 viewPoint) {
    // At design height 640, view y 100 becomes world y 540, and worldToView turns 540 back into
    // 100.
    return {viewPoint.x, designSize().height - viewPoint.y};
}

Vec2 Stage::worldToView(Vec2 worldPoint) {
    return {worldPoint.x, designSize().height - worldPoint.y};
}

Vec2 Stage::frameToWorld(Vec2 pixel) {
    const FrameView* v = view();
    if (!v) return pixel;
    return viewToWorld(v->frameToView(pixel));
}

std::vector<Scene*> Stage::runningScenes() {
    const auto& scenes = shown().scenes;
    // Calling an empty std::function throws, so it is tested first.
    return scenes ? scenes() : std::vector<Scene*>{};
}

}  // namespace eng
