/*
 * Builds a fresh draw list from the running scenes on each call and answers from that alone,
 * keeping nothing between calls.
 */
#include "host/drawn_cover.hpp"

#include "engine/director/director.hpp"
#include "engine/scene/draw_list.hpp"
#include "engine/scene/node.hpp"
#include "engine/scene/scene.hpp"

namespace host {

namespace {
bool takes(const eng::Node& cover, eng::Vec2 world) {
    // A Screen cover takes the point wherever its own rectangle lies.
    if (cover.getTouchCover() == eng::Node::TouchCover::Screen) return true;
    const eng::Size size = cover.getContentSize();
    return eng::Rect(0, 0, size.width, size.height).containsPoint(cover.convertToNodeSpace(world));
}
}  // namespace

const eng::Node* drawnCoverAt(eng::Vec2 world) {
    eng::DrawList list;
    for (eng::Scene* scene : eng::Director::instance().runningScenes())
        eng::collectDrawList(*scene, list);
    list.sort();
    const auto& quads = list.quads();
    for (auto q = quads.rbegin(); q != quads.rend(); ++q) {
        // The quad may belong to a child of the cover, so its ancestors are tried too, nearest
        // first.
        for (const eng::Node* n = q->node; n; n = n->getParent()) {
            if (n->getTouchCover() != eng::Node::TouchCover::None && takes(*n, world)) return n;
        }
    }
    return nullptr;
}

}  // namespace host
