#pragma once

#include <memory>
#include <string>

#include "engine/csb/timeline.hpp"
#include "engine/input/event_listener.hpp"
#include "engine/input/menu.hpp"
#include "engine/scene/layer.hpp"

namespace game {

// The dialog the back key opens over any scene: leave the game, yes or no. Built hidden on each
// scene's entry; while it is shown the scene below is frozen through the touch gate.
class exitMenu : public eng::Layer {
public:
    static std::shared_ptr<exitMenu> createExitMenu(eng::Menu* menu, eng::Node* layer);
    static std::shared_ptr<exitMenu> create(eng::Menu* menu, eng::Node* layer) {
        return createExitMenu(menu, layer);
    }
    ~exitMenu() override;
    bool init() override { return eng::Layer::init(); }
    bool init(eng::Menu* menu, eng::Node* layer);
    std::string className() const override { return "exitMenu"; }
    void onExit() override;

    void loadDefault();
    void onKeyReleased(eng::KeyCode code, eng::Event* event);
    bool onTouchBegan(eng::Touch* touch, eng::Event* event);

    // What the dialog's tests read of its state and parts, which the game itself never asks; the
    // tests define it (tests/support/exit_menu_probe.hpp).
    struct Probe;

private:
    void open();
    // The back key clears "exitVisible" at once; the no button only after the short delay.
    void close(bool clearVisibleAtOnce);
    void leaveGame();

    eng::Menu* ownerMenu_ = nullptr;
    eng::Node* ownerLayer_ = nullptr;
    std::shared_ptr<eng::EventListenerTouchOneByOne> touchListener_;
    std::shared_ptr<eng::EventListenerKeyboard> keyListener_;
    eng::Node* blackOverlay_ = nullptr;
    eng::Node* dialogNode_ = nullptr;
    eng::TimelinePtr dialogTimeline_;
    eng::Node* textNode_ = nullptr;
    eng::Node* yesButton_ = nullptr;
    eng::Node* noButton_ = nullptr;
    bool isOpen_ = false;
    bool touchBlocked_ = false;
    bool onMainMenu_ = false;
};

}  // namespace game
