/*
 * Builds a scene with one layer: a coloured background, a square button above it and a one-finger
 * touch listener tied to the layer. A touch that begins on the button adds one to a stored
 * counter, plays a sound and shrinks the button until the touch ends; a touch that begins
 * elsewhere is declined.
 */
#include "app/first_scene.hpp"

#include "engine/audio/audio_engine.hpp"
#include "engine/input/event_dispatcher.hpp"
#include "engine/input/event_listener.hpp"
#include "engine/store/user_default.hpp"

namespace game {

std::shared_ptr<eng::Scene> FirstScene::createScene() {
    auto scene = eng::Scene::create();
    auto layer = eng::Node::make<FirstScene>();
    if (layer) scene->addChild(layer);
    return scene;
}

bool FirstScene::init() {
    if (!eng::Layer::init()) return false;
    setName("firstScene");
    auto background = eng::LayerColor::create({120, 200, 255, 255});
    background->setName("background");
    addChild(background, 0);

    auto button = eng::LayerColor::create({255, 190, 60, 255});
    button->setName("button");
    button->setContentSize({160, 160});
    button->setPosition(400, 240);
    addChild(button, 1);

    auto listener = eng::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // The handlers keep a plain pointer and so do not own the button; it stays valid because the
    // layer holds the button as a child.
    eng::Node* buttonNode = button.get();
    listener->onTouchBegan = [buttonNode](eng::Touch* touch, eng::Event*) {
        if (!buttonNode->getBoundingBox().containsPoint(touch->getLocation())) return false;
        auto& store = eng::UserDefault::instance();
        store.setInt("firstScenePresses", store.getInt("firstScenePresses", 0) + 1);
        eng::AudioEngine::instance().playEffect("sounds/selection.mp3");
        buttonNode->setScale(0.9f);
        return true;
    };
    listener->onTouchEnded = [buttonNode](eng::Touch*, eng::Event*) { buttonNode->setScale(1.0f); };
    eng::EventDispatcher::instance().addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

}  // namespace game
