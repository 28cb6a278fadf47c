#pragma once

#include <memory>

#include "engine/scene/layer.hpp"
#include "engine/scene/scene.hpp"

namespace game {

// The scene the game starts on until the loading scene exists: a coloured screen with one
// button that counts presses in the store and chimes, so the host's whole contract (touches,
// store, sound, report) can be driven end to end.
class FirstScene : public eng::Layer {
public:
    static std::shared_ptr<eng::Scene> createScene();
    bool init() override;
    std::string className() const override { return "FirstScene"; }
};

}  // namespace game
