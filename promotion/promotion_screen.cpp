#include "promotion/promotion_screen.hpp"

#include "engine/input/event_dispatcher.hpp"

namespace game {

void PromotionScreen::createAllListener() {
    using Touches = const std::vector<eng::Touch*>&;
    listener_ = eng::EventListenerTouchAllAtOnce::create();
    listener_->onTouchesBegan = [this](Touches t, eng::Event* e) { onTouchBegan(t, e); };
    listener_->onTouchesMoved = [this](Touches t, eng::Event* e) { onTouchMoved(t, e); };
    listener_->onTouchesEnded = [this](Touches t, eng::Event* e) { onTouchEnded(t, e); };
    listener_->onTouchesCancelled = [this](Touches t, eng::Event* e) { onTouchEnded(t, e); };
    eng::EventDispatcher::instance().addEventListenerWithSceneGraphPriority(listener_, this);
}

}  // namespace game
