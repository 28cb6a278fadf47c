/*
 * Makes root nodes covering the design area, with a physics world only from createWithPhysics.
 */
#include "engine/scene/scene.hpp"

#include "engine/scene/stage.hpp"

namespace eng {

std::shared_ptr<Scene> Scene::create() {
    return make<Scene>();
}

std::shared_ptr<Scene> Scene::createWithPhysics() {
    auto s = make<Scene>();
    if (s) s->world_ = std::make_unique<PhysicsWorld>();
    return s;
}

bool Scene::init() {
    setAnchorPoint({0, 0});
    // Read once here; a later Stage::setView does not resize scenes already made.
    setContentSize(Stage::designSize());
    return true;
}

void Scene::setPhysicsBody(Node* node, std::shared_ptr<PhysicsBody> body) {
    if (world_ && node) world_->addBody(node, std::move(body));
}

}  // namespace eng
