/*
 * Turns touches into button presses. A Menu registers one swallowing listener on itself:
 * touchBegan claims a touch that lands on an item, touchMoved passes the highlight to the item now
 * under the finger, and touchEnded activates the item still selected. The menu's selected_ links
 * these calls, while a MenuItem swaps its two pictures and holds the callback.
 */
#include "engine/input/menu.hpp"

#include "engine/input/event_dispatcher.hpp"
#include "engine/scene/sprite.hpp"
#include "engine/scene/stage.hpp"

namespace eng {

std::shared_ptr<MenuItem> MenuItem::create(const std::string& normalFile,
                                           const std::string& pressedFile, Callback callback) {
    return make<MenuItem>(Sprite::create(normalFile), Sprite::create(pressedFile),
                          std::move(callback));
}

std::shared_ptr<MenuItem> MenuItem::create(NodePtr normal, NodePtr pressed, Callback callback) {
    return make<MenuItem>(std::move(normal), std::move(pressed), std::move(callback));
}

bool MenuItem::init() {
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

bool MenuItem::init(NodePtr normal, NodePtr pressed, Callback callback) {
    init();
    callback_ = std::move(callback);
    setNormalImage(std::move(normal));
    setSelectedImage(std::move(pressed));
    return true;
}

void MenuItem::setNormalImage(NodePtr image) {
    if (normal_) removeChild(normal_);
    // A bare pointer: the child list keeps the picture alive, so the old one is removed before the
    // pointer changes. Null clears the picture but leaves the content size as it was.
    normal_ = image.get();
    if (image) {
        image->setAnchorPoint({0, 0});
        image->setPosition(0, 0);
        setContentSize(image->getContentSize());
        addChild(image, 0);
    }
    showImages();
}

// The content size, and with it the touch area, stays that of the normal picture: with a normal
// one of 100 by 40 and a pressed one of 120 by 50, it remains 100 by 40.
void MenuItem::setSelectedImage(NodePtr image) {
    if (pressed_) removeChild(pressed_);
    pressed_ = image.get();
    if (image) {
        image->setAnchorPoint({0, 0});
        image->setPosition(0, 0);
        addChild(image, 0);
    }
    showImages();
}

void MenuItem::showImages() {
    bool showPressed = selected_ && pressed_;
    if (normal_) normal_->setVisible(!showPressed);
    if (pressed_) pressed_->setVisible(showPressed);
}

void MenuItem::selected() {
    selected_ = true;
    showImages();
}

void MenuItem::unselected() {
    selected_ = false;
    showImages();
}

void MenuItem::activate() {
    if (enabled_ && callback_) callback_(this);
}

std::shared_ptr<Menu> Menu::create(std::vector<std::shared_ptr<MenuItem>> items) {
    return make<Menu>(std::move(items));
}

bool Menu::init() {
    return init({});
}

bool Menu::init(std::vector<std::shared_ptr<MenuItem>> items) {
    setAnchorPoint({0, 0});
    setContentSize(Stage::designSize());
    for (auto& item : items) addItem(item);
    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    // Plain `this`: a shared pointer here would make the menu own itself through listener_.
    listener_->onTouchBegan = [this](Touch* t, Event*) { return touchBegan(t); };
    listener_->onTouchMoved = [this](Touch* t, Event*) { touchMoved(t); };
    listener_->onTouchEnded = [this](Touch* t, Event*) { touchEnded(t, false); };
    listener_->onTouchCancelled = [this](Touch* t, Event*) { touchEnded(t, true); };
    EventDispatcher::instance().addEventListenerWithSceneGraphPriority(listener_, this);
    return true;
}

void Menu::addItem(const std::shared_ptr<MenuItem>& item, int z) {
    if (item) addChild(item, z);
}

void Menu::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled && selected_) {
        selected_->unselected();
        selected_ = nullptr;
    }
}

MenuItem* Menu::itemAt(Vec2 world) const {
    Vec2 local = convertToNodeSpace(world);
    const auto& kids = getChildren();
    // Searched from the last child back, so where items overlap the later one wins.
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(it->get());
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        if (item->getBoundingBox().containsPoint(local)) return item;
    }
    return nullptr;
}

bool Menu::touchBegan(Touch* touch) {
    // While an item is held, a second finger is refused and its touch goes on to other listeners.
    if (!enabled_ || !isShown() || selected_) return false;
    selected_ = itemAt(touch->getLocation());
    if (!selected_) return false;
    selected_->selected();
    return true;
}

void Menu::touchMoved(Touch* touch) {
    MenuItem* now = itemAt(touch->getLocation());
    if (now == selected_) return;
    if (selected_) selected_->unselected();
    // May be null: the claim lasts, so sliding back onto an item selects it again, while letting
    // go off every item activates nothing.
    selected_ = now;
    if (selected_) selected_->selected();
}

void Menu::touchEnded(Touch*, bool cancelled) {
    MenuItem* item = selected_;
    // Cleared before the callback runs, so a callback that comes back into the menu finds no press
    // in progress.
    selected_ = nullptr;
    if (!item) return;
    item->unselected();
    if (!cancelled && enabled_) {
        // The press may remove this menu: keep it alive until the call-back returns.
        NodePtr keep = shared();
        item->activate();
    }
}

}  // namespace eng
