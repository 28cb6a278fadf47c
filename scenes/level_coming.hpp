#pragma once

#include <memory>
#include <string>

#include "app/scene_frame.hpp"

namespace game {

class exitMenu;

// Stands in for a level whose scene is not in the game yet: a friend waving, "LEVEL n" and
// "COMING SOON", and a home button back to level selection.
class LevelComingScene : public SceneFrame {
public:
    static std::shared_ptr<eng::Scene> createScene(int level);
    bool init(int level);
    std::string className() const override { return "LevelComing"; }

    void onEnter() override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;

    int level() const { return level_; }
    exitMenu* exitDialog() const { return exitDialog_; }

protected:
    bool buildContent() override;

private:
    void goHome();

    int level_ = 1;
    eng::Node* homeButton_ = nullptr;
    exitMenu* exitDialog_ = nullptr;
};

}  // namespace game
