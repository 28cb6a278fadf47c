#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/picture_decoder.hpp"

struct SDL_Surface;

namespace eng {

struct PictureHeader;

// A decoded picture in memory (32-bit RGBA). Nodes hold their pictures by shared pointer, so
// emptying the cache never takes a picture away from a node that shows it.
class Texture {
public:
    // Takes ownership of the surface (converted to RGBA32 if needed).
    Texture(SDL_Surface* surface, std::string path);
    // A picture still decoding: its size is the one its file's header announces, its pixels
    // arrive when first asked for. A picture that then fails to decode is an engine error and
    // shows nothing.
    Texture(std::string path, int width, int height, PendingDecode pixels);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    const std::string& path() const { return path_; }
    // Null for a picture that did not decode. Waits for a picture still decoding.
    SDL_Surface* surface() const {
        if (pending_.valid()) collect();
        return surface_;
    }
    // Every pixel fully opaque: such a picture, drawn at full opacity, may overwrite what lies
    // beneath instead of blending with it, for the same pixels at a fraction of the cost.
    bool opaque() const {
        if (pending_.valid()) collect();
        return opaque_;
    }
    // Waits for the pixels if they are still decoding; false when there are none.
    bool collect() const;
    // Whether the pixels have yet to be collected (collect()).
    bool decoding() const { return pending_.valid(); }

    // A slot the renderer uses to keep its own copy of the pixels (e.g. an SDL_Texture).
    mutable std::shared_ptr<void> rendererData;
    // For a renderer that keeps the pixels in memory the picture can read (SDL's software
    // renderer): the picture frees its own and reads the renderer's through the view (in the
    // renderer's pixel layout), so each picture is held once. The renderer hands them back, as
    // RGBA32 again, with keepPixels() before it lets go.
    void lendPixels(SDL_Surface* view) const;
    void keepPixels() const;

    // A solid white square, for plain coloured drawing.
    static std::shared_ptr<Texture> white();

private:
    mutable SDL_Surface* surface_ = nullptr;
    std::string path_;
    int width_ = 0;
    int height_ = 0;
    mutable bool opaque_ = false;
    mutable bool lent_ = false;  // surface_ is a view of a renderer's memory
    mutable PendingDecode pending_;
};

using TexturePtr = std::shared_ptr<Texture>;

class TextureCache {
public:
    static TextureCache& instance();

    // Loads through the search paths. A missing or undecodable picture, or one larger than
    // kMaxPictureSide (picture_file.hpp), is an engine error and yields null; the same bad name
    // is reported once per cache generation.
    TexturePtr get(const std::string& name);
    // The picture shrunk to fit a box of boxWidth by boxHeight pixels (fittedSize), for a
    // picture from outside shown in a frame far smaller than its file may be: it holds only the
    // pixels it is shown with (see decodeInBackground). Not kept by the cache: it lives as long
    // as what shows it, and is handed out again while it does. Errors as get().
    TexturePtr getFitted(const std::string& name, float boxWidth, float boxHeight);
    // The bytes of pixels held by the pictures the cache handed out that still live (in the
    // cache or on a node), of those whose file's full path begins with under.
    size_t heldPixelBytes(const std::string& under = "") const;
    // Empties the cache. The pictures nodes still show stay alive with them, and one asked for
    // again while it lives, its file unchanged, is handed out again rather than decoded again:
    // consecutive scenes share their buttons and covers without paying for them twice.
    void removeAllTextures();
    size_t size() const { return textures_.size(); }
    // Waits for the pictures asked for before the previous call to finish decoding, reporting
    // those that fail. The director calls it at the start of each frame: a damaged picture is
    // reported by the second frame after the one that asked for it, however quickly or slowly
    // the decoders run (or as soon as a frame draws it). A new scene's first frame so waits only
    // for what it shows, and what lies beneath its loading screen goes on decoding meanwhile.
    void collectDecoded();
    // Waits for every picture asked for so far.
    void collectAllDecoded();

    // Starts decoding a picture a scene about to be built will ask for, while the running one
    // goes on; the build then gets it as get() would have made it. Like every picture it counts
    // in size() and heldPixelBytes(). It is held until the director has entered the next scene
    // (letPrefetchedGo()), which holds what it shows, or for kPrefetchHoldFrames frames when no
    // scene comes. A picture that is missing or cannot be decoded is left to the build to
    // report, and false is answered.
    bool prefetch(const std::string& name);
    static constexpr int kPrefetchHoldFrames = 600;  // 20 s of the game's frames
    // Lets go of every prefetched picture: what a scene took stays with its nodes.
    void letPrefetchedGo();
    size_t prefetchedCount() const { return prefetched_.size(); }
    // The pictures held for now, without holding them.
    std::vector<std::weak_ptr<Texture>> prefetched() const {
        return {prefetched_.begin(), prefetched_.end()};
    }

private:
    // The file a picture's name finds, or "" (a missing one is an error, once, and stays failed).
    std::string findFile(const std::string& name);
    // The picture's header, when it is one the decoders read (else an error, and it stays failed).
    bool readHeader(const std::string& name, const std::string& full, PictureHeader& header);

    struct Live {
        std::weak_ptr<Texture> texture;
        std::string stamp;  // the file's size and time of change when it was decoded
    };
    // The picture live under key when it is still shown under name and its file is as it was
    // when it was decoded (stamp), else null.
    static TexturePtr stillShown(const std::map<std::string, Live>& live, const std::string& key,
                                 const std::string& stamp, const std::string& name);

    std::map<std::string, TexturePtr> textures_;
    std::map<std::string, bool> failed_;
    std::map<std::string, Live> live_;
    std::map<std::string, Live> fitted_;            // by full path and size
    std::vector<std::weak_ptr<Texture>> decoding_;  // asked for since the last collectDecoded
    std::vector<std::weak_ptr<Texture>> older_;     // asked for before it
    std::vector<TexturePtr> prefetched_;
    int prefetchFrames_ = 0;  // frames since the first of them
};

}  // namespace eng
