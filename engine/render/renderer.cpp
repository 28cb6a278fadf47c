#include "engine/render/renderer.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <list>
#include <string>
#include <utility>

#include "engine/base/log.hpp"
#include "engine/director/director.hpp"
#include "engine/render/frame_damage.hpp"
#include "engine/render/quad_placement.hpp"
#include "engine/render/screen_capture.hpp"
#include "engine/render/straight_blit.hpp"
#include "engine/render/stretch_blit.hpp"
#include "engine/render/turned_blit.hpp"
#include "engine/render/window_renderer_choice.hpp"
#include "engine/scene/draw_list.hpp"
#include "engine/scene/texture.hpp"

// How frames are drawn, and why.
//
// SDL's software renderer blits unscaled per-pixel-alpha pictures with an optimised loop, but a
// scaled blended copy goes through its generic per-pixel path and costs several times as much
// per pixel (and a copy partly off-screen is first stretched into a temporary of its full size).
// Most of what this game shows is drawn at a scale other than 1 (zoomed layers, pulsing buttons,
// particles), so on the software renderer an axis-aligned quad that needs scaling or flipping is
// drawn from a pre-scaled copy: the source stretched once (bilinear) to the integer pixel size it
// covers, flipped if asked, kept per texture and then blitted unscaled. The copy's size comes
// from the scale alone, so a steady picture finds its copy every frame wherever it stands; a
// texture keeps every copy the current frame uses, older ones within a bound, and none unused for
// two seconds. A scale animation costs one stretch per new size, about what one plain scaled copy
// costs, so nothing is lost when the cache misses; a pulse or a breath comes back to its sizes
// and finds them kept. Turned quads are drawn straight into the target (turned_blit.hpp), and so
// are upright ones at their own size, a picture or its copy, tinted, faded or added or not
// (straight_blit.hpp: SDL's pixels, without SDL's per-pixel branches and uncached row copies).
// Nothing beneath an opaque picture that covers the whole frame is drawn, and a frame redraws
// only where it differs from the one before (frame_damage.hpp). Opaque pictures (known at decode)
// at full opacity are copied, not blended, and an opaque one covering the whole frame saves the
// clear. On the software renderer a picture's pixels live only in the renderer's texture (the
// picture reads them through a view), in the layout of the surface drawn on. With a hardware
// renderer everything goes straight to SDL_RenderCopyEx, where scaling is free.

namespace eng {

void SurfaceDeleter::operator()(SDL_Surface* s) const {
    SDL_FreeSurface(s);
}

Color4B pixelAt(const SDL_Surface* surface, int x, int y) {
    if (!surface || x < 0 || y < 0 || x >= surface->w || y >= surface->h) return {0, 0, 0, 0};
    const auto* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
    Uint32 value = 0;
    std::memcpy(&value, row + x * surface->format->BytesPerPixel,
                std::min<size_t>(4, surface->format->BytesPerPixel));
    Color4B c;
    SDL_GetRGBA(value, surface->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

namespace {

Renderer* g_current = nullptr;

// Bounds of one texture's pre-scaled copies: enough for a particle system's spread of sizes and
// for the dozen sizes a small picture pulses or breathes through (some twelve times its own
// pixels), small enough that a zoom animation over a big picture cannot hold much memory.
constexpr size_t kMaxScaledPerTexture = 48;
constexpr long kMinScaledPixelBudget = 128 * 128 * 4;
constexpr long kSmallPicture = 300 * 300;
// A copy no frame has used for this many frames (two seconds at 30 fps) goes: a picture at rest
// keeps its copy, a picture hidden or a finished zoom gives the memory back.
constexpr uint64_t kUnusedCopyLists = 60;

// An upload in the surface's own format (RGBA32 pictures, or the renderer's format for copies).
SDL_Texture* upload(SDL_Renderer* renderer, SDL_Surface* surface) {
    SDL_Texture* tex = SDL_CreateTexture(renderer, surface->format->format,
                                         SDL_TEXTUREACCESS_STATIC, surface->w, surface->h);
    if (tex && SDL_UpdateTexture(tex, nullptr, surface->pixels, surface->pitch) != 0) {
        SDL_DestroyTexture(tex);
        tex = nullptr;
    }
    if (!tex) tex = SDL_CreateTextureFromSurface(renderer, surface);
    if (tex) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    return tex;
}

// An upload, converted to the given format, whose pixels stay readable where SDL's software
// renderer keeps them: its streaming textures are plain surfaces, and locking one gives their
// own memory, not a staging copy. The view (null when that cannot be had) reads them for as
// long as the texture lives.
SDL_Texture* uploadReadable(SDL_Renderer* renderer, SDL_Surface* surface, Uint32 format,
                            SDL_Surface*& view) {
    view = nullptr;
    SDL_Texture* tex =
        SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, surface->w, surface->h);
    void* pixels = nullptr;
    int pitch = 0;
    if (!tex || SDL_LockTexture(tex, nullptr, &pixels, &pitch) != 0 ||
        SDL_ConvertPixels(surface->w, surface->h, surface->format->format, surface->pixels,
                          surface->pitch, format, pixels, pitch) != 0) {
        if (tex) SDL_DestroyTexture(tex);
        return upload(renderer, surface);
    }
    SDL_UnlockTexture(tex);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    view = SDL_CreateRGBSurfaceWithFormatFrom(pixels, surface->w, surface->h, 32, pitch, format);
    return tex;
}

// A view of a streaming texture's own pixels on SDL's software renderer (see uploadReadable),
// owned by the caller and valid while the texture lives; null when it cannot be had.
SDL_Surface* viewOf(SDL_Texture* tex) {
    Uint32 format = 0;
    int w = 0, h = 0, pitch = 0;
    void* pixels = nullptr;
    if (SDL_QueryTexture(tex, &format, nullptr, &w, &h) != 0 ||
        SDL_LockTexture(tex, nullptr, &pixels, &pitch) != 0) {
        return nullptr;
    }
    SDL_UnlockTexture(tex);
    return SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, pitch, format);
}

// Pictures are blitted fastest in the layout of the surface they are blitted onto: a window
// framebuffer of 0RGB blends ARGB pictures without converting each pixel, and takes opaque
// pictures in its own layout with a plain copy of each row.
Uint32 pictureFormatFor(Uint32 output, bool opaque) {
    switch (output) {
        case SDL_PIXELFORMAT_RGB888:
            return opaque ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888;
        case SDL_PIXELFORMAT_ARGB8888:
            return SDL_PIXELFORMAT_ARGB8888;
        default:
            return SDL_PIXELFORMAT_RGBA32;
    }
}

// The screen has no alpha, but what a frame is drawn on may: a blend there leaves the alpha
// just short of solid wherever a soft edge was drawn over an opaque pixel (SDL's arithmetic,
// which the straight blits keep to). A picture of the frame is what the screen shows, so it is
// solid everywhere; its colours are untouched. Bytes in R, G, B, A order.
void makeOpaque(uint8_t* row, int width, int height, int pitch) {
    for (int y = 0; y < height; ++y, row += pitch)
        for (int x = 0; x < width; ++x) row[4 * x + 3] = 255;
}

void flipSurface(SDL_Surface* s, bool flipX, bool flipY) {
    auto* base = static_cast<uint8_t*>(s->pixels);
    if (flipX) {
        for (int y = 0; y < s->h; ++y) {
            auto* row = reinterpret_cast<Uint32*>(base + y * s->pitch);
            std::reverse(row, row + s->w);
        }
    }
    if (flipY) {
        for (int y = 0; y < s->h / 2; ++y) {
            std::swap_ranges(base + y * s->pitch, base + y * s->pitch + s->w * 4,
                             base + (s->h - 1 - y) * s->pitch);
        }
    }
}

// overwrite: the quad covers what lies beneath completely (an opaque picture at full opacity,
// drawn upright), so it is copied rather than blended: the same pixels, several times faster.
void applyLook(SDL_Texture* tex, const DrawQuad& q, bool overwrite) {
    SDL_SetTextureColorMod(tex, q.color.r, q.color.g, q.color.b);
    SDL_SetTextureAlphaMod(tex, q.color.a);
    SDL_SetTextureBlendMode(tex, q.additive  ? SDL_BLENDMODE_ADD
                                 : overwrite ? SDL_BLENDMODE_NONE
                                             : SDL_BLENDMODE_BLEND);
}

}  // namespace

// The renderer's copies of one texture. Lives in Texture::rendererData, so the copies go when
// the picture goes; once the renderer itself is gone SDL has freed them already.
struct Renderer::Slot {
    struct Scaled {
        SDL_Rect src;
        int w, h;
        bool flipX, flipY;
        SDL_Texture* tex;
        uint64_t lastFrame;  // the frame that used it last
        SDL_Surface* view;   // its pixels, on the software renderer; owned
    };
    std::weak_ptr<long> owner;
    SDL_Texture* base = nullptr;
    const Texture* lender = nullptr;  // the picture now reading its pixels from base
    std::list<Scaled> scaled;         // most recently used first
    long scaledPixels = 0;
    long budget = kMinScaledPixelBudget;
    // A picture whose size changes frame after frame (a sway, a pulse, particles growing) would
    // make a copy each frame only to drop it: it is stretched into one reused picture instead.
    // Which part of the picture missed last, in which list and at which size, part by part.
    struct Miss {
        SDL_Rect src;
        uint64_t list;
        int w, h;
        bool changing;  // what was found for it in that list
    };
    std::vector<Miss> misses;
    // The part and size it was drawn at last, copy or not, and in which list.
    SDL_Rect lastSrc{};
    int lastW = 0, lastH = 0;
    uint64_t lastList = 0;
    bool movedOn = false;  // drawn at another size in the list before
    SDL_Texture* scratch = nullptr;
    SDL_Surface* scratchView = nullptr;  // owned, as the copies' views
    int scratchW = 0, scratchH = 0;
    uint64_t scratchList = 0;  // the list that used it last
    // What the reused picture holds: a part of a picture at one size, flipped or not.
    struct Stretch {
        const SDL_Surface* source = nullptr;
        SDL_Rect src{};
        int w = 0, h = 0;
        bool flipX = false, flipY = false;
        bool operator==(const Stretch& o) const {
            return source == o.source && SDL_RectEquals(&src, &o.src) && w == o.w && h == o.h &&
                   flipX == o.flipX && flipY == o.flipY;
        }
    };
    // Drawn again in the list that stretched it (the same picture twice at one size, or one
    // quad in two regions of a frame), it is not stretched again.
    Stretch held;
    // The sizes stretched into the reused picture lately, the oldest overwritten first: a size
    // that comes back (a sway, a looped breath) is worth a copy when the budget has room to spare.
    std::vector<Stretch> passed;
    std::vector<uint64_t> passedIn;  // the list each was drawn in: a second quad at one size in
                                     // one list is no size coming back
    size_t nextPassed = 0;
    bool hasPassed(const Stretch& s, uint64_t list) const {
        for (size_t i = 0; i < passed.size(); ++i)
            if (passed[i] == s && passedIn[i] != list) return true;
        return false;
    }
    void pass(const Stretch& s, uint64_t list) {
        constexpr size_t kPassed = 64;
        if (passed.size() < kPassed) {
            passed.push_back(s);
            passedIn.push_back(list);
        } else {
            passed[nextPassed] = s;
            passedIn[nextPassed] = list;
            nextPassed = (nextPassed + 1) % kPassed;
        }
    }

    ~Slot() {
        // The views are the slot's own memory (their pixels are SDL's), whoever is gone.
        for (auto& s : scaled) SDL_FreeSurface(s.view);
        SDL_FreeSurface(scratchView);
        const std::shared_ptr<long> total = owner.lock();
        if (!total) return;
        *total -= scaledPixels + long(scratchW) * scratchH;
        for (auto& s : scaled) SDL_DestroyTexture(s.tex);
        if (scratch) SDL_DestroyTexture(scratch);
        if (base) SDL_DestroyTexture(base);
    }
};

std::unique_ptr<Renderer> Renderer::createHeadless(DrawShortcuts shortcuts) {
    Size design = Director::instance().getVisibleSize();
    return createHeadless(int(std::lround(design.width)), int(std::lround(design.height)),
                          shortcuts);
}

std::unique_ptr<Renderer> Renderer::createHeadless(int width, int height, DrawShortcuts shortcuts) {
    std::unique_ptr<Renderer> r(new Renderer());
    r->shortcuts_ = shortcuts;
    r->target_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!r->target_) return nullptr;
    r->renderer_ = SDL_CreateSoftwareRenderer(r->target_);
    if (!r->init()) return nullptr;
    return r;
}

std::unique_ptr<Renderer> Renderer::createForWindow(SDL_Window* window) {
    if (!window) return nullptr;
    std::unique_ptr<Renderer> r(new Renderer());
    if (SDL_Renderer* existing = SDL_GetRenderer(window)) {
        r->renderer_ = existing;
        r->ownsRenderer_ = false;
        r->choice_ = "the window's own";
    } else {
        r->renderer_ = chooseWindowRenderer(window, r->choice_);
    }
    if (!r->init()) return nullptr;
    if (r->software_) {
        r->outputFormat_ = SDL_GetWindowPixelFormat(window);
        r->window_ = window;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(r->renderer_, &info);
    Log::printf(LogPriority::Info, "engine", "renderer: %s (%s), pictures in %s",
                info.name ? info.name : "?", r->choice_.c_str(),
                SDL_GetPixelFormatName(pictureFormatFor(r->outputFormat_, false)));
    return r;
}

bool Renderer::init() {
    if (!renderer_) return false;
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    }
    outputFormat_ = SDL_PIXELFORMAT_RGBA32;
    alive_ = std::make_shared<long>(0);
    g_current = this;
    return true;
}

Renderer::~Renderer() {
    if (g_current == this) g_current = nullptr;
    // Pictures reading their pixels from this renderer's memory get their own copy back.
    for (const auto& weak : slots_) {
        if (const std::shared_ptr<Slot> slot = weak.lock(); slot && slot->lender)
            slot->lender->keepPixels();
    }
    alive_.reset();  // slots still held by textures now leave SDL alone
    if (renderer_ && ownsRenderer_) SDL_DestroyRenderer(renderer_);
    if (target_) SDL_FreeSurface(target_);
}

Renderer* Renderer::current() {
    return g_current;
}

int Renderer::outputWidth() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
}

int Renderer::outputHeight() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
}

void Renderer::drawFrame() {
    Director::instance().collectFrame(frame_);
    drawList(frame_);
    frame_.clear();  // the textures are not held past the frame
    ++frames_;
    ScreenCapture::frameDrawn(*this);
}

void Renderer::drawList(const DrawList& list) {
    stats_ = Stats{};
    ++listsDrawn_;
    Size design = Director::instance().getVisibleSize();
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    outW_ = w, outH_ = h;
    const Vec2 scale{float(w) / design.width, float(h) / design.height};
    // The window's surface stays the same through a list: no events are handled meanwhile.
    drawn_ = software_ ? drawnSurface() : nullptr;
    placed_.clear();
    for (const DrawQuad& q : list.quads())
        placed_.push_back(placeQuad(q, scale, design.height, w, h));
    // Nothing beneath a picture that hides the whole frame can show: a scene under its loading
    // screen neither draws nor waits for its pictures.
    const size_t first = firstShownQuad(list, w, h);
    stats_.hidden = int(first);
    wholeFrame_ = true;
    if (shortcuts_.damageTracking && software_) {
        wholeFrame_ = !damage_.compare(list, placed_, first, w, h, redraw_);
    }
    if (wholeFrame_) {
        redraw_.assign(1, {0, 0, w, h});
    }
    stats_.regions = int(redraw_.size());
    for (const FrameDamage::Pixels& r : redraw_) {
        stats_.redrawnPixels += long(r.w) * r.h;
        const SDL_Rect clip{r.x, r.y, r.w, r.h};
        if (!wholeFrame_) SDL_RenderSetClipRect(renderer_, &clip);
        drawRegion(list, first, r);
    }
    if (!wholeFrame_) SDL_RenderSetClipRect(renderer_, nullptr);
    const TurnedCopies::Counts turned = turned_.takeCounts();
    stats_.turnedCopied = turned.drawn;
    stats_.turnedCopiesMade = turned.made;
    turned_.nextFrame();
    drawn_ = nullptr;  // a window's surface may be replaced before the next list
    stats_.quads = int(list.quads().size());
    if (listsDrawn_ % kUnusedCopyLists == 0) dropUnusedCopies();
}

void Renderer::drawRegion(const DrawList& list, size_t first, const QuadPlacement::Pixels& region) {
    clearPending_ = true;
    region_ = region;
    for (size_t i = first; i < placed_.size(); ++i) {
        const QuadPlacement::Pixels& b = placed_[i].bounds;
        // Two pixels of slack, as the damage has: edges are rounded to whole pixels.
        if (b.x - 2 >= region.x + region.w || region.x >= b.x + b.w + 2 ||
            b.y - 2 >= region.y + region.h || region.y >= b.y + b.h + 2) {
            continue;
        }
        drawQuad(list.quads()[i], placed_[i]);
    }
    if (clearPending_) clearUnlessCovered({0, 0, 0, 0}, false);
}

size_t Renderer::firstShownQuad(const DrawList& list, int outW, int outH) const {
    for (size_t i = placed_.size(); i-- > 0;) {
        const QuadPlacement& p = placed_[i];
        const DrawQuad& q = list.quads()[i];
        if (!p.visible || !p.axisAligned || q.color.a != 255 || q.additive ||
            !p.coversTarget(outW, outH)) {
            continue;
        }
        // Waits for the picture's pixels: it is drawn in any case, being at or above the cover.
        if (!q.texture || (shortcuts_.opaqueCopies && q.texture->opaque())) return i;
    }
    return 0;
}

// Most scenes start with an opaque background over the whole screen: clearing first would
// write every pixel twice.
void Renderer::clearUnlessCovered(const SDL_Rect& first, bool overwrites) {
    clearPending_ = false;
    const SDL_Rect r{region_.x, region_.y, region_.w, region_.h};
    if (overwrites && first.x <= r.x && first.y <= r.y && first.x + first.w >= r.x + r.w &&
        first.y + first.h >= r.y + r.h) {
        ++stats_.clearsSkipped;
        return;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    // A clear ignores the clip rectangle: only the region is filled.
    SDL_RenderFillRect(renderer_, &r);
}

void Renderer::present() {
    if (isHeadless()) return;
    if (wholeFrame_ || !window_) {
        SDL_RenderPresent(renderer_);
        return;
    }
    // The software renderer draws straight into the window's surface: only what changed is
    // sent on to the screen, and nothing at all for a frame that did not change.
    if (redraw_.empty()) return;
    SDL_RenderFlush(renderer_);
    shown_.clear();
    for (const FrameDamage::Pixels& r : redraw_) shown_.push_back({r.x, r.y, r.w, r.h});
    SDL_UpdateWindowSurfaceRects(window_, shown_.data(), int(shown_.size()));
}

void Renderer::redrawAll() {
    damage_.forget();
}

Renderer::Slot* Renderer::slotFor(const DrawQuad& q) {
    const Texture& tex = q.texture ? *q.texture : *Texture::white();
    if (!tex.surface()) return nullptr;
    auto* slot = static_cast<Slot*>(tex.rendererData.get());
    if (slot && slot->owner.lock() == alive_) return slot;
    auto fresh = std::make_shared<Slot>();
    fresh->owner = alive_;
    slots_.push_back(fresh);
    SDL_Surface* view = nullptr;
    fresh->base = software_ ? uploadReadable(renderer_, tex.surface(),
                                             pictureFormatFor(outputFormat_, tex.opaque()), view)
                            : upload(renderer_, tex.surface());
    const long area = long(tex.width()) * tex.height();
    fresh->budget = std::max(kMinScaledPixelBudget, (area <= kSmallPicture ? 12 : 2) * area);
    if (!fresh->base) return nullptr;
    if (view) {
        tex.lendPixels(view);
        fresh->lender = &tex;
    } else {
        tex.keepPixels();  // they may be in the memory of the slot about to be replaced
    }
    slot = fresh.get();
    // Replacing another renderer's slot frees its copies while that renderer is still alive.
    tex.rendererData = std::move(fresh);
    return slot;
}

SDL_Texture* Renderer::scaledCopy(Slot& slot, SDL_Surface* source, const SDL_Rect& src, int w,
                                  int h, bool flipX, bool flipY, SDL_Rect& part, SDL_Surface*& view,
                                  bool& stretchHere) {
    part = {0, 0, w, h};
    stretchHere = false;
    // Whether the picture was drawn at another size in the list before, found or not (a second
    // quad at the same size in one list takes what the first found).
    const bool sameAsLast =
        SDL_RectEquals(&slot.lastSrc, &src) && slot.lastW == w && slot.lastH == h;
    if (slot.lastList != listsDrawn_) {
        slot.movedOn =
            slot.lastList + 1 == listsDrawn_ && SDL_RectEquals(&slot.lastSrc, &src) && !sameAsLast;
    } else if (!sameAsLast) {
        slot.movedOn = false;
    }
    const bool movedOn = slot.movedOn;
    slot.lastList = listsDrawn_;
    slot.lastSrc = src;
    slot.lastW = w, slot.lastH = h;
    for (auto it = slot.scaled.begin(); it != slot.scaled.end(); ++it) {
        if (it->w == w && it->h == h && it->flipX == flipX && it->flipY == flipY &&
            SDL_RectEquals(&it->src, &src)) {
            slot.scaled.splice(slot.scaled.begin(), slot.scaled, it);
            it->lastFrame = listsDrawn_;
            ++stats_.scaledHits;
            view = it->view;
            return it->tex;
        }
    }
    const Slot::Stretch wanted{source, src, w, h, flipX, flipY};
    for (Slot* reused : {&slot, overflow_.get()}) {
        if (reused && reused->scratch && reused->scratchList == listsDrawn_ &&
            reused->held == wanted) {
            ++stats_.scaledHits;
            view = reused->scratchView;
            return reused->scratch;
        }
    }
    ++stats_.scaledMisses;
    // Past what the picture's copies may hold, a size it was drawn at lately and comes back to (a
    // sway, a looped breath) is kept on room the budget has to spare, taking none from other
    // copies, so that it is found on the next swing. With no room to spare it is drawn stretched
    // as it is, as is a size that keeps changing otherwise (a zoom): a copy made there would
    // only push out another size of the same swing, to be made again on the way back.
    const long pixels = long(w) * h;
    const bool changing = sizeIsChanging(slot, src, w, h) || movedOn;
    const bool cameBack = slot.hasPassed(wanted, listsDrawn_);
    slot.pass(wanted, listsDrawn_);
    bool spare = false;
    if (slot.scaledPixels + pixels > slot.budget) {
        spare = cameBack && slot.scaled.size() < kMaxScaledPerTexture &&
                (countedCopyPixels() + pixels) * 4 <= scaledCopyBudget();
        if (!spare && (changing || cameBack)) {
            stretchHere = true;
            return nullptr;
        }
    }
    if (!makeRoomFor(4L * w * h)) {
        stretchHere = true;
        return nullptr;
    }
    // Stretched straight into the copy's own pixels: no picture made only to be copied over.
    SDL_Texture* tex =
        SDL_CreateTexture(renderer_, source->format->format, SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!tex) return nullptr;
    if (!stretchInto(tex, source, src, w, h, flipX, flipY)) {
        SDL_DestroyTexture(tex);
        return nullptr;
    }
    view = software_ ? viewOf(tex) : nullptr;
    slot.scaled.push_front({src, w, h, flipX, flipY, tex, listsDrawn_, view});
    slot.scaledPixels += long(w) * h;
    *alive_ += long(w) * h;
    // The bounds give way to what the frame being drawn uses: a scene showing one picture at
    // many steady sizes keeps every one of them, and only copies older than this frame go.
    while (slot.scaled.back().lastFrame != listsDrawn_ &&
           (slot.scaled.size() > kMaxScaledPerTexture ||
            (!spare && slot.scaledPixels > slot.budget))) {
        dropOldest(slot);
    }
    return tex;
}

// True when the same part of the picture missed in the frame before at another size: its size
// is changing. A size that stays is kept as a copy from its second frame on.
bool Renderer::sizeIsChanging(Slot& slot, const SDL_Rect& src, int w, int h) {
    constexpr size_t kRemembered = 64;
    auto it = std::find_if(slot.misses.begin(), slot.misses.end(),
                           [&](const Slot::Miss& m) { return SDL_RectEquals(&m.src, &src); });
    if (it == slot.misses.end()) {
        if (slot.misses.size() >= kRemembered) slot.misses.erase(slot.misses.begin());
        slot.misses.push_back({src, listsDrawn_, w, h, false});
        return false;
    }
    // The same quad again, in another region of the frame: what it was found to be.
    if (it->list == listsDrawn_ && it->w == w && it->h == h) return it->changing;
    const bool changing = it->list + 1 == listsDrawn_ && (it->w != w || it->h != h);
    *it = {src, listsDrawn_, w, h, changing};
    return changing;
}

SDL_Texture* Renderer::stretchIntoScratch(Slot& slot, SDL_Surface* source, const SDL_Rect& src,
                                          int w, int h, bool flipX, bool flipY) {
    if (w > slot.scratchW || h > slot.scratchH) {
        const int sw = std::max(w, slot.scratchW), sh = std::max(h, slot.scratchH);
        SDL_Texture* grown = SDL_CreateTexture(renderer_, source->format->format,
                                               SDL_TEXTUREACCESS_STREAMING, sw, sh);
        if (!grown) return nullptr;
        if (slot.scratch) SDL_DestroyTexture(slot.scratch);
        SDL_FreeSurface(slot.scratchView);
        slot.scratchView = software_ ? viewOf(grown) : nullptr;
        *alive_ += long(sw) * sh - long(slot.scratchW) * slot.scratchH;
        slot.scratch = grown;
        slot.scratchW = sw;
        slot.scratchH = sh;
    }
    if (!stretchInto(slot.scratch, source, src, w, h, flipX, flipY)) {
        slot.held = {};
        return nullptr;
    }
    ++stats_.stretched;
    slot.scratchList = listsDrawn_;
    slot.held = {source, src, w, h, flipX, flipY};
    return slot.scratch;
}

bool Renderer::stretchInto(SDL_Texture* tex, SDL_Surface* source, const SDL_Rect& src, int w, int h,
                           bool flipX, bool flipY) {
    const SDL_Rect part{0, 0, w, h};
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(tex, &part, &pixels, &pitch) != 0) return false;
    SDL_Surface* into =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, pitch, source->format->format);
    bool ok = into != nullptr;
    if (ok) {
        // SDL's bilinear pixels, twice as fast and flipped on the way.
        ok = stretchLinear(source, src.x, src.y, src.w, src.h, into, flipX, flipY);
        if (!ok) {
            SDL_Rect from = src;
            ok = SDL_SoftStretchLinear(source, &from, into, nullptr) == 0 ||
                 SDL_SoftStretch(source, &from, into, nullptr) == 0;
            if (ok) flipSurface(into, flipX, flipY);
        }
        SDL_FreeSurface(into);
    }
    SDL_UnlockTexture(tex);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    return ok;
}

void Renderer::dropOldest(Slot& slot) {
    const long pixels = long(slot.scaled.back().w) * slot.scaled.back().h;
    slot.scaledPixels -= pixels;
    *alive_ -= pixels;
    SDL_DestroyTexture(slot.scaled.back().tex);
    SDL_FreeSurface(slot.scaled.back().view);
    slot.scaled.pop_back();
}

long Renderer::countedCopyPixels() const {
    // The picture that draws what finds no room is not counted: it stands in for copies.
    return *alive_ - (overflow_ ? long(overflow_->scratchW) * overflow_->scratchH : 0);
}

bool Renderer::makeRoomFor(long bytes) {
    const long budget = scaledCopyBudget();
    while (countedCopyPixels() * 4 + bytes > budget) {
        Slot* oldest = nullptr;
        for (const auto& weak : slots_) {
            const std::shared_ptr<Slot> slot = weak.lock();
            if (!slot || slot->scaled.empty() || slot->scaled.back().lastFrame == listsDrawn_)
                continue;
            if (!oldest || slot->scaled.back().lastFrame < oldest->scaled.back().lastFrame)
                oldest = slot.get();
        }
        if (!oldest) return false;
        dropOldest(*oldest);
    }
    return true;
}

void Renderer::dropUnusedCopies() {
    const uint64_t before = listsDrawn_ > kUnusedCopyLists ? listsDrawn_ - kUnusedCopyLists : 0;
    size_t kept = 0;
    for (auto& weak : slots_) {
        const std::shared_ptr<Slot> slot = weak.lock();
        if (!slot) continue;
        while (!slot->scaled.empty() && slot->scaled.back().lastFrame < before) dropOldest(*slot);
        if (slot->scratch && slot->scratchList < before) {
            SDL_DestroyTexture(slot->scratch);
            SDL_FreeSurface(slot->scratchView);
            *alive_ -= long(slot->scratchW) * slot->scratchH;
            slot->scratch = nullptr;
            slot->scratchView = nullptr;
            slot->scratchW = slot->scratchH = 0;
        }
        slots_[kept++] = weak;
    }
    slots_.resize(kept);
}

void Renderer::drawQuad(const DrawQuad& q, const QuadPlacement& placed) {
    ++stats_.quads;
    if (!placed.visible) {
        ++stats_.culled;
        return;
    }
    const SDL_Rect dst{placed.bounds.x, placed.bounds.y, placed.bounds.w, placed.bounds.h};
    const long shown =
        long(std::max(
            0, std::min(dst.x + dst.w, region_.x + region_.w) - std::max(dst.x, region_.x))) *
        std::max(0, std::min(dst.y + dst.h, region_.y + region_.h) - std::max(dst.y, region_.y));
    if (!q.texture && placed.axisAligned) {
        stats_.blendedPixels += shown;
        const bool opaque = q.color.a == 255 && !q.additive;
        if (clearPending_) clearUnlessCovered(dst, opaque);
        SDL_SetRenderDrawBlendMode(renderer_, opaque       ? SDL_BLENDMODE_NONE
                                              : q.additive ? SDL_BLENDMODE_ADD
                                                           : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, q.color.r, q.color.g, q.color.b, q.color.a);
        SDL_RenderFillRect(renderer_, &dst);
        ++stats_.drawn;
        return;
    }

    Slot* slot = slotFor(q);
    if (!slot) {
        ++stats_.culled;
        return;
    }
    const Texture& tex = q.texture ? *q.texture : *Texture::white();
    const SDL_Rect src =
        q.texture ? SDL_Rect{placed.source.x, placed.source.y, placed.source.w, placed.source.h}
                  : SDL_Rect{0, 0, tex.width(), tex.height()};
    ++stats_.drawn;

    if (placed.axisAligned) {
        const bool flipX = placed.flipX, flipY = placed.flipY;
        const bool overwrite =
            shortcuts_.opaqueCopies && tex.opaque() && q.color.a == 255 && !q.additive;
        if (overwrite) ++stats_.overwritten;
        (overwrite ? stats_.copiedPixels : stats_.blendedPixels) += shown;
        if (clearPending_) clearUnlessCovered(dst, overwrite);
        if (dst.w == src.w && dst.h == src.h && !flipX && !flipY) {
            if (drawStraight(tex.surface(), src, dst, q, overwrite)) return;
            applyLook(slot->base, q, overwrite);
            SDL_RenderCopy(renderer_, slot->base, &src, &dst);
            return;
        }
        const long area = long(dst.w) * dst.h;
        if (software_ && shortcuts_.scaledCopies && area <= kLargestCopy * outW_ * outH_) {
            SDL_Rect part;
            SDL_Surface* view = nullptr;
            bool stretchHere = false;
            SDL_Texture* scaled = scaledCopy(*slot, tex.surface(), src, dst.w, dst.h, flipX, flipY,
                                             part, view, stretchHere);
            if (stretchHere) {
                if (drawStretched(tex.surface(), src, dst, q, flipX, flipY, overwrite)) return;
                scaled =
                    stretchIntoReused(*slot, tex.surface(), src, dst.w, dst.h, flipX, flipY, view);
            }
            if (scaled) {
                if (drawStraight(view, part, dst, q, overwrite)) return;
                applyLook(scaled, q, overwrite);
                SDL_RenderCopy(renderer_, scaled, &part, &dst);
                return;
            }
        }
        applyLook(slot->base, q, overwrite);
        int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
        if (flip == 0) {
            SDL_RenderCopy(renderer_, slot->base, &src, &dst);
        } else {
            SDL_RenderCopyEx(renderer_, slot->base, &src, &dst, 0, nullptr, SDL_RendererFlip(flip));
        }
        return;
    }

    ++stats_.rotated;
    stats_.turnedPixels += shown;
    // Turned, even an opaque picture leaves corners of its bounds to what lies beneath.
    if (clearPending_) clearUnlessCovered(dst, false);
    if (SDL_Surface* into = drawn_) {
        TurnedBlit blit;
        blit.source = tex.surface();
        blit.srcX = src.x, blit.srcY = src.y, blit.srcW = src.w, blit.srcH = src.h;
        blit.corner = placed.corner, blit.right = placed.right, blit.down = placed.down;
        blit.color = q.color;
        blit.additive = q.additive;
        // What SDL was asked to draw so far lands first.
        SDL_RenderFlush(renderer_);
        const bool drawn = shortcuts_.turnedCopies
                               ? turned_.draw(into, region_.x, region_.y, region_.w, region_.h,
                                              blit, tex.rendererData)
                               : blitTurned(into, region_.x, region_.y, region_.w, region_.h, blit);
        if (drawn) return;
    }
    // Rotated (or sheared, drawn as the nearest rotation): width along u, height across it,
    // a mirror shows as a vertical flip of the rotated picture.
    const Vec2 o = placed.corner, u = placed.right, v = placed.down;
    const float width = std::hypot(u.x, u.y);
    const float angle = std::atan2(u.y, u.x);
    const float across = -std::sin(angle) * v.x + std::cos(angle) * v.y;
    const float height = std::fabs(across);
    if (width < 0.5f || height < 0.5f) return;
    Vec2 centre = o + u * 0.5f + v * 0.5f;
    SDL_FRect box{centre.x - width / 2, centre.y - height / 2, width, height};
    applyLook(slot->base, q, false);
    SDL_RenderCopyExF(renderer_, slot->base, &src, &box, double(angle) * 180.0 / M_PI, nullptr,
                      across < 0 ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
}

bool Renderer::drawStraight(const SDL_Surface* source, const SDL_Rect& src, const SDL_Rect& dst,
                            const DrawQuad& q, bool overwrite) {
    if (!drawn_ || !source) return false;
    StraightBlit blit;
    blit.source = source;
    blit.srcX = src.x, blit.srcY = src.y, blit.w = src.w, blit.h = src.h;
    blit.dstX = dst.x, blit.dstY = dst.y;
    blit.overwrite = overwrite;
    // Tints, fades and added light too: SDL blends those one pixel at a time through its generic
    // blitter (a faded picture cost some thirty times an upright one).
    blit.color = q.color;
    blit.additive = q.additive;
    // What SDL was asked to draw so far lands first.
    SDL_RenderFlush(renderer_);
    return blitStraight(drawn_, region_.x, region_.y, region_.w, region_.h, blit);
}

bool Renderer::drawStretched(const SDL_Surface* source, const SDL_Rect& src, const SDL_Rect& dst,
                             const DrawQuad& q, bool flipX, bool flipY, bool overwrite) {
    if (!drawn_ || !source) return false;
    StretchBlit blit;
    blit.source = source;
    blit.srcX = src.x, blit.srcY = src.y, blit.srcW = src.w, blit.srcH = src.h;
    blit.dstX = dst.x, blit.dstY = dst.y, blit.w = dst.w, blit.h = dst.h;
    blit.flipX = flipX, blit.flipY = flipY;
    blit.overwrite = overwrite;
    blit.color = q.color;
    blit.additive = q.additive;
    SDL_RenderFlush(renderer_);
    if (!blitStretched(drawn_, region_.x, region_.y, region_.w, region_.h, blit)) return false;
    ++stats_.stretched;
    const SDL_Rect region{region_.x, region_.y, region_.w, region_.h};
    SDL_Rect shown;
    if (SDL_IntersectRect(&dst, &region, &shown)) stats_.stretchedPixels += long(shown.w) * shown.h;
    return true;
}

SDL_Texture* Renderer::stretchIntoReused(Slot& slot, SDL_Surface* source, const SDL_Rect& src,
                                         int w, int h, bool flipX, bool flipY, SDL_Surface*& view) {
    // The picture's own reused picture while its copies are within their budget, else the one
    // for what finds no room.
    Slot* reused = &slot;
    if (slot.scaledPixels + long(w) * h <= slot.budget ||
        (countedCopyPixels() + long(w) * h) * 4 > scaledCopyBudget()) {
        if (!overflow_) {
            overflow_ = std::make_shared<Slot>();
            overflow_->owner = alive_;
            slots_.push_back(overflow_);  // let go, as any reused picture, once unused
        }
        reused = overflow_.get();
    }
    SDL_Texture* stretched = stretchIntoScratch(*reused, source, src, w, h, flipX, flipY);
    view = stretched ? reused->scratchView : nullptr;
    return stretched;
}

SDL_Surface* Renderer::drawnSurface() const {
    if (target_) return target_;
    // A software renderer made for a window draws into the window's own surface.
    return window_ ? SDL_GetWindowSurface(window_) : nullptr;
}

SurfacePtr Renderer::readPixels() const {
    SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, outputWidth(), outputHeight(), 32,
                                                  SDL_PIXELFORMAT_RGBA32));
    if (out && !readPixelsInto(out->pixels, out->pitch)) out.reset();
    return out;
}

bool Renderer::readPixelsInto(void* pixels, int pitch) const {
    const int w = outputWidth(), h = outputHeight();
    const bool read =
        target_
            ? SDL_ConvertPixels(w, h, target_->format->format, target_->pixels, target_->pitch,
                                SDL_PIXELFORMAT_RGBA32, pixels, pitch) == 0
            : SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels, pitch) == 0;
    if (read) makeOpaque(static_cast<uint8_t*>(pixels), w, h, pitch);
    return read;
}

}  // namespace eng
