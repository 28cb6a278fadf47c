/*
 * Turns a picture, or the part of it to show, into one quad for the draw list. Every setTexture
 * form ends in the one taking only a pointer, which sizes the node. At draw time visiblePart is
 * scaled from node units to picture pixels.
 */
#include "engine/scene/sprite.hpp"

#include "engine/scene/draw_list.hpp"

namespace eng {

std::shared_ptr<Sprite> Sprite::create(const std::string& file) {
    return make<Sprite>(file);
}
std::shared_ptr<Sprite> Sprite::create() {
    return make<Sprite>();
}

bool Sprite::init() {
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

bool Sprite::init(const std::string& file) {
    init();
    setTexture(file);
    return true;
}

void Sprite::setTexture(const std::string& file) {
    file_ = file;
    setTexture(TextureCache::instance().get(file));
}

void Sprite::setTexture(const std::string& file, TexturePtr texture) {
    file_ = file;
    setTexture(std::move(texture));
}

void Sprite::setTexture(TexturePtr texture) {
    texture_ = std::move(texture);
    // A null texture leaves the old content size in place, and draw then adds nothing.
    if (texture_) setContentSize(Size(float(texture_->width()), float(texture_->height())));
}

Rect Sprite::visiblePart() const {
    return Rect(0, 0, contentSize_.width, contentSize_.height);
}

void Sprite::draw(DrawList& list, const AffineTransform& toWorld, uint8_t opacity, Color3B color) {
    // The size checks also keep the divisions below from dividing by zero.
    if (!texture_ || contentSize_.width <= 0 || contentSize_.height <= 0) return;
    Rect part = visiblePart();
    if (part.size.width <= 0 || part.size.height <= 0) return;
    // Local space has y up; picture rows run top-down.
    float sx = texture_->width() / contentSize_.width;
    float sy = texture_->height() / contentSize_.height;
    // With sprite and picture both 100 high, a part from y 0 to 25 starts at picture row 100 - 25
    // = 75.
    Rect src(part.minX() * sx, (contentSize_.height - part.maxY()) * sy, part.size.width * sx,
             part.size.height * sy);
    DrawQuad q;
    q.texture = texture_;
    q.source = src;
    q.local = part;
    q.toWorld = toWorld;
    q.color = {color.r, color.g, color.b, opacity};
    q.globalZ = getGlobalZOrder();
    q.node = this;
    q.additive = additive_;
    list.add(std::move(q));
}

}  // namespace eng
