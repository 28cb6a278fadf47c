/*
 * Draws recorded lists of quads straight into an RGBA32 surface with hand-written pixel loops. The
 * constructor does the lasting work: it converts the textures used into pictures of its own, binds
 * the quads to them and works out for each frame where drawing may start and whether a clear is
 * needed. draw() then walks the quads from the bottom up, and drawQuad() places one, clips it and
 * hands its rows to a copy, a blend, a modulate or a fill. Stretched copies are added as draw()
 * meets new sizes. The recorded frames are held by pointer, not copied.
 */
#include "bench/plain_loop_drawer.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "bench/pixel_diff.hpp"
#include "engine/director/director.hpp"
#include "engine/render/turned_blit.hpp"
#include "engine/scene/texture.hpp"

namespace bench {

namespace {

// The compiler's own vector types: one source for SSE2 and NEON alike.
using U8x16 = uint8_t __attribute__((vector_size(16)));
using U16x8 = uint16_t __attribute__((vector_size(16)));
using U32x4 = uint32_t __attribute__((vector_size(16)));

constexpr uint32_t kSolidBlack = 0xff000000u;  // RGBA32: bytes 0, 0, 0, 255

// x / 255 rounded down, exact for every product of two bytes.
inline U16x8 div255(U16x8 x) {
    // The sum can't overflow a sixteen-bit lane: the largest product, 65025, gives 65025 + 1 + 254
    // = 65280, and 65280 >> 8 is 255. Around the first step, 254 gives 255 >> 8 = 0 and 255 gives
    // 256 >> 8 = 1.
    return (x + 1 + (x >> 8)) >> 8;
}
inline uint32_t div255(uint32_t x) {
    return (x + 1 + (x >> 8)) >> 8;
}

// Bytes to sixteen-bit lanes and back (every lane then holds at most 255), as interleaves and
// a pick of the low bytes, which both instruction sets have.
inline U16x8 widen(U32x4 v, int half) {
    // A zero byte after each pixel byte makes a little-endian sixteen-bit value. Half 0 takes the
    // first two pixels, half 1 the last two.
    const U8x16 b = U8x16(v), zero = {};
    return half == 0 ? U16x8(__builtin_shufflevector(b, zero, 0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5,
                                                     21, 6, 22, 7, 23))
                     : U16x8(__builtin_shufflevector(b, zero, 8, 24, 9, 25, 10, 26, 11, 27, 12, 28,
                                                     13, 29, 14, 30, 15, 31));
}
inline U32x4 narrow(U16x8 lo, U16x8 hi) {
    // The even bytes are the low halves of the lanes, so a lane above 255 would wrap here; sums
    // have to be bounded or clamped before this call.
    return U32x4(__builtin_shufflevector(U8x16(lo), U8x16(hi), 0, 2, 4, 6, 8, 10, 12, 14, 16, 18,
                                         20, 22, 24, 26, 28, 30));
}
// Each pixel's alpha (the fourth lane of its four) over all four of its lanes.
inline U16x8 alphaLanes(U16x8 v) {
    return __builtin_shufflevector(v, v, 3, 3, 3, 3, 7, 7, 7, 7);
}
// Whether four pixels are all clear or all solid, read as two plain words: no vector reduction.
constexpr uint64_t kAlphas = 0xff000000ff000000ull;
inline bool allClear(const uint32_t* p) {
    uint64_t w[2];
    std::memcpy(w, p, 16);
    return ((w[0] | w[1]) & kAlphas) == 0;
}
inline bool allSolid(const uint32_t* p) {
    uint64_t w[2];
    std::memcpy(w, p, 16);
    return (w[0] & w[1] & kAlphas) == kAlphas;
}

// SDL's blend on x86, by the picture's own alpha: each channel (source * a >> 8) + (beneath *
// (255 - a) >> 8), the alpha byte taking a's share of 255; clear pixels leave what is there,
// solid ones replace it.
uint32_t blendOne(uint32_t s, uint32_t d) {
    const uint32_t a = s >> 24;
    if (a == 0) return d;
    if (a == 255) return s;
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        // Alpha enters as 255, so it is weighted by itself. With a = 128 over a solid pixel it
        // comes out as (255 * 128 >> 8) + (255 * 127 >> 8) = 127 + 126 = 253, not 255.
        const uint32_t sc = shift == 24 ? 255 : (s >> shift) & 255;
        // The two weights add up to 255, so a channel stays below 255 and can't carry into the
        // next one.
        out |= (((sc * a) >> 8) + ((((d >> shift) & 255) * (255 - a)) >> 8)) << shift;
    }
    return out;
}

// The last n % 4 pixels go through blendOne(), so the vector path has to give the same bytes;
// otherwise a pixel's value would depend on its position in the row.
void blendRow(uint32_t* out, const uint32_t* in, int n) {
    int k = 0;
    const U16x8 alphaByFull = {0, 0, 0, 255, 0, 0, 0, 255};
    for (; k + 4 <= n; k += 4) {
        if (allClear(in + k)) continue;
        if (allSolid(in + k)) {
            std::memcpy(out + k, in + k, 16);
            continue;
        }
        U32x4 s, d;
        std::memcpy(&s, in + k, 16);
        std::memcpy(&d, out + k, 16);
        const U32x4 a = s >> 24;
        const U32x4 clear = U32x4(a == 0), solid = U32x4(a == 255);
        U16x8 mixed[2];
        for (int h = 0; h < 2; ++h) {
            // The OR below puts 255 in the alpha lanes, as sc does in blendOne(), while a16 still
            // holds the real alpha.
            const U16x8 s16 = widen(s, h), d16 = widen(d, h), a16 = alphaLanes(s16);
            mixed[h] = (((s16 | alphaByFull) * a16) >> 8) + ((d16 * (255 - a16)) >> 8);
        }
        U32x4 m = narrow(mixed[0], mixed[1]);
        // A mixed group can still hold solid or clear pixels, which the formula would darken: a
        // solid 200 gives 200 * 255 >> 8 = 199. The masks are all ones or all zeros per pixel and
        // put the source or the beneath back unchanged.
        m = (solid & s) | (~solid & m);
        m = (clear & d) | (~clear & m);
        std::memcpy(out + k, &m, 16);
    }
    for (; k < n; ++k) out[k] = blendOne(in[k], out[k]);
}

// What SDL's blitters do with a tint, a fade or added light, every division by 255 rounded down:
// the colour times the tint and the alpha times the fade, the colour then weighted by that alpha,
// and laid over what is there (beneath weighted by what the alpha leaves; the alpha byte the
// same way) or added to it (its alpha byte kept).
struct Look {
    uint32_t r = 255, g = 255, b = 255, a = 255;
    bool additive = false;
    bool overwrite = false;  // an opaque picture at full opacity, tinted: copied through the tint
};

// Take a channel of 200 with alpha 255, tint 128 and fade 128, over 60. The tint gives 100, the
// alpha becomes 128, the weighted colour is 50, the beneath keeps 60 * 127 / 255 = 29, and the
// result is 79.
uint32_t modulateOne(uint32_t s, uint32_t d, const Look& look) {
    const uint32_t mod[4] = {look.r, look.g, look.b, look.a};
    uint32_t c[4], beneath[4];
    for (int i = 0; i < 4; ++i) {
        c[i] = div255(((s >> (8 * i)) & 255) * mod[i]);
        beneath[i] = (d >> (8 * i)) & 255;
    }
    if (!look.overwrite) {
        for (int i = 0; i < 3; ++i) c[i] = div255(c[i] * c[3]);
        for (int i = 0; i < 4; ++i) {
            if (look.additive) {
                c[i] = i == 3 ? beneath[3] : std::min(255u, c[i] + beneath[i]);
            } else {
                // Alpha is the last channel on purpose: c[3] is still the source's alpha while the
                // three colours are mixed.
                c[i] += div255(beneath[i] * (255 - c[3]));
            }
        }
    }
    return c[0] | c[1] << 8 | c[2] << 16 | c[3] << 24;
}

// Four pixels at a time with modulateOne()'s arithmetic; the two must change together, since
// modulateOne() finishes the row.
void modulateRow(uint32_t* out, const uint32_t* in, int n, const Look& look) {
    const U16x8 mod = {uint16_t(look.r), uint16_t(look.g), uint16_t(look.b), uint16_t(look.a),
                       uint16_t(look.r), uint16_t(look.g), uint16_t(look.b), uint16_t(look.a)};
    const U16x8 alphaFull = {0, 0, 0, 255, 0, 0, 0, 255};
    const U16x8 colourOnly = {255, 255, 255, 0, 255, 255, 255, 0};
    int k = 0;
    for (; k + 4 <= n; k += 4) {
        // A clear pixel adds nothing and covers nothing, whatever the look.
        if (!look.overwrite && allClear(in + k)) continue;
        U32x4 s, d;
        std::memcpy(&s, in + k, 16);
        std::memcpy(&d, out + k, 16);
        U16x8 mixed[2];
        for (int h = 0; h < 2; ++h) {
            U16x8 c = div255(widen(s, h) * mod);
            if (!look.overwrite) {
                const U16x8 a16 = alphaLanes(c);
                // The alpha lane is multiplied by 255 and divided by 255 again, which leaves it as
                // it was, so one multiply serves all four lanes.
                c = div255(c * ((a16 & colourOnly) | alphaFull));
                const U16x8 d16 = widen(d, h);
                if (look.additive) {
                    // Two bytes add up to at most 510, so the lane can't wrap and the comparison
                    // finds each sum that needs clamping to 255.
                    const U16x8 sum = c + d16, over = U16x8(sum > 255);
                    c = (over & 255) | (~over & sum);
                    c = (c & colourOnly) | (d16 & ~colourOnly);
                } else {
                    c += div255(d16 * (255 - a16));
                }
            }
            mixed[h] = c;
        }
        const U32x4 m = narrow(mixed[0], mixed[1]);
        std::memcpy(out + k, &m, 16);
    }
    for (; k < n; ++k) out[k] = modulateOne(in[k], out[k], look);
}

// SDL's fill of a plain rectangle: the colour weighted by its alpha first, then over what is
// there or added to it.
void fillRow(uint32_t* out, int n, const eng::Color4B& c, bool additive) {
    const uint16_t a = c.a, keep = uint16_t(255 - a);
    const uint16_t r = uint16_t(div255(uint32_t(c.r) * a)), g = uint16_t(div255(uint32_t(c.g) * a)),
                   b = uint16_t(div255(uint32_t(c.b) * a));
    const U16x8 colour = {r, g, b, a, r, g, b, a};
    const U16x8 colourOnly = {255, 255, 255, 0, 255, 255, 255, 0};
    auto mix = [&](U16x8 d16) {
        // Here no clamp is needed: a weighted colour is at most a, and the beneath's share at most
        // 255 - a.
        if (!additive) return colour + div255(d16 * keep);
        const U16x8 sum = d16 + (colour & colourOnly), over = U16x8(sum > 255);
        return (((over & 255) | (~over & sum)) & colourOnly) | (d16 & ~colourOnly);
    };
    int k = 0;
    for (; k + 4 <= n; k += 4) {
        U32x4 d;
        std::memcpy(&d, out + k, 16);
        const U32x4 m = narrow(mix(widen(d, 0)), mix(widen(d, 1)));
        std::memcpy(out + k, &m, 16);
    }
    for (; k < n; ++k) {
        // A leftover pixel goes through the same mix in lane 0 with zeros beside it, so it needs
        // no scalar twin of the formula.
        U32x4 d = {out[k], 0, 0, 0};
        out[k] = narrow(mix(widen(d, 0)), U16x8{})[0];
    }
}

// The result is a new surface that the caller must free, even when the source is RGBA32 already. A
// null source or a failed conversion gives null.
SDL_Surface* rgbaCopy(const SDL_Surface* s) {
    return s ? SDL_ConvertSurfaceFormat(const_cast<SDL_Surface*>(s), SDL_PIXELFORMAT_RGBA32, 0)
             : nullptr;
}

// Works in place on four-byte pixels and steps by pitch, which may be wider than the row. With an
// odd height the middle row stays where it is.
void flip(SDL_Surface* s, bool flipX, bool flipY) {
    auto* base = static_cast<uint8_t*>(s->pixels);
    for (int y = 0; flipX && y < s->h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(base + y * s->pitch);
        std::reverse(row, row + s->w);
    }
    for (int y = 0; flipY && y < s->h / 2; ++y) {
        std::swap_ranges(base + y * s->pitch, base + y * s->pitch + s->w * 4,
                         base + (s->h - 1 - y) * s->pitch);
    }
}

// The constructor's choice of cover and the later drawing both place quads through here, so the
// design size must be the same at both times or the stored first_ and clear_ no longer fit.
eng::QuadPlacement placed(const eng::DrawQuad& q, int width, int height) {
    const eng::Size design = eng::Director::instance().getVisibleSize();
    return eng::placeQuad(q, {float(width) / design.width, float(height) / design.height},
                          design.height, width, height);
}

}  // namespace

// Both frames and their quads must outlive this object and keep their order, because bound_,
// first_ and clear_ are matched to them by index. The pointers in bound_ stay good as the map
// grows, since each Picture has its own allocation.
PlainLoopDrawer::PlainLoopDrawer(const std::vector<eng::DrawList>& frames, int width, int height)
    : width_(width), height_(height), frames_(&frames) {
    target_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    white_ = std::make_unique<Picture>();
    white_->pixels = rgbaCopy(eng::Texture::white()->surface());
    white_->opaque = true;
    for (const eng::DrawList& frame : frames) {
        const auto& quads = frame.quads();
        bound_.emplace_back();
        for (const eng::DrawQuad& q : quads) bound_.back().push_back(pictureFor(q));
        // The topmost quad that hides the whole frame: nothing beneath it is drawn.
        size_t first = 0;
        // Walking down from the top makes the first match the highest cover; the i-- inside the
        // condition lets the unsigned index stop after 0.
        for (size_t i = quads.size(); i-- > 0;) {
            const eng::QuadPlacement p = placed(quads[i], width, height);
            const Picture* pic = bound_.back()[i];
            if (p.visible && p.axisAligned && quads[i].color.a == 255 && !quads[i].additive &&
                p.coversTarget(width, height) && pic->pixels && pic->opaque) {
                first = i;
                break;
            }
        }
        // No clear under a first quad that copies over the whole frame.
        bool clear = true;
        // The first visible quad decides. If none is visible, clear stays true and the frame comes
        // out black.
        for (size_t i = first; i < quads.size(); ++i) {
            const eng::QuadPlacement p = placed(quads[i], width, height);
            if (!p.visible) continue;
            clear = !(p.axisAligned && quads[i].color.a == 255 && !quads[i].additive &&
                      bound_.back()[i]->opaque && p.coversTarget(width, height));
            break;
        }
        first_.push_back(first);
        clear_.push_back(clear);
    }
}

PlainLoopDrawer::~PlainLoopDrawer() {
    for (auto& [key, copy] : copies_) SDL_FreeSurface(copy);
    for (auto& [key, p] : pictures_) SDL_FreeSurface(p->pixels);
    if (white_) SDL_FreeSurface(white_->pixels);
    SDL_FreeSurface(target_);
}

// Each texture is converted once, keyed by its address. A texture that gives no pixels still gets
// its slot, so it isn't tried again and drawQuad() skips it.
PlainLoopDrawer::Picture* PlainLoopDrawer::pictureFor(const eng::DrawQuad& q) {
    if (!q.texture) return white_.get();
    auto& slot = pictures_[q.texture.get()];
    if (slot) return slot.get();
    slot = std::make_unique<Picture>();
    slot->pixels = rgbaCopy(q.texture->surface());
    slot->opaque = slot->pixels && fullyOpaque(slot->pixels);
    return slot.get();
}

// The index must be below the number of frames given to the constructor; it isn't checked here.
void PlainLoopDrawer::draw(size_t frame) {
    if (!target_) return;
    const auto& quads = (*frames_)[frame].quads();
    if (clear_[frame]) {
        for (int y = 0; y < height_; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target_->pixels) +
                                                    y * target_->pitch);
            std::fill(row, row + width_, kSolidBlack);
        }
    }
    for (size_t i = first_[frame]; i < quads.size(); ++i) drawQuad(quads[i], *bound_[frame][i]);
}

// The key holds the full size, not the position or the visible part, so a sprite sliding over the
// edge keeps using one copy. The flips are two bits: both together give 3.
const SDL_Surface* PlainLoopDrawer::copyFor(const Picture& pic, const eng::QuadPlacement& p) {
    const CopyKey key{&pic,       p.source.x, p.source.y, p.source.w,
                      p.source.h, p.bounds.w, p.bounds.h, (p.flipX ? 1 : 0) | (p.flipY ? 2 : 0)};
    auto it = copies_.find(key);
    if (it != copies_.end()) return it->second;
    SDL_Surface* out =
        SDL_CreateRGBSurfaceWithFormat(0, p.bounds.w, p.bounds.h, 32, SDL_PIXELFORMAT_RGBA32);
    if (out) {
        SDL_Rect from{p.source.x, p.source.y, p.source.w, p.source.h};
        // The bilinear stretch reports failure with a nonzero result, and the plain stretch then
        // fills the copy instead.
        if (SDL_SoftStretchLinear(pic.pixels, &from, out, nullptr) != 0)
            SDL_SoftStretch(pic.pixels, &from, out, nullptr);
        flip(out, p.flipX, p.flipY);
    }
    // A surface that couldn't be made is stored as null too, so it isn't tried again and the quad
    // is left out.
    return copies_[key] = out;
}

void PlainLoopDrawer::drawQuad(const eng::DrawQuad& q, const Picture& pic) {
    const eng::QuadPlacement p = placed(q, width_, height_);
    if (!p.visible || !pic.pixels) return;
    const eng::QuadPlacement::Pixels& to = p.bounds;
    auto* base = static_cast<uint8_t*>(target_->pixels);
    const int x0 = std::max(to.x, 0), x1 = std::min(to.x + to.w, width_);
    const int y0 = std::max(to.y, 0), y1 = std::min(to.y + to.h, height_);
    if (!p.axisAligned) {
        eng::TurnedBlit blit;
        blit.source = pic.pixels;
        // An untextured quad has no source part of its own, so the whole white picture is used.
        if (q.texture) {
            blit.srcX = p.source.x, blit.srcY = p.source.y;
            blit.srcW = p.source.w, blit.srcH = p.source.h;
        } else {
            blit.srcW = pic.pixels->w, blit.srcH = pic.pixels->h;
        }
        blit.corner = p.corner, blit.right = p.right, blit.down = p.down;
        blit.color = q.color;
        blit.additive = q.additive;
        eng::blitTurned(target_, 0, 0, width_, height_, blit);
        return;
    }
    // Rows are written without further bounds checks, so an empty overlap has to end here.
    if (x0 >= x1 || y0 >= y1) return;
    const int n = x1 - x0;
    if (!q.texture) {
        for (int y = y0; y < y1; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(base + y * target_->pitch) + x0;
            if (q.color.a == 255 && !q.additive) {
                std::fill(row, row + n,
                          uint32_t(q.color.r) | uint32_t(q.color.g) << 8 |
                              uint32_t(q.color.b) << 16 | kSolidBlack);
            } else {
                fillRow(row, n, q.color, q.additive);
            }
        }
        return;
    }
    // The picture as it is, or its copy at this size.
    const bool asIs = to.w == p.source.w && to.h == p.source.h && !p.flipX && !p.flipY;
    const SDL_Surface* from = asIs ? pic.pixels : copyFor(pic, p);
    if (!from) return;
    // What was clipped off the left or top is skipped in the source as well. With to.x = -10, x0
    // is 0 and reading starts 10 pixels further in. A stretched copy holds just the part, so
    // source.x and source.y don't apply to it.
    const int fromX = (asIs ? p.source.x : 0) + x0 - to.x,
              fromY = (asIs ? p.source.y : 0) + y0 - to.y;
    const bool plainLook = q.color == eng::Color4B{255, 255, 255, 255} && !q.additive;
    Look look;
    look.r = q.color.r, look.g = q.color.g, look.b = q.color.b, look.a = q.color.a;
    look.additive = q.additive;
    look.overwrite = pic.opaque && q.color.a == 255 && !q.additive;
    for (int y = y0; y < y1; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(base + y * target_->pitch) + x0;
        const auto* in =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(from->pixels) +
                                              (fromY + y - y0) * from->pitch) +
            fromX;
        // The plain look can't share modulateRow(), because the rounding differs: white at alpha
        // 128 over black gives 255 * 128 >> 8 = 127 in blendRow() but 255 * 128 / 255 = 128 in
        // modulateRow().
        if (plainLook && look.overwrite) {
            std::memcpy(row, in, size_t(n) * 4);
        } else if (plainLook) {
            blendRow(row, in, n);
        } else {
            modulateRow(row, in, n, look);
        }
    }
}

}  // namespace bench
