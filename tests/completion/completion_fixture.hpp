#pragma once

#include <memory>
#include <string>

#include "engine/input/event_dispatcher.hpp"
#include "engine/scene/layer.hpp"
#include "support/game_fixture.hpp"

namespace completion_tests {

// Stands in for the level beneath an overlay: it hears every touch the overlay lets through
// and, as a finished level does, claims none of them.
class LevelStandIn : public eng::Layer {
public:
    bool init() override {
        if (!eng::Layer::init()) return false;
        setName("levelStandIn");
        listener_ = eng::EventListenerTouchOneByOne::create();
        listener_->setSwallowTouches(true);
        listener_->onTouchBegan = [this](eng::Touch*, eng::Event*) {
            ++touchesHeard;
            return false;
        };
        eng::EventDispatcher::instance().addEventListenerWithSceneGraphPriority(listener_, this);
        return true;
    }
    int touchesHeard = 0;

private:
    std::shared_ptr<eng::EventListenerTouchOneByOne> listener_;
};

class CompletionTest : public testing_support::GameTest {
protected:
    // A scene holding only the stand-in level, already on the stage.
    LevelStandIn* enterLevel() {
        auto scene = eng::Scene::create();
        auto level = eng::Node::make<LevelStandIn>();
        scene->addChild(level);
        start(scene);
        return level.get();
    }
    bool gate() { return store().getBool("touchState", true); }
    int effects(const std::string& path) const { return audioCalls("playEffect", path); }
};

}  // namespace completion_tests
