/*
 * Gives each kind of input its own listener class, which carries the std::function callbacks for
 * that input. A listener is made through the static create() of its subclass, which fixes its
 * Type, and the caller then fills in the public callbacks. Registration state and priority have no
 * setters here, because EventDispatcher reaches them as a friend. Callbacks start out empty, and
 * calling an empty std::function throws, so a caller has to test it first.
 */
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "engine/input/touch.hpp"
#include "engine/scene/physics.hpp"

namespace eng {

class Node;

class EventListener {
public:
    enum class Type { TouchOneByOne, TouchAllAtOnce, Keyboard, Acceleration, PhysicsContact };

    // The type has no setter afterwards, so the tag keeps matching the subclass that passed it.
    explicit EventListener(Type type) : type_(type) {}
    // Virtual, so that deleting a listener through an EventListener pointer also destroys the
    // callbacks its subclass holds.
    virtual ~EventListener() = default;
    Type type() const { return type_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    // Independent of isEnabled(): setEnabled() changes only its own flag and leaves the
    // registration as it was.
    bool isRegistered() const { return registered_; }

private:
    friend class EventDispatcher;
    Type type_;
    bool enabled_ = true;
    bool registered_ = false;
    // Scene-graph priority when node_ is set; fixed priority otherwise.
    std::weak_ptr<Node> node_;
    // Does not go null when the node is destroyed, unlike node_, which can be asked whether it has
    // expired.
    Node* nodeRaw_ = nullptr;
    int fixedPriority_ = 0;
    uint64_t order_ = 0;
};

// Touch began's answer claims the touch: only a claiming listener hears its moves and end. A
// swallowing claim keeps the touch from every listener below.
class EventListenerTouchOneByOne : public EventListener {
public:
    static std::shared_ptr<EventListenerTouchOneByOne> create() {
        return std::make_shared<EventListenerTouchOneByOne>();
    }
    // Public because std::make_shared has to reach it.
    EventListenerTouchOneByOne() : EventListener(Type::TouchOneByOne) {}
    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    bool isSwallowTouches() const { return swallow_; }

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

private:
    friend class EventDispatcher;
    bool swallow_ = false;
    std::set<int> claimed_;
};

class EventListenerTouchAllAtOnce : public EventListener {
public:
    static std::shared_ptr<EventListenerTouchAllAtOnce> create() {
        return std::make_shared<EventListenerTouchAllAtOnce>();
    }
    EventListenerTouchAllAtOnce() : EventListener(Type::TouchAllAtOnce) {}
    using Handler = std::function<void(const std::vector<Touch*>&, Event*)>;
    // These return nothing, so a handler here cannot claim a touch by its answer; it can still
    // call stopPropagation() on the Event.
    Handler onTouchesBegan, onTouchesMoved, onTouchesEnded, onTouchesCancelled;
};

class EventListenerKeyboard : public EventListener {
public:
    static std::shared_ptr<EventListenerKeyboard> create() {
        return std::make_shared<EventListenerKeyboard>();
    }
    EventListenerKeyboard() : EventListener(Type::Keyboard) {}
    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;
};

class EventListenerAcceleration : public EventListener {
public:
    static std::shared_ptr<EventListenerAcceleration> create(
        std::function<void(Acceleration*, Event*)> callback) {
        auto l = std::make_shared<EventListenerAcceleration>();
        // Taken by value and moved in, so a temporary lambda is not copied again.
        l->onAcceleration = std::move(callback);
        return l;
    }
    EventListenerAcceleration() : EventListener(Type::Acceleration) {}
    std::function<void(Acceleration*, Event*)> onAcceleration;
};

class EventListenerPhysicsContact : public EventListener {
public:
    static std::shared_ptr<EventListenerPhysicsContact> create() {
        return std::make_shared<EventListenerPhysicsContact>();
    }
    EventListenerPhysicsContact() : EventListener(Type::PhysicsContact) {}
    // Contact handlers get no Event and so cannot call stopPropagation(); the first two answer
    // with a bool instead.
    std::function<bool(PhysicsContact&)> onContactBegin;
    std::function<bool(PhysicsContact&, PhysicsContactPreSolve&)> onContactPreSolve;
    std::function<void(PhysicsContact&, const PhysicsContactPostSolve&)> onContactPostSolve;
};

}  // namespace eng
