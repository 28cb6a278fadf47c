#pragma once

#include <memory>
#include <vector>

#include "engine/input/event_listener.hpp"
#include "engine/scene/layer.hpp"

namespace game {

// What the full-screen promotion layers share: they hear every touch all at once, with the
// priority of their place in the scene, and a cancelled touch ends like a released one.
class PromotionScreen : public eng::Layer {
public:
    void createAllListener();
    virtual bool onTouchBegan(const std::vector<eng::Touch*>& touches, eng::Event* event) = 0;
    virtual void onTouchMoved(const std::vector<eng::Touch*>& touches, eng::Event* event) = 0;
    virtual void onTouchEnded(const std::vector<eng::Touch*>& touches, eng::Event* event) = 0;

private:
    std::shared_ptr<eng::EventListenerTouchAllAtOnce> listener_;
};

}  // namespace game
