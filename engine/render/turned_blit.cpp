#include "engine/render/turned_blit.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <type_traits>

#ifdef __SSE2__
#include <emmintrin.h>
#elif defined(__aarch64__)
#include <arm_neon.h>
#endif

namespace eng {

namespace {

struct Channels {
    int rShift, gShift, bShift, aShift;  // aShift < 0: no alpha
};

bool channelsOf(const SDL_PixelFormat* f, Channels& c) {
    if (f->BytesPerPixel != 4 || f->Rloss || f->Gloss || f->Bloss) return false;
    c = {f->Rshift, f->Gshift, f->Bshift, f->Amask ? int(f->Ashift) : -1};
    return true;
}

// The part of a row where 0 <= s < 1: s = s0 + ds * k for pixel k of the row.
void narrow(float s0, float ds, int& from, int& to) {
    if (ds == 0) {
        if (s0 < 0 || s0 >= 1) to = from - 1;
        return;
    }
    // Clamped first: a step of almost nothing puts the ends far outside what an int holds.
    const float lo = float(from) - 1, hi = float(to) + 1;
    float a = std::clamp((0 - s0) / ds, lo, hi), b = std::clamp((1 - s0) / ds, lo, hi);
    if (a > b) std::swap(a, b);
    from = std::max(from, int(std::ceil(a)));
    to = std::min(to, int(std::ceil(b)) - 1);
}

// The plain blend of one pixel over what lies beneath: (source * alpha + beneath * (255 - alpha)
// + 128) >> 8 per channel, the alpha beneath grown by what covers it (an opaque one stays opaque).
inline void blendOne(uint32_t sp, uint32_t& dp) {
    const uint32_t a = sp >> 24;
    if (a == 0) return;
    if (a == 255) {
        dp = sp;
        return;
    }
    const uint32_t d = dp, keep = 255 - a;
    const uint32_t rb = ((sp & 0xff00ff) * a + (d & 0xff00ff) * keep + 0x800080) >> 8;
    const uint32_t g = ((sp & 0xff00) * a + (d & 0xff00) * keep + 0x8000) >> 8;
    const uint32_t da = a + (((d >> 24) * (keep + 1)) >> 8);
    dp = (rb & 0xff00ff) | (g & 0xff00) | (da << 24);
}

#ifdef __SSE2__
// Four pixels at once, with the arithmetic of blendOne in sixteen-bit lanes: most runs of a
// picture are all clear or all solid and cost one test.
inline void blendFour(__m128i sp, uint32_t* out) {
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi32(255);
    const __m128i a = _mm_srli_epi32(sp, 24);
    const __m128i clear = _mm_cmpeq_epi32(a, zero), solid = _mm_cmpeq_epi32(a, full);
    const int clearBits = _mm_movemask_epi8(clear), solidBits = _mm_movemask_epi8(solid);
    auto* at = reinterpret_cast<__m128i*>(out);
    if (clearBits == 0xffff) return;
    if (solidBits == 0xffff) {
        _mm_storeu_si128(at, sp);
        return;
    }
    const __m128i half = _mm_set1_epi16(128), rgb = _mm_set1_epi32(0x00ffffff);
    const __m128i d = _mm_loadu_si128(at);
    const __m128i keep = _mm_sub_epi32(full, a);
    const __m128i a2 = _mm_or_si128(a, _mm_slli_epi32(a, 16));
    const __m128i k2 = _mm_or_si128(keep, _mm_slli_epi32(keep, 16));
    auto mix = [&](__m128i s16, __m128i d16, __m128i a16, __m128i k16) {
        const __m128i sum = _mm_add_epi16(_mm_mullo_epi16(s16, a16), _mm_mullo_epi16(d16, k16));
        return _mm_srli_epi16(_mm_add_epi16(sum, half), 8);
    };
    const __m128i lo = mix(_mm_unpacklo_epi8(sp, zero), _mm_unpacklo_epi8(d, zero),
                           _mm_unpacklo_epi32(a2, a2), _mm_unpacklo_epi32(k2, k2));
    const __m128i hi = mix(_mm_unpackhi_epi8(sp, zero), _mm_unpackhi_epi8(d, zero),
                           _mm_unpackhi_epi32(a2, a2), _mm_unpackhi_epi32(k2, k2));
    const __m128i da = _mm_add_epi32(
        a, _mm_srli_epi32(
               _mm_mullo_epi16(_mm_srli_epi32(d, 24), _mm_add_epi32(keep, _mm_set1_epi32(1))), 8));
    __m128i mixed =
        _mm_or_si128(_mm_and_si128(_mm_packus_epi16(lo, hi), rgb), _mm_slli_epi32(da, 24));
    mixed = _mm_or_si128(_mm_and_si128(solid, sp), _mm_andnot_si128(solid, mixed));
    mixed = _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, mixed));
    _mm_storeu_si128(at, mixed);
}
#elif defined(__aarch64__)
// The phone's four at a time, with the rounding of blendOne: each pixel's alpha byte spread over
// its four.
inline void blendFour(uint32x4_t sp, uint32_t* out) {
    const uint32x4_t a = vshrq_n_u32(sp, 24);
    if (vmaxvq_u32(a) == 0) return;
    if (vminvq_u32(a) == 255) {
        vst1q_u32(out, sp);
        return;
    }
    const uint8x16_t alphaBytes = {3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15};
    const uint32x4_t full = vdupq_n_u32(255), rgb = vdupq_n_u32(0x00ffffffu);
    const uint32x4_t d = vld1q_u32(out);
    const uint8x16_t s8 = vreinterpretq_u8_u32(sp), d8 = vreinterpretq_u8_u32(d);
    const uint8x16_t a8 = vqtbl1q_u8(s8, alphaBytes), keep = vmvnq_u8(a8);
    // (source * alpha + beneath * keep + 128) >> 8, narrowed back to bytes.
    auto mix = [](uint8x8_t s, uint8x8_t dd, uint8x8_t al, uint8x8_t kp) {
        return vrshrn_n_u16(vmlal_u8(vmull_u8(s, al), dd, kp), 8);
    };
    const uint8x16_t mixed8 =
        vcombine_u8(mix(vget_low_u8(s8), vget_low_u8(d8), vget_low_u8(a8), vget_low_u8(keep)),
                    mix(vget_high_u8(s8), vget_high_u8(d8), vget_high_u8(a8), vget_high_u8(keep)));
    const uint32x4_t da =
        vaddq_u32(a, vshrq_n_u32(vmulq_u32(vshrq_n_u32(d, 24), vsubq_u32(vdupq_n_u32(256), a)), 8));
    uint32x4_t mixed = vorrq_u32(vandq_u32(vreinterpretq_u32_u8(mixed8), rgb), vshlq_n_u32(da, 24));
    mixed = vbslq_u32(vceqq_u32(a, full), sp, mixed);
    mixed = vbslq_u32(vceqq_u32(a, vdupq_n_u32(0)), d, mixed);
    vst1q_u32(out, mixed);
}
#endif

// Positions past a span's end are never read; they only wrap, as unsigned sums may.
inline int32_t ahead(int32_t from, int32_t step, uint32_t n) {
    return int32_t(uint32_t(from) + n * uint32_t(step));
}

// One row span of a plain blit: each target pixel takes its nearest source pixel over it. Every
// position of the span lies inside the picture (the plan trims its ends).
void blendSpan(uint32_t* out, int count, int32_t u, int32_t v, int32_t du, int32_t dv,
               const TurnedBlit& b, uint32_t opaqueBits) {
    const int pitch = b.source->pitch;
    const uint8_t* part =
        static_cast<const uint8_t*>(b.source->pixels) + b.srcY * pitch + b.srcX * 4;
    auto fetch = [&](int32_t uu, int32_t vv) {
        return *reinterpret_cast<const uint32_t*>(part + (vv >> 16) * pitch + (uu >> 16) * 4) |
               opaqueBits;
    };
    int k = 0;
#ifdef __SSE2__
    // The four source offsets at once: whole u in the low half of each lane and whole v in the
    // high half, so one multiply-add gives u + v * row. Every position of the span lies inside
    // the picture, so both halves are positive and fit in sixteen bits while the picture does.
    const int rowPixels = pitch / 4;
    const bool offsetsFit = rowPixels < 32768 && b.srcW < 32768 && b.srcH < 32768;
    const auto* pixels = reinterpret_cast<const uint32_t*>(part);
    __m128i us = _mm_setr_epi32(u, ahead(u, du, 1), ahead(u, du, 2), ahead(u, du, 3));
    __m128i vs = _mm_setr_epi32(v, ahead(v, dv, 1), ahead(v, dv, 2), ahead(v, dv, 3));
    const __m128i stepU = _mm_set1_epi32(ahead(0, du, 4)), stepV = _mm_set1_epi32(ahead(0, dv, 4));
    const __m128i wholeV = _mm_set1_epi32(int(0xffff0000u)),
                  byRow = _mm_set1_epi32(rowPixels << 16 | 1);
    const __m128i opaque = _mm_set1_epi32(int(opaqueBits));
    for (; offsetsFit && k + 4 <= count; k += 4) {
        const __m128i offsets =
            _mm_madd_epi16(_mm_or_si128(_mm_srli_epi32(us, 16), _mm_and_si128(vs, wholeV)), byRow);
        us = _mm_add_epi32(us, stepU), vs = _mm_add_epi32(vs, stepV);
        u = ahead(u, du, 4), v = ahead(v, dv, 4);
        alignas(16) int32_t at[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(at), offsets);
        const __m128i sp = _mm_or_si128(_mm_setr_epi32(int(pixels[at[0]]), int(pixels[at[1]]),
                                                       int(pixels[at[2]]), int(pixels[at[3]])),
                                        opaque);
        blendFour(sp, out + k);
    }
#elif defined(__aarch64__)
    for (; k + 4 <= count; k += 4) {
        uint32_t four[4];
        for (uint32_t& p : four) p = fetch(u, v), u += du, v += dv;
        blendFour(vld1q_u32(four), out + k);
    }
#endif
    for (; k < count; ++k, u += du, v += dv) blendOne(fetch(u, v), out[k]);
}

// The same blend from samples already fetched, one after another.
void blendRun(uint32_t* out, int count, const uint32_t* samples, uint32_t opaqueBits) {
    int k = 0;
#ifdef __SSE2__
    const __m128i opaque = _mm_set1_epi32(int(opaqueBits));
    for (; k + 4 <= count; k += 4) {
        blendFour(
            _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(samples + k)), opaque),
            out + k);
    }
#elif defined(__aarch64__)
    const uint32x4_t opaque = vdupq_n_u32(opaqueBits);
    for (; k + 4 <= count; k += 4) blendFour(vorrq_u32(vld1q_u32(samples + k), opaque), out + k);
#endif
    for (; k < count; ++k) blendOne(samples[k] | opaqueBits, out[k]);
}

struct Look {
    Channels to, from;
    int cr, cg, cb, ca;
    bool tinted, plain;
    uint32_t opaqueBits;  // a source without alpha is opaque
};

bool lookOf(const SDL_Surface* target, const TurnedBlit& b, Look& l) {
    if (!target || !b.source || !channelsOf(target->format, l.to) ||
        !channelsOf(b.source->format, l.from) || b.srcW <= 0 || b.srcH <= 0) {
        return false;
    }
    l.cr = b.color.r, l.cg = b.color.g, l.cb = b.color.b, l.ca = b.color.a;
    l.tinted = (l.cr & l.cg & l.cb) != 255;
    // The common case, the picture in the target's own layout (as the renderer uploads it),
    // neither tinted, faded nor added: two channels at a time, no unpacking.
    const Channels &to = l.to, &from = l.from;
    const bool sameLayout = from.rShift == to.rShift && from.gShift == to.gShift &&
                            from.bShift == to.bShift && (from.aShift < 0 || from.aShift == 24) &&
                            (to.aShift < 0 || to.aShift == 24);
    l.plain = sameLayout && !l.tinted && l.ca == 255 && !b.additive;
    l.opaqueBits = from.aShift < 0 ? 0xff000000u : 0;
    return true;
}

// The source pixel a span's pixel takes: clamped inside the part shown for the general blend,
// whose spans are not trimmed.
inline uint32_t sampleAt(const TurnedBlit& b, bool plain, int32_t u, int32_t v) {
    const int su = plain ? u >> 16 : std::clamp(u >> 16, 0, b.srcW - 1);
    const int sv = plain ? v >> 16 : std::clamp(v >> 16, 0, b.srcH - 1);
    return *reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(b.source->pixels) +
                                              (b.srcY + sv) * b.source->pitch + (b.srcX + su) * 4);
}

// Tinted, faded, added or in another layout: one pixel at a time.
void blendGeneral(uint32_t& dp, uint32_t sp, const Look& l, bool additive) {
    const Channels &to = l.to, &from = l.from;
    const uint32_t rgbMask = (0xffu << to.rShift) | (0xffu << to.gShift) | (0xffu << to.bShift);
    int sa = from.aShift >= 0 ? int((sp >> from.aShift) & 0xff) : 255;
    if (l.ca != 255) sa = sa * l.ca / 255;
    if (sa == 0) return;
    int sr = int((sp >> from.rShift) & 0xff), sg = int((sp >> from.gShift) & 0xff);
    int sb = int((sp >> from.bShift) & 0xff);
    if (l.tinted) sr = sr * l.cr / 255, sg = sg * l.cg / 255, sb = sb * l.cb / 255;
    if (sa == 255 && !additive) {
        uint32_t out =
            (uint32_t(sr) << to.rShift) | (uint32_t(sg) << to.gShift) | (uint32_t(sb) << to.bShift);
        dp = to.aShift >= 0 ? out | (0xffu << to.aShift) : out | (dp & ~rgbMask);
        return;
    }
    // Weighted by its opacity, then over (or added to) what is there.
    sr = sr * sa / 255, sg = sg * sa / 255, sb = sb * sa / 255;
    int dr = int((dp >> to.rShift) & 0xff), dg = int((dp >> to.gShift) & 0xff);
    int db = int((dp >> to.bShift) & 0xff);
    int da = to.aShift >= 0 ? int((dp >> to.aShift) & 0xff) : 0;
    if (additive) {
        dr = std::min(255, dr + sr), dg = std::min(255, dg + sg), db = std::min(255, db + sb);
    } else {
        const int keep = 255 - sa;
        dr = sr + dr * keep / 255, dg = sg + dg * keep / 255, db = sb + db * keep / 255;
        da = sa + da * keep / 255;
    }
    const uint32_t out =
        (uint32_t(dr) << to.rShift) | (uint32_t(dg) << to.gShift) | (uint32_t(db) << to.bShift);
    dp = to.aShift >= 0 ? out | (uint32_t(da) << to.aShift) : out | (dp & ~rgbMask);
}

}  // namespace

bool planTurned(const SDL_Surface* target, const TurnedBlit& b, TurnedRows& plan, int rowFrom,
                int rowTo) {
    plan.rows.clear();
    plan.y0 = 0, plan.du = plan.dv = 0;
    Look look;
    if (!lookOf(target, b, look)) return false;
    plan.plain = look.plain;
    // Target point p = corner + s * right + t * down, (s, t) in [0, 1): the inverse map.
    const float det = b.right.x * b.down.y - b.down.x * b.right.y;
    if (!(std::fabs(det) >= 1e-6f) || std::isinf(det)) return true;  // edge on or no quad at all
    const float sx = b.down.y / det, sy = -b.down.x / det;           // ds per pixel along x and y
    const float tx = -b.right.y / det, ty = b.right.x / det;

    const float xs[4] = {b.corner.x, b.corner.x + b.right.x, b.corner.x + b.down.x,
                         b.corner.x + b.right.x + b.down.x};
    const float ys[4] = {b.corner.y, b.corner.y + b.right.y, b.corner.y + b.down.y,
                         b.corner.y + b.right.y + b.down.y};
    for (int k = 0; k < 4; ++k) {
        if (std::isnan(xs[k]) || std::isnan(ys[k])) return true;
    }
    // The quad's bounds on the target, clamped while still floats: a quad flung billions of
    // pixels away has corners no int holds. Not the clip's: rows start where the quad does, so a
    // quad drawn in pieces takes the pixels it takes drawn whole.
    auto within = [](float v, int size) { return std::clamp(v, -1.0f, float(size) + 1); };
    const int x0 = std::max(0, int(std::floor(within(*std::min_element(xs, xs + 4), target->w))));
    const int x1 =
        std::min(target->w, int(std::ceil(within(*std::max_element(xs, xs + 4), target->w))));
    // Rows are worked out each by itself: those outside the range asked for are left out.
    const int y0 =
        std::max({rowFrom, 0, int(std::floor(within(*std::min_element(ys, ys + 4), target->h)))});
    const int y1 = std::min(
        {rowTo, target->h, int(std::ceil(within(*std::max_element(ys, ys + 4), target->h)))});
    if (x0 >= x1 || y0 >= y1) return true;
    // Source positions in 16.16 fixed point: the picture is at most a few thousand pixels wide.
    constexpr float kOne = 65536.0f;
    // A picture squeezed to a sliver of a pixel shows nothing (and its steps would not fit).
    if (std::fabs(sx * float(b.srcW)) > 16384 || std::fabs(tx * float(b.srcH)) > 16384) return true;
    const auto du = int32_t(sx * float(b.srcW) * kOne), dv = int32_t(tx * float(b.srcH) * kOne);
    plan.y0 = y0, plan.du = du, plan.dv = dv;
    plan.rows.resize(size_t(y1 - y0));
    const int32_t limitU = b.srcW << 16, limitV = b.srcH << 16;
    auto inside = [&](int32_t uu, int32_t vv) {
        return uu >= 0 && uu < limitU && vv >= 0 && vv < limitV;
    };
    for (int y = y0; y < y1; ++y) {
        TurnedRows::Row& row = plan.rows[size_t(y - y0)];
        row = {0, -1, 0, 0};
        // At the centre of the row's first pixel.
        const float px = float(x0) + 0.5f - b.corner.x, py = float(y) + 0.5f - b.corner.y;
        const float s0 = px * sx + py * sy, t0 = px * tx + py * ty;
        int first = 0, last = x1 - x0 - 1;
        narrow(s0, sx, first, last);
        narrow(t0, tx, first, last);
        if (first > last) continue;
        int32_t u = int32_t((s0 + sx * float(first)) * float(b.srcW) * kOne);
        int32_t v = int32_t((t0 + tx * float(first)) * float(b.srcH) * kOne);
        if (look.plain) {
            // Rounding may put an end of the span a hair outside the picture: the ends are
            // trimmed until both lie inside, and as positions move in a straight line every
            // pixel between does too. The general blend clamps instead.
            int count = last - first + 1;
            while (count > 0 && !inside(u, v)) --count, u += du, v += dv, ++first;
            while (count > 0 && !inside(u + du * (count - 1), v + dv * (count - 1))) --count;
            last = first + count - 1;
            if (count == 0) continue;
        }
        row = {x0 + first, x0 + last, u, v};
    }
    return true;
}

bool turnedPlain(const SDL_Surface* target, const TurnedBlit& b) {
    Look look;
    return lookOf(target, b, look) && look.plain;
}

size_t turnedSamples(const TurnedRows& plan) {
    size_t n = 0;
    for (const TurnedRows::Row& r : plan.rows) n += size_t(std::max(0, r.last - r.first + 1));
    return n;
}

void sampleTurned(const TurnedBlit& b, const TurnedRows& plan, uint32_t* samples) {
    for (const TurnedRows::Row& r : plan.rows) {
        int32_t u = r.u, v = r.v;
        for (int x = r.first; x <= r.last; ++x, u += plan.du, v += plan.dv)
            *samples++ = sampleAt(b, plan.plain, u, v);
    }
}

bool drawTurned(SDL_Surface* target, int clipX, int clipY, int clipW, int clipH,
                const TurnedBlit& b, const TurnedRows& plan, const uint32_t* samples) {
    Look look;
    if (!lookOf(target, b, look) || look.plain != plan.plain) return false;
    const int yFrom = std::max(clipY, plan.y0);
    const int yTo = std::min(clipY + clipH, plan.y0 + int(plan.rows.size()));
    const int xFrom = std::max(clipX, 0), xTo = std::min(clipX + clipW, target->w) - 1;
    auto* dstBase = static_cast<uint8_t*>(target->pixels);
    size_t offset = 0;  // of the row's first sample
    for (int y = plan.y0; y < yTo; ++y) {
        const TurnedRows::Row& r = plan.rows[size_t(y - plan.y0)];
        const int n = std::max(0, r.last - r.first + 1);
        const size_t rowOffset = offset;
        offset += size_t(n);
        if (y < yFrom) continue;
        const int from = std::max(r.first, xFrom), to = std::min(r.last, xTo);
        if (from > to) continue;
        const int count = to - from + 1;
        const auto skip = uint32_t(from - r.first);
        const int32_t u = ahead(r.u, plan.du, skip), v = ahead(r.v, plan.dv, skip);
        uint32_t* out = reinterpret_cast<uint32_t*>(dstBase + y * target->pitch) + from;
        const uint32_t* in = samples ? samples + rowOffset + skip : nullptr;
        if (plan.plain) {
            if (in)
                blendRun(out, count, in, look.opaqueBits);
            else
                blendSpan(out, count, u, v, plan.du, plan.dv, b, look.opaqueBits);
            continue;
        }
        for (int k = 0; k < count; ++k) {
            const uint32_t sp = in ? in[k]
                                   : sampleAt(b, false, ahead(u, plan.du, uint32_t(k)),
                                              ahead(v, plan.dv, uint32_t(k)));
            blendGeneral(out[k], sp, look, b.additive);
        }
    }
    return true;
}

bool blitTurned(SDL_Surface* target, int clipX, int clipY, int clipW, int clipH,
                const TurnedBlit& b) {
    // Kept from call to call: drawing a frame allocates nothing.
    thread_local TurnedRows plan;
    if (!planTurned(target, b, plan, clipY, clipY + clipH)) return false;
    return drawTurned(target, clipX, clipY, clipW, clipH, b, plan, nullptr);
}

}  // namespace eng
