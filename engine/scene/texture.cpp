#include "engine/scene/texture.hpp"

#include <SDL.h>

#include "engine/base/diagnostics.hpp"
#include "engine/files/file_utils.hpp"
#include "engine/scene/picture_file.hpp"

namespace eng {

namespace {

bool everyAlphaFull(const SDL_Surface* s) {
    const auto* base = static_cast<const uint8_t*>(s->pixels);
    for (int y = 0; y < s->h; ++y) {
        const uint8_t* row = base + y * s->pitch;
        uint8_t all = 255;
        for (int x = 0; x < s->w; ++x) all &= row[4 * x + 3];  // RGBA32: alpha is the 4th byte
        if (all != 255) return false;
    }
    return true;
}

}  // namespace

Texture::Texture(SDL_Surface* surface, std::string path) : path_(std::move(path)) {
    if (surface && surface->format->format != SDL_PIXELFORMAT_RGBA32) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(surface);
        surface = converted;
    }
    surface_ = surface;
    if (surface_) {
        width_ = surface_->w;
        height_ = surface_->h;
        opaque_ = everyAlphaFull(surface_);
    }
}

Texture::~Texture() {
    rendererData.reset();
    if (surface_) SDL_FreeSurface(surface_);
}

std::shared_ptr<Texture> Texture::white() {
    static std::shared_ptr<Texture> tex = [] {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
        if (s) SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 255));
        return std::make_shared<Texture>(s, "<white>");
    }();
    return tex;
}

TextureCache& TextureCache::instance() {
    static TextureCache cache;
    return cache;
}

TexturePtr TextureCache::get(const std::string& name) {
    auto it = textures_.find(name);
    if (it != textures_.end()) return it->second;
    if (failed_.count(name)) return nullptr;
    std::string full = FileUtils::instance().fullPathForFilename(name);
    if (full.empty()) {
        failed_[name] = true;
        Diagnostics::error("missing picture \"" + name + "\"");
        return nullptr;
    }
    std::string why;
    SDL_Surface* surface = decodePicture(full, why);
    if (!surface) {
        failed_[name] = true;
        Diagnostics::error("cannot decode picture \"" + name + "\": " + why);
        return nullptr;
    }
    auto tex = std::make_shared<Texture>(surface, name);
    if (!tex->surface()) {
        failed_[name] = true;
        Diagnostics::error("cannot convert picture \"" + name + "\"");
        return nullptr;
    }
    textures_[name] = tex;
    return tex;
}

void TextureCache::removeAllTextures() {
    textures_.clear();
    failed_.clear();
}

}  // namespace eng
