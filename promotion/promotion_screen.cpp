/*
 * Routes a promotion layer's touches to the handlers its subclass defines, and swaps a sprite's
 * own picture for a downloaded one. A picture passes the file, header and memory checks before its
 * texture is requested, and the sprite changes only once all of them have passed. The byte count
 * is kept per screen, so each picture shown leaves less room for the next.
 */
#include "promotion/promotion_screen.hpp"

#include <algorithm>

#include "engine/base/diagnostics.hpp"
#include "engine/files/file_utils.hpp"
#include "engine/input/event_dispatcher.hpp"
#include "engine/scene/picture_file.hpp"
#include "engine/scene/picture_shrink.hpp"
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
    // A null node or one that is not a sprite fails the cast, and an empty path means the game has
    // no picture.
    auto* sprite = dynamic_cast<eng::Sprite*>(node);
    if (!sprite || path.empty() || !eng::FileUtils::instance().isFileExist(path)) return false;
    // Read before the size is overwritten below: a second call on the same sprite fits into the
    // size the first one left.
    const eng::Size frame = sprite->getContentSize();
    if (frame.width <= 0 || frame.height <= 0) return false;
    // The file's own size, for the frame it takes; its pixels are only ever those it is shown
    // with.
    eng::PictureHeader header;
    std::string why;
    if (!eng::readDecodableHeader(path, header, why)) {
        eng::Diagnostics::error("cannot decode picture \"" + path + "\": " + why);
        return false;
    }
    const eng::PixelSize shown =
        eng::fittedSize(header.width, header.height, frame.width, frame.height);
    const size_t bytes = size_t(shown.width) * size_t(shown.height) * 4;
    // A total of exactly kPictureBytes still passes.
    if (pictureBytes_ + bytes > kPictureBytes) {
        eng::Diagnostics::error("promoted picture \"" + path +
                                "\" left out: the screen's pictures " + "would hold more than " +
                                std::to_string(kPictureBytes) + " bytes");
        return false;
    }
    const eng::TexturePtr picture =
        eng::TextureCache::instance().getFitted(path, frame.width, frame.height);
    if (!picture || picture->width() <= 0 || picture->height() <= 0) return false;
    // Counted only after the texture has loaded, so a failed picture uses up none of the
    // allowance.
    pictureBytes_ += bytes;
    const float w = float(header.width), h = float(header.height);
    // A 1440 by 440 picture in a 720 by 440 frame gets min(1, 0.5, 1) = 0.5 and is drawn at 720 by
    // 220; the 1 keeps small pictures at their own size.
    const float scale = std::min({1.0f, frame.width / w, frame.height / h});
    sprite->setTexture(path, picture);
    sprite->setContentSize(eng::Size(w * scale, h * scale));
    return true;
}

}  // namespace game
