/*
 * Connects a layer to multi-touch input and swaps a downloaded picture into one of its sprites.
 * The lambdas forward to virtual handlers, so a derived layer gets its own versions called.
 */
#include "promotion/promotion_screen.hpp"

#include <algorithm>

#include "engine/files/file_utils.hpp"
#include "engine/input/event_dispatcher.hpp"
#include "engine/scene/sprite.hpp"
#include "engine/scene/texture.hpp"

namespace game {

void PromotionScreen::createAllListener() {
    using Touches = const std::vector<eng::Touch*>&;
    listener_ = eng::EventListenerTouchAllAtOnce::create();
    listener_->onTouchesBegan = [this](Touches t, eng::Event* e) { onTouchBegan(t, e); };
    listener_->onTouchesMoved = [this](Touches t, eng::Event* e) { onTouchMoved(t, e); };
    listener_->onTouchesEnded = [this](Touches t, eng::Event* e) { onTouchEnded(t, e); };
    listener_->onTouchesCancelled = [this](Touches t, eng::Event* e) { onTouchEnded(t, e); };
    eng::EventDispatcher::instance().addEventListenerWithSceneGraphPriority(listener_, this);
}

bool PromotionScreen::showPromotedPicture(eng::Node* node, const std::string& path) {
    auto* sprite = dynamic_cast<eng::Sprite*>(node);
    // Nothing on the sprite changes until each check has passed, so a false return leaves it
    // untouched.
    if (!sprite || path.empty() || !eng::FileUtils::instance().isFileExist(path)) return false;
    const eng::Size frame = sprite->getContentSize();
    if (frame.width <= 0 || frame.height <= 0) return false;
    const eng::TexturePtr picture = eng::TextureCache::instance().get(path);
    if (!picture || picture->width() <= 0 || picture->height() <= 0) return false;
    const float w = float(picture->width()), h = float(picture->height());
    // The smallest ratio wins, so both sides fit. A 400 by 100 picture in a 200 by 100 frame gives
    // min(1, 0.5, 1) = 0.5 and is drawn 200 by 50.
    const float scale = std::min({1.0f, frame.width / w, frame.height / h});
    sprite->setTexture(path);
    sprite->setContentSize(eng::Size(w * scale, h * scale));
    return true;
}

}  // namespace game
