#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/node.hpp"

namespace eng {

class EventListenerTouchOneByOne;
class Touch;

// A button: a normal picture, and a pressed picture shown while the finger is on it.
class MenuItem : public Node {
public:
    using Callback = std::function<void(MenuItem*)>;
    static std::shared_ptr<MenuItem> create(const std::string& normalFile,
                                            const std::string& pressedFile, Callback callback);
    static std::shared_ptr<MenuItem> create(NodePtr normal, NodePtr pressed, Callback callback);
    bool init() override;
    bool init(NodePtr normal, NodePtr pressed, Callback callback);
    std::string className() const override { return "MenuItem"; }

    void setNormalImage(NodePtr image);
    void setSelectedImage(NodePtr image);
    Node* getNormalImage() const { return normal_; }
    Node* getSelectedImage() const { return pressed_; }
    void setCallback(Callback callback) { callback_ = std::move(callback); }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    bool isSelected() const { return selected_; }

    void selected();
    void unselected();
    void activate();

private:
    void showImages();

    Node* normal_ = nullptr;
    Node* pressed_ = nullptr;
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

// Holds buttons and turns touches into presses. Placed at the origin with its own space equal to
// its parent's, so item positions are given directly.
class Menu : public Node {
public:
    static std::shared_ptr<Menu> create(std::vector<std::shared_ptr<MenuItem>> items = {});
    bool init() override;
    bool init(std::vector<std::shared_ptr<MenuItem>> items);
    std::string className() const override { return "Menu"; }

    void addItem(const std::shared_ptr<MenuItem>& item, int z = 0);
    void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }

private:
    MenuItem* itemAt(Vec2 world) const;
    bool touchBegan(Touch* touch);
    void touchMoved(Touch* touch);
    void touchEnded(Touch* touch, bool cancelled);

    std::shared_ptr<EventListenerTouchOneByOne> listener_;
    MenuItem* selected_ = nullptr;
    bool enabled_ = true;
};

}  // namespace eng
