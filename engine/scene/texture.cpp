#include "engine/scene/texture.hpp"

#include <SDL.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <exception>
#include <filesystem>
#include <iterator>

#include "engine/base/diagnostics.hpp"
#include "engine/files/file_utils.hpp"
#include "engine/scene/picture_file.hpp"
#include "engine/scene/picture_shrink.hpp"

namespace eng {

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

Texture::Texture(std::string path, int width, int height, PendingDecode pixels)
    : path_(std::move(path)), width_(width), height_(height), pending_(std::move(pixels)) {}

bool Texture::collect() const {
    if (!pending_.valid()) return surface_ != nullptr;
    DecodedPicture decoded;
    try {
        decoded = pending_.take();
    } catch (const std::exception& e) {  // out of memory, or the decoders stopped at exit
        decoded.why = e.what();
    }
    if (decoded.surface && decoded.surface->w == width_ && decoded.surface->h == height_) {
        surface_ = decoded.surface.release();
        opaque_ = decoded.opaque;
        return true;
    }
    Diagnostics::error("cannot decode picture \"" + path_ +
                       "\": " + (decoded.why.empty() ? "decodes to another size" : decoded.why));
    return false;
}

void Texture::lendPixels(SDL_Surface* view) const {
    if (surface_) SDL_FreeSurface(surface_);  // a view frees only itself
    surface_ = view;
    lent_ = true;
}

void Texture::keepPixels() const {
    if (!lent_) return;
    SDL_Surface* own = SDL_ConvertSurfaceFormat(surface_, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(surface_);
    surface_ = own;
    lent_ = false;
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
#ifdef __GLIBC__
    // Pictures are big blocks that live for a scene. Once one is freed, glibc would otherwise
    // raise its threshold and carve the next ones out of the heap, where a scene's freed pixels
    // stay resident: the process grew from scene to scene by what earlier scenes had shown.
    // Mapping every picture costs page faults on each new one; from 1 MB up (the backgrounds and
    // big panels) the autoplay's peak stays the same from pass to pass, and below it is faster.
    static const bool mapped = mallopt(M_MMAP_THRESHOLD, 1024 * 1024) == 1;
    (void)mapped;
    // Pictures are decoded on the worker threads and let go on the main one, and glibc gives each
    // thread that meets another in the allocator a heap of its own, which keeps what it gets back:
    // one heap for the process lets the next scene reuse what the last one freed. The play-through
    // twice peaked at 81.0 / 81.2 / 83.8 MB with a heap a thread, 75.4 / 76.3 / 77.0 with one
    // (80.8 / 81.6 / 82.7 with two); the decoders hold no lock while they decode.
    static const bool oneHeap = mallopt(M_ARENA_MAX, 1) == 1;
    (void)oneHeap;
#endif
    static TextureCache* cache = new TextureCache;  // never destroyed: see services.hpp
    return *cache;
}

namespace {

// What changes when a file is written again: a downloaded picture replaced by a newer one must
// not be taken for the one still shown.
std::string fileStamp(const std::string& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    const auto changed = std::filesystem::last_write_time(path, ec);
    if (ec) return "";
    return std::to_string(size) + "@" + std::to_string(changed.time_since_epoch().count());
}

}  // namespace

std::string TextureCache::findFile(const std::string& name) {
    if (failed_.count(name)) return "";
    std::string full = FileUtils::instance().fullPathForFilename(name);
    if (full.empty()) {
        failed_[name] = true;
        Diagnostics::error("missing picture \"" + name + "\"");
    }
    return full;
}

bool TextureCache::readHeader(const std::string& name, const std::string& full,
                              PictureHeader& header) {
    std::string why;
    if (readDecodableHeader(full, header, why)) return true;
    failed_[name] = true;
    Diagnostics::error("cannot decode picture \"" + name + "\": " + why);
    return false;
}

TexturePtr TextureCache::stillShown(const std::map<std::string, Live>& live, const std::string& key,
                                    const std::string& stamp, const std::string& name) {
    auto it = live.find(key);
    if (it == live.end()) return nullptr;
    TexturePtr shown = it->second.texture.lock();
    if (shown && !stamp.empty() && it->second.stamp == stamp && shown->path() == name) return shown;
    return nullptr;
}

TexturePtr TextureCache::get(const std::string& name) {
    auto it = textures_.find(name);
    if (it != textures_.end()) return it->second;
    const std::string full = findFile(name);
    if (full.empty()) return nullptr;
    const std::string stamp = fileStamp(full);
    if (TexturePtr shown = stillShown(live_, full, stamp, name)) {
        textures_[name] = shown;
        // One prefetched is still collected in the frames after this, as a fresh one is.
        if (shown->decoding()) decoding_.push_back(shown);
        return shown;
    }
    PictureHeader header;
    if (!readHeader(name, full, header)) return nullptr;
    auto tex =
        std::make_shared<Texture>(name, header.width, header.height, decodeInBackground(full));
    textures_[name] = tex;
    live_[full] = {tex, stamp};
    decoding_.push_back(tex);
    return tex;
}

TexturePtr TextureCache::getFitted(const std::string& name, float boxWidth, float boxHeight) {
    const std::string full = findFile(name);
    if (full.empty()) return nullptr;
    PictureHeader header;
    if (!readHeader(name, full, header)) return nullptr;
    const PixelSize size = fittedSize(header.width, header.height, boxWidth, boxHeight);
    const std::string key =
        full + "\n" + std::to_string(size.width) + "x" + std::to_string(size.height);
    const std::string stamp = fileStamp(full);
    if (TexturePtr shown = stillShown(fitted_, key, stamp, name)) return shown;
    auto tex = std::make_shared<Texture>(name, size.width, size.height,
                                         decodeInBackground(full, size.width, size.height));
    fitted_[key] = {tex, stamp};
    decoding_.push_back(tex);
    return tex;
}

size_t TextureCache::heldPixelBytes(const std::string& under) const {
    size_t bytes = 0;
    for (const auto* pictures : {&live_, &fitted_}) {
        for (const auto& [full, live] : *pictures) {
            if (full.compare(0, under.size(), under) != 0) continue;
            if (TexturePtr tex = live.texture.lock())
                bytes += size_t(tex->width()) * size_t(tex->height()) * 4;
        }
    }
    return bytes;
}

bool TextureCache::prefetch(const std::string& name) {
    TexturePtr tex;
    if (auto it = textures_.find(name); it != textures_.end()) {
        tex = it->second;
    } else {
        // Quietly: the build that asks for it again reports what is wrong with it.
        const std::string full =
            failed_.count(name) ? std::string() : FileUtils::instance().fullPathForFilename(name);
        PictureHeader header;
        std::string why;
        if (full.empty() || !readDecodableHeader(full, header, why)) return false;
        const std::string stamp = fileStamp(full);
        tex = stillShown(live_, full, stamp, name);
        if (!tex) {
            tex = std::make_shared<Texture>(name, header.width, header.height,
                                            decodeInBackground(full));
            live_[full] = {tex, stamp};
        }
        // Not among those the next frames collect: the running scene's frames do not wait for
        // what the next one shows.
        textures_[name] = tex;
    }
    if (prefetched_.empty()) prefetchFrames_ = 0;
    prefetched_.push_back(std::move(tex));
    return true;
}

void TextureCache::letPrefetchedGo() {
    prefetched_.clear();
    prefetchFrames_ = 0;
}

void TextureCache::collectDecoded() {
    if (!prefetched_.empty() && ++prefetchFrames_ >= kPrefetchHoldFrames) letPrefetchedGo();
    // Taken out first: reporting an error may run code that asks for pictures.
    std::vector<std::weak_ptr<Texture>> due;
    due.swap(older_);
    older_.swap(decoding_);
    for (const auto& weak : due) {
        if (TexturePtr tex = weak.lock()) tex->collect();
    }
}

void TextureCache::collectAllDecoded() {
    collectDecoded();
    collectDecoded();
}

void TextureCache::removeAllTextures() {
    textures_.clear();
    failed_.clear();
    for (auto* pictures : {&live_, &fitted_}) {
        for (auto it = pictures->begin(); it != pictures->end();)
            it = it->second.texture.expired() ? pictures->erase(it) : std::next(it);
    }
}

}  // namespace eng
