/*
 * Builds a touch listener around the caller's began test and registers it at the node's
 * scene-graph priority, handing it back so more handlers can be set.
 */
#include "frame/swallowing_listener.hpp"

#include "engine/input/event_dispatcher.hpp"

namespace game {

std::shared_ptr<eng::EventListenerTouchOneByOne> addSwallowingListener(
    eng::Node* node, std::function<bool(eng::Touch*, eng::Event*)> began) {
    auto listener = eng::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = std::move(began);
    eng::EventDispatcher::instance().addEventListenerWithSceneGraphPriority(listener, node);
    return listener;
}

}  // namespace game
