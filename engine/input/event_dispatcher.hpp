#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/base/geometry.hpp"
#include "engine/input/event_listener.hpp"

namespace eng {

class Node;
class TouchStack;

enum class TouchPhase { Began, Moved, Ended, Cancelled };

// Delivers input to listeners. Order: fixed priorities below zero (lowest first), then
// scene-graph listeners with the node drawn on top first, then fixed priorities above zero. A
// scene-graph listener whose node is not running hears nothing. Listeners may be added or
// removed from inside a handler: a removed listener hears nothing more, even later in the same
// dispatch; an added one hears the next event.
//
// Covers (Node::setTouchCover): a touch that lands on the topmost shown cover, the one whose
// drawn parts are on top (TouchStack), reaches only the scene-graph listeners of that cover's
// branch, whatever order they were added in; fixed-priority listeners are not tied to the scene
// and hear as before. A touch already claimed by a listener
// that a cover has since come over is cancelled for it at its next move or end, once.
//
// A claim lasts only while its listener can hear: one whose node (or an ancestor) has been
// hidden or taken off the stage, or which has been disabled, is cancelled at the touch's next
// move or end, once; a removed listener's claims end unheard. So a listener never hears the
// rest of a touch it did not claim, and each touch is dispatched afresh.
class EventDispatcher {
public:
    static EventDispatcher& instance();

    void addEventListenerWithSceneGraphPriority(const std::shared_ptr<EventListener>& listener,
                                                Node* node);
    void addEventListenerWithFixedPriority(const std::shared_ptr<EventListener>& listener,
                                           int priority);
    void removeEventListener(const std::shared_ptr<EventListener>& listener);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node);
    void removeAllEventListeners();
    size_t listenerCount() const { return listeners_.size(); }

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    void dispatchTouch(TouchPhase phase, Touch& touch);
    // Told of every scene-graph listener's node as a touch handler of it runs, with the phase
    // that handler is for (Cancelled for a claim a cover took back): for tools that check where
    // touches go. One at a time; an empty function stops it.
    using TouchWitness = std::function<void(const Node& listenerNode, TouchPhase phase)>;
    void setTouchWitness(TouchWitness witness) { witness_ = std::move(witness); }
    // The topmost shown cover that takes a touch at this world point, or null.
    Node* coverAt(Vec2 world) const;
    // The topmost shown screen cover drawn above the node and outside its branch, or null.
    Node* screenCoverAbove(const Node* node) const;
    void dispatchKey(KeyCode code, bool pressed);
    void dispatchAcceleration(const Acceleration& acc);

private:
    EventDispatcher();
    std::vector<std::shared_ptr<EventListener>> ordered(EventListener::Type type);
    std::vector<std::shared_ptr<EventListener>> ordered(EventListener::Type type,
                                                        const TouchStack& stack);
    void add(const std::shared_ptr<EventListener>& listener);
    static void forgetClaims(EventListener& listener);
    // Ends the claims on this touch of listeners that cannot hear it (not among `hearing`), and
    // at a touch's beginning every claim left on its id.
    void endLostClaims(TouchPhase phase, Touch& touch,
                       const std::vector<std::shared_ptr<EventListener>>& hearing);
    void witness(const Node* node, TouchPhase phase) const;

    std::vector<std::shared_ptr<EventListener>> listeners_;
    uint64_t nextOrder_ = 0;
    bool enabled_ = true;
    TouchWitness witness_;
};

}  // namespace eng
