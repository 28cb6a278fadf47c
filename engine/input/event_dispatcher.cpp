/*
 * Keeps the list of input listeners and hands each touch, key press and acceleration reading to
 * them in hearing order. A dispatch builds that order anew through ordered(), from the fixed
 * priorities and the places TouchStack gives the nodes of the running scenes. A touch goes first
 * to the one-by-one listeners, which claim it at Began and hear its later phases only while the
 * claim stands, then to the all-at-once ones unless it was swallowed or stopped. Handlers may
 * change the list meanwhile: the loops walk copies and test isRegistered() before each call.
 */
#include "engine/input/event_dispatcher.hpp"

#include <algorithm>
#include <unordered_map>

#include "engine/input/touch_stack.hpp"
#include "engine/scene/node.hpp"

namespace eng {

EventDispatcher& EventDispatcher::instance() {
    static EventDispatcher* dispatcher = new EventDispatcher;  // never destroyed: see services.hpp
    return *dispatcher;
}

EventDispatcher::EventDispatcher() {
    // A node that leaves for good takes its listeners with it; until the dispatcher is made
    // there are none to take.
    Node::setCleanupWatcher([](Node& node) { instance().removeEventListenersForTarget(&node); });
}

void EventDispatcher::add(const std::shared_ptr<EventListener>& listener) {
    // The flag keeps a listener from entering the list twice; adding it again changes neither its
    // claims nor its order_.
    if (!listener || listener->registered_) return;
    listener->registered_ = true;
    // Whatever it claimed before it was removed ended unheard.
    forgetClaims(*listener);
    // Numbered at each registration, so a listener removed and added again hears after the others
    // of its priority or node.
    listener->order_ = nextOrder_++;
    listeners_.push_back(listener);
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(
    const std::shared_ptr<EventListener>& listener, Node* node) {
    if (!listener || !node) return;
    // The weak pointer tells whether the node still lives; the raw one marks the listener as tied
    // to a node and still identifies it once the weak one has expired. Both are set before add(),
    // so a listener already registered moves to the new node.
    listener->node_ = node->weak_from_this();
    listener->nodeRaw_ = node;
    add(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(
    const std::shared_ptr<EventListener>& listener, int priority) {
    if (!listener) return;
    listener->node_.reset();
    listener->nodeRaw_ = nullptr;
    listener->fixedPriority_ = priority;
    add(listener);
}

// Clearing registered_ matters as much as the erase: a dispatch under way holds its own copy of
// the list and knows a removed listener only by that flag. A pointer that is not in the list
// changes nothing.
void EventDispatcher::removeEventListener(EventListener* listener) {
    auto it = std::find_if(listeners_.begin(), listeners_.end(),
                           [listener](const auto& l) { return l.get() == listener; });
    if (it == listeners_.end()) return;
    (*it)->registered_ = false;
    forgetClaims(**it);
    listeners_.erase(it);
}

void EventDispatcher::removeEventListener(const std::shared_ptr<EventListener>& listener) {
    removeEventListener(listener.get());
}

void EventDispatcher::removeEventListenersForTarget(Node* node) {
    std::erase_if(listeners_, [node](const auto& l) {
        if (l->nodeRaw_ != node) return false;
        l->registered_ = false;
        forgetClaims(*l);
        return true;
    });
}

void EventDispatcher::removeAllEventListeners() {
    for (auto& l : listeners_) {
        l->registered_ = false;
        forgetClaims(*l);
    }
    listeners_.clear();
}

void EventDispatcher::forgetClaims(EventListener& listener) {
    if (listener.type() == EventListener::Type::TouchOneByOne)
        static_cast<EventListenerTouchOneByOne&>(listener).claimed_.clear();
}

void EventDispatcher::endLostClaims(TouchPhase phase, Touch& touch,
                                    const std::vector<std::shared_ptr<EventListener>>& hearing) {
    // A copy: a cancel handler may add or remove listeners.
    const auto all = listeners_;
    for (const auto& l : all) {
        if (l->type() != EventListener::Type::TouchOneByOne || !l->isRegistered()) continue;
        auto* one = static_cast<EventListenerTouchOneByOne*>(l.get());
        if (!one->claimed_.count(touch.getId())) continue;
        // A touch beginning under an id still claimed: the old touch is over, whoever held it.
        if (phase != TouchPhase::Began &&
            std::find(hearing.begin(), hearing.end(), l) != hearing.end())
            continue;
        // Erased before the handler runs, so the cancel is told once even if the handler
        // dispatches input itself.
        one->claimed_.erase(touch.getId());
        // Told, as a cover's claim is, while its node is still there to hear it; a listener
        // of a node that is gone has nothing left to tell.
        const auto node = one->node_.lock();
        if (one->nodeRaw_ && !node) continue;
        if (!one->onTouchCancelled) continue;
        witness(node.get(), TouchPhase::Cancelled);
        // An event of its own: stopping it does not stop the dispatch under way.
        Event event;
        one->onTouchCancelled(&touch, &event);
    }
}

namespace {
// A listener hears unless a cover lies over the touch and the listener's node is outside it.
bool coveredFrom(const std::shared_ptr<Node>& node, const Node* cover) {
    // Fixed-priority listeners have no node, so no cover silences them.
    return cover && node && !node->isInBranchOf(cover);
}
}  // namespace

Node* EventDispatcher::coverAt(Vec2 world) const {
    return TouchStack::ofRunningScenes().coverAt(world);
}

Node* EventDispatcher::screenCoverAbove(const Node* node) const {
    return TouchStack::ofRunningScenes().screenCoverAbove(node);
}

std::vector<std::shared_ptr<EventListener>> EventDispatcher::ordered(EventListener::Type type) {
    return ordered(type, TouchStack::ofRunningScenes());
}

std::vector<std::shared_ptr<EventListener>> EventDispatcher::ordered(EventListener::Type type,
                                                                     const TouchStack& stack) {
    std::vector<std::shared_ptr<EventListener>> before, graph, after;
    for (auto& l : listeners_) {
        if (l->type() != type || !l->isEnabled()) continue;
        if (l->nodeRaw_) {
            auto node = l->node_.lock();
            // A hidden node has no place in the stack; letting it through would make placeOf()
            // throw in the sort below.
            if (!node || !node->isRunning() || !stack.holds(node.get())) continue;
            graph.push_back(l);
        } else if (l->fixedPriority_ < 0) {
            before.push_back(l);
        } else {
            // Zero falls here: priorities 5, -1, 0 and -3 are heard as -3, -1, the scene-graph
            // listeners, 0, 5.
            after.push_back(l);
        }
    }
    auto byPriority = [](const auto& a, const auto& b) {
        if (a->fixedPriority_ != b->fixedPriority_) return a->fixedPriority_ < b->fixedPriority_;
        return a->order_ < b->order_;
    };
    std::stable_sort(before.begin(), before.end(), byPriority);
    std::stable_sort(after.begin(), after.end(), byPriority);
    std::stable_sort(graph.begin(), graph.end(), [&stack](const auto& a, const auto& b) {
        size_t ra = stack.placeOf(a->nodeRaw_), rb = stack.placeOf(b->nodeRaw_);
        if (ra != rb) return ra > rb;  // drawn later is on top and hears first
        return a->order_ < b->order_;
    });
    before.insert(before.end(), graph.begin(), graph.end());
    before.insert(before.end(), after.begin(), after.end());
    return before;
}

void EventDispatcher::witness(const Node* node, TouchPhase phase) const {
    if (witness_ && node) witness_(*node, phase);
}

void EventDispatcher::dispatchTouch(TouchPhase phase, Touch& touch) {
    // While disabled, claims stay as they are; one left from a touch that ended meanwhile is
    // cancelled when its id begins again.
    if (!enabled_) return;
    Event event;
    // One walk of the scene finds both the cover and the order of the one-by-one listeners; the
    // all-at-once ones are ordered afresh below, as handlers may have changed the scene.
    const TouchStack stack = TouchStack::ofRunningScenes();
    const Node* cover = stack.coverAt(touch.getLocation());
    const auto hearing = ordered(EventListener::Type::TouchOneByOne, stack);
    // Runs before the loop, which never visits listeners missing from `hearing` and so could not
    // end their claims.
    endLostClaims(phase, touch, hearing);
    for (auto& l : hearing) {
        auto* one = static_cast<EventListenerTouchOneByOne*>(l.get());
        if (!one->isRegistered()) continue;
        const auto node = one->node_.lock();
        const bool covered = coveredFrom(node, cover);
        bool claimed = false;
        if (phase == TouchPhase::Began) {
            if (covered) continue;
            if (one->onTouchBegan) witness(node.get(), phase);
            if (one->onTouchBegan && one->onTouchBegan(&touch, &event)) {
                // The handler may have removed its own listener; a claim recorded now would
                // outlast that removal. The touch still counts as claimed for swallowing.
                if (one->isRegistered()) one->claimed_.insert(touch.getId());
                claimed = true;
            }
        } else {
            if (!one->claimed_.count(touch.getId())) continue;
            claimed = true;
            // A claim outlives only an uncovered move. With a cover over the touch, Moved is heard
            // as Cancelled and the claim goes, so the Ended that follows is skipped above.
            if (phase != TouchPhase::Moved || covered) one->claimed_.erase(touch.getId());
            const TouchPhase heard = covered ? TouchPhase::Cancelled : phase;
            auto& handler = heard == TouchPhase::Cancelled ? one->onTouchCancelled
                            : heard == TouchPhase::Moved   ? one->onTouchMoved
                                                           : one->onTouchEnded;
            if (handler) {
                witness(node.get(), heard);
                handler(&touch, &event);
            }
        }
        // Only a listener that claimed the touch can swallow it, at later phases as at Began.
        // Swallowing or stopping here also keeps the touch from the all-at-once listeners.
        if ((claimed && one->isSwallowTouches()) || event.isStopped()) return;
    }
    std::vector<Touch*> touches{&touch};
    for (auto& l : ordered(EventListener::Type::TouchAllAtOnce)) {
        auto* all = static_cast<EventListenerTouchAllAtOnce*>(l.get());
        const auto node = all->node_.lock();
        // The cover found at the start still decides here, though the order is new.
        if (!all->isRegistered() || coveredFrom(node, cover)) continue;
        auto& handler = phase == TouchPhase::Began   ? all->onTouchesBegan
                        : phase == TouchPhase::Moved ? all->onTouchesMoved
                        : phase == TouchPhase::Ended ? all->onTouchesEnded
                                                     : all->onTouchesCancelled;
        if (handler) {
            witness(node.get(), phase);
            handler(touches, &event);
        }
        if (event.isStopped()) return;
    }
}

void EventDispatcher::dispatchKey(KeyCode code, bool pressed) {
    if (!enabled_) return;
    Event event;
    // Keys have no claims and ignore covers, so a listener under a cover hears them too unless an
    // earlier one stops the event.
    for (auto& l : ordered(EventListener::Type::Keyboard)) {
        auto* k = static_cast<EventListenerKeyboard*>(l.get());
        if (!k->isRegistered()) continue;
        auto& handler = pressed ? k->onKeyPressed : k->onKeyReleased;
        if (handler) handler(code, &event);
        if (event.isStopped()) return;
    }
}

void EventDispatcher::dispatchAcceleration(const Acceleration& acc) {
    if (!enabled_) return;
    Event event;
    // Handlers get a pointer to this one copy, so the caller's value stays out of their reach.
    Acceleration copy = acc;
    for (auto& l : ordered(EventListener::Type::Acceleration)) {
        auto* a = static_cast<EventListenerAcceleration*>(l.get());
        if (!a->isRegistered()) continue;
        if (a->onAcceleration) a->onAcceleration(&copy, &event);
        if (event.isStopped()) return;
    }
}

}  // namespace eng
