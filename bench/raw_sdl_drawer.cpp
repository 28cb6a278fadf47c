/*
 * Draws the same kind of recorded quads through SDL's software renderer onto a surface of its own.
 * The constructor decodes and uploads the pictures, binds each quad to its picture, finds each
 * frame's cover and stretches copies ahead of time, in that order, since the later steps read the
 * bindings. draw() then starts at the cover or after a clear, and drawQuad() places each quad and
 * picks the cheapest way that fits: a fill, a direct copy, a prepared copy, a stretch into the
 * picture's scratch texture, or scaling by SDL itself. The counts in prepared_ record what the
 * preparation did.
 */
#include "bench/raw_sdl_drawer.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <set>

#include "bench/pixel_diff.hpp"
#include "engine/files/file_utils.hpp"
#include "engine/render/turned_blit.hpp"
#include "engine/scene/texture.hpp"

namespace bench {

namespace {

// Where one quad lands on the target, worked out from its transform the way any 2D program
// places a sprite: the picture's top-left corner and its right and down edges in pixels (y down).
struct Placement {
    // Stays false until place() has passed all its checks; the other fields may be half filled
    // then and must not be drawn from.
    bool onScreen = false;
    bool axisAligned = false;
    SDL_Rect src{};
    SDL_Rect dst{};  // axis-aligned: the rounded corner and the steady rounded size
    bool flipX = false, flipY = false;
    SDL_FRect box{};  // rotated: the unrotated box around the centre
    double degrees = 0;
    bool mirrored = false;
    eng::Vec2 corner, right, down;  // the picture's top-left corner and edges, in pixels
};

// World units count as pixels here and only y is turned over. A 40 by 30 quad at (10, 20) on a
// target 100 high gets its top-left corner at (10, 50), a right edge of (40, 0) and a down edge of
// (0, 30).
Placement place(const eng::DrawQuad& q, int pictureW, int pictureH, int width, int height) {
    Placement p;
    const float lw = q.local.size.width, lh = q.local.size.height;
    if (q.color.a == 0 || lw <= 0 || lh <= 0) return p;
    // World (y up) to target pixels (y down), then the picture's corner and edges.
    const eng::AffineTransform toPixel{1, 0, 0, -1, 0, float(height)};
    const eng::AffineTransform m = toPixel * q.toWorld;
    const float h = float(height);
    const eng::Vec2 o = m.apply({q.local.minX(), q.local.maxY()});
    const eng::Vec2 u{m.a * lw, m.b * lw};
    const eng::Vec2 v{-m.c * lh, -m.d * lh};
    const float xs[4] = {o.x, o.x + u.x, o.x + v.x, o.x + u.x + v.x};
    const float ys[4] = {o.y, o.y + u.y, o.y + v.y, o.y + u.y + v.y};
    const float minX = *std::min_element(xs, xs + 4), maxX = *std::max_element(xs, xs + 4);
    const float minY = *std::min_element(ys, ys + 4), maxY = *std::max_element(ys, ys + 4);
    // The test uses the box around all four corners, so a turned quad may pass it with just an
    // empty corner of that box on the target.
    if (maxX <= 0 || maxY <= 0 || minX >= float(width) || minY >= h) return p;
    p.corner = o, p.right = u, p.down = v;

    p.src = {0, 0, pictureW, pictureH};
    if (q.texture) {
        // The part is rounded to whole pixels and its size cut to what the picture has left: 20
        // columns from column 90 of a picture 100 wide become 10.
        p.src.x = std::clamp(int(std::lround(q.source.minX())), 0, pictureW);
        p.src.y = std::clamp(int(std::lround(q.source.minY())), 0, pictureH);
        p.src.w = std::min(int(std::lround(q.source.size.width)), pictureW - p.src.x);
        p.src.h = std::min(int(std::lround(q.source.size.height)), pictureH - p.src.y);
    }
    if (p.src.w <= 0 || p.src.h <= 0) return p;

    // The drift is measured over the whole edge, in pixels. A half turn passes and becomes two
    // flips; a quarter turn doesn't, as its right edge runs along y.
    p.axisAligned = std::fabs(u.y) < 1e-3f && std::fabs(v.x) < 1e-3f;
    if (p.axisAligned) {
        // Corner and size are rounded apart, so the size doesn't change as the quad moves.
        // Rounding both edges would make a width of 10.4 come out as 10 at x = 0 but 11 at x =
        // 0.3, and each width would need its own copy.
        p.dst = {int(std::lround(minX)), int(std::lround(minY)), int(std::lround(std::fabs(u.x))),
                 int(std::lround(std::fabs(v.y)))};
        p.flipX = u.x < 0;
        p.flipY = v.y < 0;
        p.onScreen = p.dst.w > 0 && p.dst.h > 0;
        return p;
    }
    const float w = std::hypot(u.x, u.y);
    const float angle = std::atan2(u.y, u.x);
    // The height of the down edge measured square to the right edge; its sign tells a mirrored
    // picture from a turned one. A lean along the right edge is lost here, as a box can't hold it,
    // but corner, right and down keep it.
    const float across = -std::sin(angle) * v.x + std::cos(angle) * v.y;
    if (w < 0.5f || std::fabs(across) < 0.5f) return p;
    // SDL turns a box around its centre unless told otherwise, so the box is built around the
    // point that turning leaves in place. With y down, the angle from atan2 runs clockwise, as SDL
    // counts it.
    const eng::Vec2 centre = o + u * 0.5f + v * 0.5f;
    p.box = {centre.x - w / 2, centre.y - std::fabs(across) / 2, w, std::fabs(across)};
    p.degrees = double(angle) * 180.0 / M_PI;
    p.mirrored = across < 0;
    p.onScreen = true;
    return p;
}

// Takes over the surface it is given: the caller must go on with the result alone, since the
// original is freed when a conversion was needed. Null means no input or a failed conversion.
SDL_Surface* toRgba(SDL_Surface* s) {
    if (!s || s->format->format == SDL_PIXELFORMAT_RGBA32) return s;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    return converted;
}

// Needs four-byte pixels. Rows are found by pitch, which matters for stretchNow(), where the
// surface lies over locked texture memory.
void flip(SDL_Surface* s, bool flipX, bool flipY) {
    auto* base = static_cast<uint8_t*>(s->pixels);
    if (flipX) {
        for (int y = 0; y < s->h; ++y) {
            auto* row = reinterpret_cast<Uint32*>(base + y * s->pitch);
            std::reverse(row, row + s->w);
        }
    }
    if (flipY) {
        for (int y = 0; y < s->h / 2; ++y)
            std::swap_ranges(base + y * s->pitch, base + y * s->pitch + s->w * 4,
                             base + (s->h - 1 - y) * s->pitch);
    }
}

// In the target's own format (RGBA32): SDL's blitters then copy and blend without converting
// pixels, and rotated copies round as the engine's do.
SDL_Texture* upload(SDL_Renderer* renderer, SDL_Surface* s) {
    SDL_Texture* t =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, s->w, s->h);
    if (t) SDL_UpdateTexture(t, nullptr, s->pixels, s->pitch);
    return t;
}

// Added light is tested first, because an opaque picture must still be added and not copied. A
// tint alone doesn't force a blend: SDL applies the colour while copying.
SDL_BlendMode blendFor(const eng::DrawQuad& q, bool opaquePicture) {
    if (q.additive) return SDL_BLENDMODE_ADD;
    return opaquePicture && q.color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
}

}  // namespace

// The frames are kept by pointer and must outlive this object. Without a renderer nothing is
// prepared, and draw() returns at once.
RawSdlDrawer::RawSdlDrawer(const std::vector<eng::DrawList>& frames, int width, int height,
                           Turns turns, Copies copies)
    : width_(width), height_(height), turns_(turns), copiesFor_(copies), frames_(&frames) {
    target_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    renderer_ = target_ ? SDL_CreateSoftwareRenderer(target_) : nullptr;
    if (!renderer_) return;
    white_ = std::make_unique<Picture>();
    white_->pixels = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(white_->pixels, nullptr, SDL_MapRGBA(white_->pixels->format, 255, 255, 255, 255));
    white_->texture = upload(renderer_, white_->pixels);
    white_->opaque = true;
    for (const eng::DrawList& frame : frames) {
        bound_.emplace_back();
        for (const eng::DrawQuad& q : frame.quads()) bound_.back().push_back({pictureFor(q)});
        cover_.push_back(coverOf(frame.quads(), bound_.back()));
    }
    prepareCopies(frames);
}

// Textures go before the renderer, which would otherwise take them with it and leave these
// pointers dangling, and the renderer goes before the surface it draws on. The scratch textures
// are left to SDL_DestroyRenderer.
RawSdlDrawer::~RawSdlDrawer() {
    for (auto& [key, copy] : copies_) SDL_DestroyTexture(copy);
    auto release = [](Picture& p) {
        if (p.texture) SDL_DestroyTexture(p.texture);
        if (p.pixels) SDL_FreeSurface(p.pixels);
    };
    for (auto& [key, p] : pictures_) release(*p);
    if (white_) release(*white_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (target_) SDL_FreeSurface(target_);
}

// The picture is decoded from its file again; the engine's own surface is the fallback, counted in
// notFromFile. The slot exists before decoding, so a picture that fails is remembered as empty and
// not tried for each quad.
RawSdlDrawer::Picture* RawSdlDrawer::pictureFor(const eng::DrawQuad& q) {
    if (!q.texture) return white_.get();
    auto& slot = pictures_[q.texture.get()];
    if (slot) return slot.get();
    slot = std::make_unique<Picture>();
    const std::string file = eng::FileUtils::instance().fullPathForFilename(q.texture->path());
    SDL_Surface* decoded = file.empty() ? nullptr : toRgba(IMG_Load(file.c_str()));
    if (!decoded && q.texture->surface()) {
        decoded = SDL_ConvertSurfaceFormat(q.texture->surface(), SDL_PIXELFORMAT_RGBA32, 0);
        ++prepared_.notFromFile;
    }
    if (!decoded) return slot.get();
    slot->pixels = decoded;
    slot->opaque = fullyOpaque(decoded);
    slot->texture = upload(renderer_, decoded);
    SDL_SetTextureBlendMode(slot->texture, slot->opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    ++prepared_.pictures;
    if (slot->opaque) ++prepared_.opaquePictures;
    return slot.get();
}

void RawSdlDrawer::prepareCopies(const std::vector<eng::DrawList>& frames) {
    // A size is steady when the same picture is drawn at it in every one of the frames.
    std::map<CopyKey, size_t> framesSeen;
    std::vector<std::vector<std::optional<CopyKey>>> keys(frames.size());
    for (size_t f = 0; f < frames.size(); ++f) {
        // A set, so that a picture drawn twice at one size in a frame counts once. Otherwise two
        // uses in one of two frames would look like a steady size.
        std::set<CopyKey> inFrame;
        const auto& quads = frames[f].quads();
        keys[f].resize(quads.size());
        for (size_t i = 0; i < quads.size(); ++i) {
            const Picture* pic = bound_[f][i].picture;
            if (!pic->pixels) continue;
            const Placement p = place(quads[i], pic->pixels->w, pic->pixels->h, width_, height_);
            if (!p.onScreen || !p.axisAligned) continue;
            // At its own size and unflipped, a picture is drawn straight from its texture, so it
            // gets no key.
            if (p.dst.w == p.src.w && p.dst.h == p.src.h && !p.flipX && !p.flipY) continue;
            keys[f][i] = CopyKey{pic,     p.src.x, p.src.y, p.src.w,
                                 p.src.h, p.dst.w, p.dst.h, (p.flipX ? 1 : 0) | (p.flipY ? 2 : 0)};
            inFrame.insert(*keys[f][i]);
        }
        for (const CopyKey& key : inFrame) ++framesSeen[key];
    }
    long stretched = 0;
    for (auto& [key, count] : framesSeen) {
        // With SteadySizes, a size missing from some frame gets no copy, just room in the scratch
        // texture. Width and height grow separately: 100 by 20 and 30 by 80 need 100 by 80. Other
        // settings stretch each size found.
        if (count != frames.size() && copiesFor_ == Copies::SteadySizes) {
            auto* pic = const_cast<Picture*>(std::get<0>(key));
            pic->scratchW = std::max(pic->scratchW, std::get<5>(key));
            pic->scratchH = std::max(pic->scratchH, std::get<6>(key));
            continue;
        }
        auto [pic, sx, sy, sw, sh, w, h, flips] = key;
        SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        if (!out) continue;
        SDL_Rect from{sx, sy, sw, sh};
        if (SDL_SoftStretchLinear(pic->pixels, &from, out, nullptr) != 0)
            SDL_SoftStretch(pic->pixels, &from, out, nullptr);
        flip(out, flips & 1, flips & 2);
        copies_[key] = upload(renderer_, out);
        SDL_FreeSurface(out);
        ++prepared_.preScaled;
    }
    for (auto& [texture, pic] : pictures_) {
        if (pic->scratchW == 0) continue;
        // Streaming access is what allows SDL_LockTexture(), which stretchNow() depends on.
        pic->scratch = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                         SDL_TEXTUREACCESS_STREAMING, pic->scratchW, pic->scratchH);
    }
    for (size_t f = 0; f < frames.size(); ++f) {
        for (size_t i = 0; i < keys[f].size(); ++i) {
            if (!keys[f][i]) continue;
            if (auto it = copies_.find(*keys[f][i]); it != copies_.end()) {
                // Looked up once here, so that drawing needs no map search.
                bound_[f][i].copy = it->second;
            } else {
                ++stretched;
            }
        }
    }
    // A whole-number average, rounded down: 7 stretches over 2 frames give 3. The test keeps an
    // empty list from dividing by zero.
    if (!frames.empty()) prepared_.stretchedPerFrame = int(stretched / long(frames.size()));
}

void RawSdlDrawer::draw(size_t frame) {
    if (!renderer_) return;
    const auto& quads = (*frames_)[frame].quads();
    const auto& bound = bound_[frame];
    const size_t cover = cover_[frame];
    // Index 0 can be a real cover, so kNoCover has to be told apart from it: both start at 0, but
    // just one of them clears.
    const size_t first = cover == kNoCover ? 0 : cover;
    if (cover == kNoCover) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    for (size_t i = first; i < quads.size(); ++i) drawQuad(quads[i], bound[i]);
}

// Nothing beneath an opaque picture over the whole frame (a loading screen, a background) shows,
// and no clear is needed under it: a game knows which of its layers covers the screen, so this
// is worked out with the rest of the preparation, not each frame.
size_t RawSdlDrawer::coverOf(const std::vector<eng::DrawQuad>& quads,
                             const std::vector<Bound>& bound) const {
    for (size_t i = quads.size(); i-- > 0;) {
        const eng::DrawQuad& q = quads[i];
        const Picture* pic = bound[i].picture;
        if (!pic || !pic->pixels) continue;
        const Placement p = place(q, pic->pixels->w, pic->pixels->h, width_, height_);
        // A tint doesn't spoil a cover, since blendFor() still picks a plain copy for it; a fade
        // or added light would let the beneath show.
        if (p.onScreen && p.axisAligned && q.color.a == 255 && !q.additive && pic->opaque &&
            p.dst.x <= 0 && p.dst.y <= 0 && p.dst.x + p.dst.w >= width_ &&
            p.dst.y + p.dst.h >= height_) {
            return i;
        }
    }
    return kNoCover;
}

// The cases run from the cheapest to the dearest and each returns when it has drawn, so their
// order matters. A picture without a texture draws nothing.
void RawSdlDrawer::drawQuad(const eng::DrawQuad& q, const Bound& bound) {
    const Picture* pic = bound.picture;
    if (!pic->texture) return;
    const Placement p = place(q, pic->pixels->w, pic->pixels->h, width_, height_);
    if (!p.onScreen) return;
    const SDL_BlendMode blend = blendFor(q, pic->opaque);
    if (!q.texture && p.axisAligned) {
        SDL_SetRenderDrawBlendMode(renderer_, blend);
        SDL_SetRenderDrawColor(renderer_, q.color.r, q.color.g, q.color.b, q.color.a);
        SDL_RenderFillRect(renderer_, &p.dst);
        return;
    }
    // SDL keeps these settings on the texture between calls, and quads share textures, so they are
    // set again before each copy; a tint would otherwise carry over to the next quad.
    auto look = [&](SDL_Texture* t) {
        SDL_SetTextureColorMod(t, q.color.r, q.color.g, q.color.b);
        SDL_SetTextureAlphaMod(t, q.color.a);
        SDL_SetTextureBlendMode(t, blend);
    };
    if (!p.axisAligned) {
        if (turns_ == Turns::LikeTheEngine) {
            // Checking only: turned pictures drawn as the engine draws them, so that the rest
            // of the frame can be compared pixel for pixel.
            eng::TurnedBlit blit;
            blit.source = pic->pixels;
            blit.srcX = p.src.x, blit.srcY = p.src.y, blit.srcW = p.src.w, blit.srcH = p.src.h;
            blit.corner = p.corner, blit.right = p.right, blit.down = p.down;
            blit.color = q.color;
            blit.additive = q.additive;
            // The turned blit writes to the surface directly, so whatever SDL has queued must land
            // first or it would end up on top.
            SDL_RenderFlush(renderer_);
            eng::blitTurned(target_, 0, 0, width_, height_, blit);
            return;
        }
        look(pic->texture);
        SDL_RenderCopyExF(renderer_, pic->texture, &p.src, &p.box, p.degrees, nullptr,
                          p.mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
        return;
    }
    const bool asIs = p.dst.w == p.src.w && p.dst.h == p.src.h && !p.flipX && !p.flipY;
    if (asIs) {
        look(pic->texture);
        SDL_RenderCopy(renderer_, pic->texture, &p.src, &p.dst);
        return;
    }
    if (bound.copy) {
        look(bound.copy);
        // The flips are already in the copy's pixels, so the whole copy goes over unturned.
        SDL_RenderCopy(renderer_, bound.copy, nullptr, &p.dst);
        return;
    }
    if (SDL_Texture* fresh = stretchNow(*pic, p.src, p.dst.w, p.dst.h, p.flipX, p.flipY)) {
        look(fresh);
        // The scratch texture may be larger than this stretch, and beyond this part it can hold
        // leftovers of an earlier one.
        const SDL_Rect part{0, 0, p.dst.w, p.dst.h};
        SDL_RenderCopy(renderer_, fresh, &part, &p.dst);
        return;
    }
    // Reached when there is neither a copy nor a usable scratch texture; SDL then scales and flips
    // while drawing.
    look(pic->texture);
    const int flips = (p.flipX ? SDL_FLIP_HORIZONTAL : 0) | (p.flipY ? SDL_FLIP_VERTICAL : 0);
    SDL_RenderCopyEx(renderer_, pic->texture, &p.src, &p.dst, 0, nullptr, SDL_RendererFlip(flips));
}

// Stretches into the top-left corner of the picture's one scratch texture, so the result must be
// drawn before the next stretch of that picture. Null means no scratch, too large a size or a
// failed step, and the caller falls back.
SDL_Texture* RawSdlDrawer::stretchNow(const Picture& pic, const SDL_Rect& src, int w, int h,
                                      bool flipX, bool flipY) {
    if (!pic.scratch || w > pic.scratchW || h > pic.scratchH) return nullptr;
    const SDL_Rect part{0, 0, w, h};
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(pic.scratch, &part, &pixels, &pitch) != 0) return nullptr;
    // This surface only borrows the locked memory: freeing it leaves the pixels in place. It is
    // freed before the unlock, after which the memory may no longer be used.
    SDL_Surface* into =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, pitch, SDL_PIXELFORMAT_RGBA32);
    bool ok = into != nullptr;
    if (ok) {
        SDL_Rect from = src;
        ok = SDL_SoftStretchLinear(pic.pixels, &from, into, nullptr) == 0 ||
             SDL_SoftStretch(pic.pixels, &from, into, nullptr) == 0;
        if (ok) flip(into, flipX, flipY);
        SDL_FreeSurface(into);
    }
    // Runs after a failed stretch too, as the texture must not stay locked.
    SDL_UnlockTexture(pic.scratch);
    return ok ? pic.scratch : nullptr;
}

}  // namespace bench
