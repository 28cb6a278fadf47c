#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/base/geometry.hpp"

namespace eng {

class Node;

struct PhysicsMaterial {
    float density = 0;
    float restitution = 0;
    float friction = 0;
};

// A body that never moves. The game only frames its physics scenes with an edge box; nothing is
// simulated, so a body is its shape and material.
class PhysicsBody {
public:
    static std::shared_ptr<PhysicsBody> createEdgeBox(Size size, PhysicsMaterial material,
                                                      float borderWidth, Vec2 offset = {});
    Size size() const { return size_; }
    const PhysicsMaterial& material() const { return material_; }
    float borderWidth() const { return border_; }
    Vec2 offset() const { return offset_; }
    bool isDynamic() const { return false; }

private:
    Size size_;
    PhysicsMaterial material_;
    float border_ = 0;
    Vec2 offset_;
};

class PhysicsWorld {
public:
    Vec2 getGravity() const { return gravity_; }
    void setGravity(Vec2 g) { gravity_ = g; }
    void setDebugDrawMask(int mask) { debugMask_ = mask; }
    int getDebugDrawMask() const { return debugMask_; }
    // Bodies attached to nodes of the world's scene.
    void addBody(Node* node, std::shared_ptr<PhysicsBody> body);
    size_t bodyCount() const { return bodies_.size(); }

private:
    Vec2 gravity_{0, -98};
    int debugMask_ = 0;
    std::vector<std::pair<Node*, std::shared_ptr<PhysicsBody>>> bodies_;
};

// What a contact call-back is told about. With only static bodies none ever happens, but the
// listener shape is kept so scenes register the same handlers they would with moving bodies.
struct PhysicsContact {
    Node* nodeA = nullptr;
    Node* nodeB = nullptr;
};

struct PhysicsContactPreSolve {};
struct PhysicsContactPostSolve {};

}  // namespace eng
