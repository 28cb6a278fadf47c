#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/color.hpp"
#include "engine/base/geometry.hpp"

namespace eng {

class Action;
class DrawList;
class Node;
using NodePtr = std::shared_ptr<Node>;

// The scene graph. A parent owns its children; everything else (layers, listeners, actions)
// refers to nodes without owning them. Scene-graph order is local z-order, then insertion order.
class Node : public std::enable_shared_from_this<Node> {
public:
    static NodePtr create();
    // The factories of every node kind: construct, init, and null when init fails.
    template <class T, class... Args>
    static std::shared_ptr<T> make(Args&&... args) {
        auto node = std::make_shared<T>();
        if (!node->init(std::forward<Args>(args)...)) return nullptr;
        return node;
    }

    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    virtual bool init() { return true; }

    // Identity
    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    // Class name for reports ("Node", "Sprite", or a game layer's own name).
    virtual std::string className() const { return "Node"; }

    // Transform
    void setPosition(Vec2 p);
    void setPosition(float x, float y) { setPosition({x, y}); }
    Vec2 getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setAnchorPoint(Vec2 anchor);
    Vec2 getAnchorPoint() const { return anchor_; }
    virtual void setContentSize(Size size);
    Size getContentSize() const { return contentSize_; }
    void setScale(float s);
    void setScale(float sx, float sy);
    void setScaleX(float sx);
    void setScaleY(float sy);
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Degrees, clockwise on screen.
    void setRotation(float degrees);
    float getRotation() const { return rotation_; }

    // Looks
    virtual void setVisible(bool visible) { visible_ = visible; }
    bool isVisible() const { return visible_; }
    // Shown on screen: visible along with every ancestor.
    bool isShown() const;
    // A covering node keeps touches from everything it covers: while it is shown, a touch that
    // lands on it (Area: inside its own rectangle; Screen: anywhere) reaches only listeners of its
    // own branch. Dialogs and full-screen layers cover; the topmost shown cover wins.
    enum class TouchCover : uint8_t { None, Area, Screen };
    void setTouchCover(TouchCover cover) { touchCover_ = cover; }
    TouchCover getTouchCover() const { return touchCover_; }
    // Whether this node is the given one or lies in its branch.
    bool isInBranchOf(const Node* root) const;
    void setOpacity(uint8_t opacity) { opacity_ = opacity; }
    uint8_t getOpacity() const { return opacity_; }
    // Opacity and colour cascade: a child shows its own value times its ancestors'.
    uint8_t getDisplayedOpacity() const;
    void setColor(Color3B color) { color_ = color; }
    Color3B getColor() const { return color_; }
    Color3B getDisplayedColor() const;

    // Z-orders
    void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZ_; }
    void setGlobalZOrder(float z) { globalZ_ = z; }
    float getGlobalZOrder() const { return globalZ_; }
    // The same order for the node and everything in its branch now: a layer drawn as one piece,
    // whatever orders its scene file gave its parts.
    void setBranchGlobalZOrder(float z);

    // Tree
    void addChild(const NodePtr& child);
    void addChild(const NodePtr& child, int localZ);
    void addChild(const NodePtr& child, int localZ, const std::string& name);
    void addChild(const NodePtr& child, int localZ, int tag);
    Node* getParent() const { return parent_; }
    // Children in scene-graph order.
    const std::vector<NodePtr>& getChildren() const;
    size_t getChildrenCount() const { return children_.size(); }
    Node* getChildByName(const std::string& name) const;
    Node* getChildByTag(int tag) const;
    // "a/b/c": each step a direct child by name. Null when any step is missing.
    Node* getChildByPath(const std::string& path) const;
    // Depth-first in scene-graph order, this node included.
    Node* findDescendant(const std::string& name);
    void removeFromParent(bool cleanup = true);
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    void removeAllChildren(bool cleanup = true);
    NodePtr shared() { return shared_from_this(); }

    // Geometry
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(Vec2 world) const;
    Vec2 convertToWorldSpace(Vec2 local) const;
    // The content rectangle in the parent's space.
    Rect getBoundingBox() const;

    // Stage hooks, overridden by game layers; overrides must call the base.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    bool isRunning() const { return running_; }
    // Stops every action and drops every listener of this node and its descendants.
    virtual void cleanup();
    // Told of each node cleaned up, after its actions stop and before its children: the input
    // dispatcher, above the scene graph, drops the node's listeners through it. One at a time.
    using CleanupWatcher = void (*)(Node& node);
    static void setCleanupWatcher(CleanupWatcher watcher);

    // Actions
    Action* runAction(const std::shared_ptr<Action>& action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    // Brings the tagged action to its end at once, as if its time had run out: what is left of
    // it runs now, a sequence's remaining steps in their order, and then it is removed. An
    // endless action has no end to run to and is only stopped; a repeat runs every round it has
    // left, so one given a count of -1 is better stopped than finished.
    void finishActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;
    // Called by the director each frame while running.
    void stepActions(float dt);
    bool hasActions() const { return !actions_.empty(); }

    // Per-frame update for nodes that simulate (particles).
    void scheduleUpdate() { updateScheduled_ = true; }
    void unscheduleUpdate() { updateScheduled_ = false; }
    bool isUpdateScheduled() const { return updateScheduled_; }
    virtual void update(float /*dt*/) {}

    // Drawing: a node adds what it shows to the list in its own space.
    virtual void draw(DrawList& /*list*/, const AffineTransform& /*toWorld*/, uint8_t /*opacity*/,
                      Color3B /*color*/) {}

    // Insertion counter, for stable ordering of equal z-orders.
    uint64_t orderOfArrival() const { return arrival_; }
    void sortChildren() const;

protected:
    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;

private:
    void setParent(Node* parent) { parent_ = parent; }
    void detachChild(size_t index, bool cleanup);

    std::string name_;
    int tag_ = -1;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    bool visible_ = true;
    TouchCover touchCover_ = TouchCover::None;
    uint8_t opacity_ = 255;
    Color3B color_;
    int localZ_ = 0;
    float globalZ_ = 0;
    uint64_t arrival_ = 0;

    Node* parent_ = nullptr;
    mutable std::vector<NodePtr> children_;
    mutable bool childrenDirty_ = false;
    bool running_ = false;
    bool transitionFinished_ = false;
    bool updateScheduled_ = false;

    std::vector<std::shared_ptr<Action>> actions_;
};

}  // namespace eng
