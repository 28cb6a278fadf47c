/*
 * Puts a panel, a web page and a close button over the menu, in two steps. Set-up registers the
 * touch listener, covers the whole screen and switches off the menu it is given; showpolicyBg()
 * then builds the pictures and the page. A touch on the close button writes the closed key, takes
 * the page away and gives up the cover. The same key decides beforehand whether a page is loaded.
 */
#include "scenes/tindle_policy.hpp"

#include "engine/input/event_dispatcher.hpp"
#include "engine/input/menu.hpp"
#include "engine/input/touch.hpp"
#include "engine/scene/sprite.hpp"
#include "engine/scene/web_view.hpp"
#include "frame/content_files.hpp"
#include "frame/game_settings.hpp"
#include "frame/node_names.hpp"
#include "frame/scene_frame.hpp"
#include "frame/screen_layout.hpp"
#include "frame/stored_keys.hpp"
#include "frame/swallowing_listener.hpp"

namespace game {

std::shared_ptr<tindlePolicy> tindlePolicy::createtindlePolicy(eng::Menu* menu, eng::Node* layer) {
    return eng::Node::make<tindlePolicy>(menu, layer);
}

bool tindlePolicy::init(eng::Menu* menu, eng::Node* layer) {
    if (!eng::Layer::init()) return false;
    setName(nodes::privacy_popup::kLayer);
    ownerLayer_ = layer;
    touchListener_ = addSwallowingListener(
        this, [this](eng::Touch* t, eng::Event* e) { return onTouchBegan(t, e); });
    // Until its close button is pressed, nothing of the menu below may take a touch.
    setTouchCover(TouchCover::Screen);
    if (menu) {
        menu->setEnabled(false);
        menu->setVisible(false);
    }
    return true;
}

void tindlePolicy::showpolicyBg() {
    auto panel = eng::Sprite::create(pictures::kPolicyPanel);
    panel->setName(nodes::privacy_popup::kPanel);
    panel->setPosition(kScreenCentre);
    addChild(panel, 4);
    panel_ = panel.get();

    auto backdrop = eng::Sprite::create(pictures::kPolicyBackdrop);
    backdrop->setName(nodes::privacy_popup::kBackdrop);
    backdrop->setPosition(kScreenCentre);
    addChild(backdrop, 0);
    backdrop_ = backdrop.get();

    // The menu asks for a fresh page by storing false before it opens the popup.
    if (!read(keys::kPrivacyClosed)) {
        auto page = eng::WebView::create();
        page->setName(nodes::privacy_popup::kPage);
        page->loadURL(GameSettings::instance().privacyUrl);
        page->setPosition(475.26f, 304.47f);
        page->setContentSize({800, 400});
        page->setScalesPageToFit(true);
        // On the phone the page view floats above the game's pictures; drawn here, it does too.
        page->setGlobalZOrder(global_z::kPolicyPage);
        addChild(page, 0);
        pageView_ = page.get();
    }

    auto close = eng::Sprite::create(pictures::kPolicyClose);
    close->setName(nodes::privacy_popup::kClose);
    close->setPosition(926.2f, 45.63f);
    close->setScale(0.72f);
    addChild(close, 8);
    closeButton_ = close.get();
}

bool tindlePolicy::onTouchBegan(eng::Touch* touch, eng::Event*) {
    const eng::Vec2 p = convertToNodeSpace(touch->getLocation());
    // The button is null until showpolicyBg() has run and hidden after closing, so a second press
    // cannot write the key again. It is made last, so panel_ and backdrop_ are set whenever it is.
    if (!closeButton_ || !closeButton_->isVisible()) return false;
    if (SceneFrame::hits(closeButton_, p)) {
        write(keys::kPrivacyClosed, true);
        panel_->setVisible(false);
        // No page exists when the key already held true as the popup was built. The tree owns the
        // page, so the pointer is cleared along with it.
        if (pageView_) {
            pageView_->removeFromParent(true);
            pageView_ = nullptr;
        }
        closeButton_->setVisible(false);
        backdrop_->setVisible(false);
        // The layer itself is not removed here; giving up the cover is what frees the screen for
        // the layers below.
        setTouchCover(TouchCover::None);
    }
    return false;
}

}  // namespace game
