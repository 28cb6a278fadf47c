/*
 * Builds edge-box bodies and records them against nodes in a list that only grows.
 */
#include "engine/scene/physics.hpp"

namespace eng {

std::shared_ptr<PhysicsBody> PhysicsBody::createEdgeBox(Size size, PhysicsMaterial material,
                                                        float borderWidth, Vec2 offset) {
    auto b = std::make_shared<PhysicsBody>();
    b->size_ = size;
    b->material_ = material;
    b->border_ = borderWidth;
    b->offset_ = offset;
    return b;
}

void PhysicsWorld::addBody(Node* node, std::shared_ptr<PhysicsBody> body) {
    // The world shares ownership of the body but not of the node.
    bodies_.emplace_back(node, std::move(body));
}

}  // namespace eng
