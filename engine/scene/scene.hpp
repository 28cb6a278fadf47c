#pragma once

#include <memory>

#include "engine/scene/node.hpp"
#include "engine/scene/physics.hpp"

namespace eng {

// The root of what the director runs. The physics form also holds a world.
class Scene : public Node {
public:
    static std::shared_ptr<Scene> create();
    static std::shared_ptr<Scene> createWithPhysics();
    bool init() override;
    std::string className() const override { return "Scene"; }
    PhysicsWorld* getPhysicsWorld() const { return world_.get(); }
    // Attaches a body to a node of this scene.
    void setPhysicsBody(Node* node, std::shared_ptr<PhysicsBody> body);

private:
    std::unique_ptr<PhysicsWorld> world_;
};

}  // namespace eng
