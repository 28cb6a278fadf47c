#pragma once

#include <string>

#include "engine/scene/node.hpp"
#include "engine/scene/texture.hpp"

namespace eng {

// A picture. Centre anchor; its content size is the picture's size. A missing picture leaves
// an empty sprite that draws nothing (the error is already recorded by the texture cache).
class Sprite : public Node {
public:
    static std::shared_ptr<Sprite> create(const std::string& file);
    static std::shared_ptr<Sprite> create();
    bool init() override;
    bool init(const std::string& file);
    std::string className() const override { return "Sprite"; }

    void setTexture(const std::string& file);
    void setTexture(TexturePtr texture);
    // A picture of the file made otherwise than get() makes it (TextureCache::getFitted).
    void setTexture(const std::string& file, TexturePtr texture);
    const TexturePtr& getTexture() const { return texture_; }
    const std::string& getFile() const { return file_; }
    void setAdditiveBlend(bool additive) { additive_ = additive; }

    void draw(DrawList& list, const AffineTransform& toWorld, uint8_t opacity,
              Color3B color) override;

protected:
    // Part of the picture to show (progress bars clip it); the default is all of it.
    virtual Rect visiblePart() const;

private:
    TexturePtr texture_;
    std::string file_;
    bool additive_ = false;
};

}  // namespace eng
