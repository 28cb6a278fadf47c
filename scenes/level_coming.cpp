/*
 * Shows a placeholder for one level number and leads back to level selection. The number picks the
 * title picture; the rest of the screen is the same for every level. Home is the one spot where a
 * touch is accepted, and goHome closes the touch gate before it tears the screen down.
 */
#include "scenes/level_coming.hpp"

#include <algorithm>

#include "engine/actions/composite_actions.hpp"
#include "engine/actions/ease.hpp"
#include "engine/actions/node_actions.hpp"
#include "engine/input/event_dispatcher.hpp"
#include "engine/scene/sprite.hpp"
#include "promotion/exit_menu.hpp"
#include "scenes/game_play_scence_selection.hpp"

namespace game {

std::shared_ptr<eng::Scene> LevelComingScene::createScene(int level) {
    auto scene = eng::Scene::create();
    // If the layer cannot be made, the caller still gets a scene, only an empty one.
    if (auto layer = eng::Node::make<LevelComingScene>(level)) scene->addChild(layer);
    return scene;
}

bool LevelComingScene::init(int level) {
    // The number becomes part of a file name in buildContent, so it is kept within 1 to 4: 0 gives
    // level1.png and 7 gives level4.png.
    level_ = std::clamp(level, 1, 4);
    return initFrame(Form::WithTouch);
}

bool LevelComingScene::buildContent() {
    setName("levelComingLayer");
    auto background = eng::Sprite::create("levelComing/bg.png");
    background->setName("background");
    background->setPosition(480, 320);
    addChild(background, 0);

    auto friendNode = eng::Sprite::create("levelComing/friend.png");
    friendNode->setName("friend");
    friendNode->setPosition(250, 300);
    addChild(friendNode, 1);
    music().shakeNodeEase(friendNode.get(), 0, 18, 0.8f);

    auto title = eng::Sprite::create("levelComing/level" + std::to_string(level_) + ".png");
    title->setName("levelLabel");
    title->setPosition(620, 400);
    addChild(title, 1);

    auto soon = eng::Sprite::create("levelComing/comingSoon.png");
    soon->setName("comingSoon");
    soon->setPosition(620, 260);
    addChild(soon, 1);
    music().scaleUpDown(soon.get(), 0.5f, 1.06f, 1.0f);

    auto home = eng::Sprite::create("home.png");
    home->setName("home");
    home->setPosition(80, 560);
    addChild(home, 2);
    homeButton_ = home.get();
    return true;
}

void LevelComingScene::onEnter() {
    auto dialog = exitMenu::createExitMenu(nullptr, this);
    if (dialog) {
        exitDialog_ = dialog.get();
        dialog->setGlobalZOrder(10);
        addChild(dialog, 30);
    }
    SceneFrame::onEnter();
}

bool LevelComingScene::onTouchBegan(eng::Touch* touch, eng::Event*) {
    if (!music().isSceneTouchEnable()) return false;
    if (!hits(homeButton_, touchPoint(touch))) return false;
    goHome();
    return true;
}

void LevelComingScene::goHome() {
    music().disableSceneTouch();
    stopAllActions();
    music().stopAllEffect();
    music().playEffect("sounds/selection.mp3");
    // Must come before createScene on the next line: listeners that the new selection scene
    // registers while it is being built would be removed with the old ones.
    eng::EventDispatcher::instance().removeAllEventListeners();
    music().runScene(GamePlayScenceSelection::createScene());
}

}  // namespace game
