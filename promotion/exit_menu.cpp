#include "promotion/exit_menu.hpp"

#include "engine/actions/after.hpp"
#include "engine/actions/composite_actions.hpp"
#include "engine/actions/instant_actions.hpp"
#include "engine/base/log.hpp"
#include "engine/csb/scene_reader.hpp"
#include "engine/director/director.hpp"
#include "engine/input/event_dispatcher.hpp"
#include "engine/input/touch.hpp"
#include "engine/platform/platform.hpp"
#include "frame/content_files.hpp"
#include "frame/node_names.hpp"
#include "frame/scene_file.hpp"
#include "frame/screen_layout.hpp"
#include "frame/stored_keys.hpp"
#include "frame/swallowing_listener.hpp"
#include "frame/touch_gate.hpp"

namespace game {

namespace {
constexpr const char* kTag = "exitMenu";
// The delayed steps of a close: opening again before they ran cancels them, so they cannot open
// what the dialog has just closed.
constexpr int kClosingTag = 0x0e17;
}  // namespace

std::shared_ptr<exitMenu> exitMenu::createExitMenu(eng::Menu* menu, eng::Node* layer) {
    return eng::Node::make<exitMenu>(menu, layer);
}

exitMenu::~exitMenu() {
    // The key listener has a fixed priority, so nothing else ties it to this layer's life.
    if (keyListener_) eng::EventDispatcher::instance().removeEventListener(keyListener_);
}

void exitMenu::onExit() {
    if (keyListener_) eng::EventDispatcher::instance().removeEventListener(keyListener_);
    eng::Layer::onExit();
}

bool exitMenu::init(eng::Menu* menu, eng::Node* layer) {
    if (!eng::Layer::init()) return false;
    setName(nodes::exit_dialog::kLayer);
    ownerMenu_ = menu;
    ownerLayer_ = layer;
    onMainMenu_ = read(keys::kOnMainMenu);
    const bool exitPictureReady = read(keys::kExitPictureDownloaded);

    touchListener_ = addSwallowingListener(
        this, [this](eng::Touch* t, eng::Event* e) { return onTouchBegan(t, e); });

    // A finger still down from the previous scene must not land on the dialog's buttons.
    touchBlocked_ = true;
    eng::after(*this, 1.0, [this] { touchBlocked_ = false; });

    if (!exitPictureReady) loadDefault();
    return true;
}

void exitMenu::loadDefault() {
    // The scene that left closed the gate; the dialog of the scene that arrives opens it again.
    if (!onMainMenu_) touch_gate::open();
    touchBlocked_ = false;
    isOpen_ = false;

    keyListener_ = eng::EventListenerKeyboard::create();
    keyListener_->onKeyReleased = [this](eng::KeyCode code, eng::Event* e) {
        onKeyReleased(code, e);
    };
    eng::EventDispatcher::instance().addEventListenerWithFixedPriority(keyListener_, 3);

    auto overlay = eng::SceneReader::createNode(scene_files::kExitShade);
    overlay->setPosition(kScreenCentre);
    overlay->setAnchorPoint({0.5f, 0.5f});
    overlay->setVisible(false);
    addChild(overlay, 0);
    blackOverlay_ = overlay.get();

    // Frame 0 is the closed pose, with the buttons out of reach.
    SceneFile dialog = addCentredSceneFile(*this, scene_files::kExitDialog, 0);
    dialogNode_ = dialog.root.get();
    dialogTimeline_ = dialog.timeline;
    // On top of whatever the scene holds when the back key comes, a panel or a promotion screen.
    setBranchGlobalZOrder(global_z::kExitDialog);

    textNode_ = fileNode(dialogNode_, nodes::exit_dialog::kText, scene_files::kExitDialog);
    yesButton_ = fileNode(textNode_, nodes::exit_dialog::kYes, scene_files::kExitDialog);
    noButton_ = fileNode(textNode_, nodes::exit_dialog::kNo, scene_files::kExitDialog);
}

void exitMenu::onKeyReleased(eng::KeyCode code, eng::Event*) {
    if (code != eng::KeyCode::Back && code != eng::KeyCode::Backspace) return;
    if (isOpen_) {
        close(true);
    } else {
        open();
    }
}

void exitMenu::open() {
    eng::Log::write(eng::LogPriority::Debug, kTag, "exit dialog shown");
    isOpen_ = true;
    while (getActionByTag(kClosingTag)) stopActionByTag(kClosingTag);
    // The scene below is frozen while the dialog is up, whatever its own handlers think.
    setTouchCover(TouchCover::Screen);
    touch_gate::close();
    if (dialogTimeline_) dialogTimeline_->play("exitIn", false);
    if (blackOverlay_) blackOverlay_->setVisible(true);
    write(keys::kExitVisible, true);
    if (ownerMenu_) ownerMenu_->setEnabled(false);
}

void exitMenu::close(bool clearVisibleAtOnce) {
    eng::Log::write(eng::LogPriority::Debug, kTag, "exit dialog closed");
    isOpen_ = false;
    // The scene below stays frozen while the dialog slides away.
    eng::after(*this, 1.5, [this] {
        setTouchCover(TouchCover::None);
        touch_gate::open();
    })->setTag(kClosingTag);
    if (dialogTimeline_) dialogTimeline_->play("exitOut", false);
    if (blackOverlay_) blackOverlay_->setVisible(false);
    if (clearVisibleAtOnce) write(keys::kExitVisible, false);
    eng::after(*this, 0.1, [] { write(keys::kExitVisible, false); })->setTag(kClosingTag);
    if (ownerMenu_) ownerMenu_->setEnabled(true);
}

void exitMenu::leaveGame() {
    eng::Log::write(eng::LogPriority::Info, kTag, "leaving the game");
    write(keys::kExitVisible, false);
    eng::Director::instance().end();
    // The host closes the store safely and ends the process with this status.
    eng::Platform::instance().requestExit(0);
}

bool exitMenu::onTouchBegan(eng::Touch* touch, eng::Event*) {
    if (touchBlocked_ || !textNode_) return false;
    const eng::Vec2 point = textNode_->convertToNodeSpace(touch->getLocation());
    if (noButton_ && noButton_->getBoundingBox().containsPoint(point)) close(false);
    if (yesButton_ && yesButton_->getBoundingBox().containsPoint(point)) leaveGame();
    // Never claimed: the scene below hears the touch too, and ignores it while the gate is shut.
    return false;
}

}  // namespace game
