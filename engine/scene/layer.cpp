/*
 * Sets up nodes of the design size; the coloured one keeps its colour as node tint and opacity, so
 * both cascade from its ancestors, and draws as one plain quad.
 */
#include "engine/scene/layer.hpp"

#include "engine/scene/draw_list.hpp"
#include "engine/scene/stage.hpp"

namespace eng {

bool Layer::init() {
    setAnchorPoint({0, 0});
    setContentSize(Stage::designSize());
    return true;
}

std::shared_ptr<LayerColor> LayerColor::create(Color4B color) {
    return make<LayerColor>(color);
}

bool LayerColor::init(Color4B color) {
    Layer::init();
    setColor({color.r, color.g, color.b});
    setOpacity(color.a);
    return true;
}

void LayerColor::draw(DrawList& list, const AffineTransform& toWorld, uint8_t opacity,
                      Color3B color) {
    addPlainQuad(list, *this, toWorld, opacity, color);
}

}  // namespace eng
