#pragma once

#include "engine/scene/node.hpp"

namespace eng {

// A full-screen container: the design size, anchored at its bottom-left corner.
class Layer : public Node {
public:
    static std::shared_ptr<Layer> create() { return make<Layer>(); }
    bool init() override;
    std::string className() const override { return "Layer"; }
};

// A solid colour over the whole layer (the fade of a scene change uses one).
class LayerColor : public Layer {
public:
    static std::shared_ptr<LayerColor> create(Color4B color);
    bool init() override { return Layer::init(); }
    bool init(Color4B color);
    std::string className() const override { return "LayerColor"; }
    void draw(DrawList& list, const AffineTransform& toWorld, uint8_t opacity,
              Color3B color) override;
};

}  // namespace eng
