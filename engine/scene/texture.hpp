#pragma once

#include <map>
#include <memory>
#include <string>

struct SDL_Surface;

namespace eng {

// A decoded picture in memory (32-bit RGBA). Nodes hold their pictures by shared pointer, so
// emptying the cache never takes a picture away from a node that shows it.
class Texture {
public:
    // Takes ownership of the surface (converted to RGBA32 if needed).
    Texture(SDL_Surface* surface, std::string path);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    const std::string& path() const { return path_; }
    SDL_Surface* surface() const { return surface_; }
    // Every pixel fully opaque: such a picture, drawn at full opacity, may overwrite what lies
    // beneath instead of blending with it, for the same pixels at a fraction of the cost.
    bool opaque() const { return opaque_; }

    // A slot the renderer uses to keep its own copy of the pixels (e.g. an SDL_Texture).
    mutable std::shared_ptr<void> rendererData;

    // A solid white square, for plain coloured drawing.
    static std::shared_ptr<Texture> white();

private:
    SDL_Surface* surface_ = nullptr;
    std::string path_;
    int width_ = 0;
    int height_ = 0;
    bool opaque_ = false;
};

using TexturePtr = std::shared_ptr<Texture>;

class TextureCache {
public:
    static TextureCache& instance();

    // Loads through the search paths. A missing or undecodable picture, or one larger than
    // kMaxPictureSide (picture_file.hpp), is an engine error and yields null; the same bad name
    // is reported once per cache generation.
    TexturePtr get(const std::string& name);
    void removeAllTextures();
    size_t size() const { return textures_.size(); }

private:
    std::map<std::string, TexturePtr> textures_;
    std::map<std::string, bool> failed_;
};

}  // namespace eng
