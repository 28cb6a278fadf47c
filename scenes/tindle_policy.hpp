#pragma once

#include <memory>
#include <string>

#include "engine/input/event_listener.hpp"
#include "engine/scene/layer.hpp"
#include "frame/music.hpp"

namespace eng {
class Menu;
class WebView;
}  // namespace eng

namespace game {

// The privacy policy over the main menu: a panel with the policy page and a close button.
// Closing stores true under "privacyload"; the menu polls that key to know it may resume.
class tindlePolicy : public eng::Layer {
public:
    // The menu, when given, is disabled and hidden while the popup is up; the layer is the owner.
    // The owner adds the popup and then calls showpolicyBg().
    static std::shared_ptr<tindlePolicy> createtindlePolicy(eng::Menu* menu, eng::Node* layer);
    bool init(eng::Menu* menu, eng::Node* layer);
    std::string className() const override { return "tindlePolicy"; }

    void showpolicyBg();
    // Never claims a touch: the menu beneath refuses touches on its own while the popup is up.
    bool onTouchBegan(eng::Touch* touch, eng::Event* event);

    eng::Node* panel() const { return panel_; }
    eng::Node* backdrop() const { return backdrop_; }
    eng::WebView* pageView() const { return pageView_; }
    eng::Node* closeButton() const { return closeButton_; }
    eng::Node* ownerLayer() const { return ownerLayer_; }

private:
    // Only the init with the menu and its owner builds the popup; the plain one stays out of
    // callers' reach.
    using eng::Layer::init;
    Music music_;
    eng::Node* ownerLayer_ = nullptr;
    std::shared_ptr<eng::EventListenerTouchOneByOne> touchListener_;
    eng::Node* panel_ = nullptr;
    eng::Node* backdrop_ = nullptr;
    eng::WebView* pageView_ = nullptr;
    eng::Node* closeButton_ = nullptr;
};

}  // namespace game
