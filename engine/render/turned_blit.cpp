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

// One row span of a plain blit: each target pixel takes its nearest source pixel over it.
void blendSpan(uint32_t* out, int count, int32_t u, int32_t v, int32_t du, int32_t dv,
               const TurnedBlit& b, const uint8_t* srcBase, uint32_t opaqueBits) {
    const int pitch = b.source->pitch;
    const int32_t limitU = b.srcW << 16, limitV = b.srcH << 16;
    auto inside = [&](int32_t uu, int32_t vv) {
        return uu >= 0 && uu < limitU && vv >= 0 && vv < limitV;
    };
    // Rounding may put an end of the span a hair outside the picture: the ends are trimmed until
    // both lie inside, and as positions move in a straight line every pixel between does too.
    while (count > 0 && !inside(u, v)) --count, u += du, v += dv, ++out;
    while (count > 0 && !inside(u + du * (count - 1), v + dv * (count - 1))) --count;
    const uint8_t* part = srcBase + b.srcY * pitch + b.srcX * 4;
    auto fetch = [&](int32_t uu, int32_t vv) {
        return *reinterpret_cast<const uint32_t*>(part + (vv >> 16) * pitch + (uu >> 16) * 4) |
               opaqueBits;
    };
    int k = 0;
#ifdef __SSE2__
    // Four at a time: most runs of a picture are all clear or all solid, and the rest blend in
    // sixteen-bit lanes with the same arithmetic as one at a time below.
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi32(255);
    const __m128i half = _mm_set1_epi16(128), rgb = _mm_set1_epi32(0x00ffffff);
    // The four source offsets at once: whole u in the low half of each lane and whole v in the
    // high half, so one multiply-add gives u + v * row. Every position of the span lies inside
    // the picture, so both halves are positive and fit in sixteen bits while the picture does.
    const int rowPixels = pitch / 4;
    const bool offsetsFit = rowPixels < 32768 && b.srcW < 32768 && b.srcH < 32768;
    const auto* pixels = reinterpret_cast<const uint32_t*>(part);
    // Positions past the span's end are never read; they only wrap, as unsigned sums may.
    auto ahead = [](int32_t from, int32_t step, uint32_t n) {
        return int32_t(uint32_t(from) + n * uint32_t(step));
    };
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
        auto lane = [&](auto n) {
            return pixels[_mm_cvtsi128_si32(_mm_shuffle_epi32(offsets, decltype(n)::value))];
        };
        const __m128i sp = _mm_or_si128(_mm_setr_epi32(int(pixels[_mm_cvtsi128_si32(offsets)]),
                                                       int(lane(std::integral_constant<int, 1>())),
                                                       int(lane(std::integral_constant<int, 2>())),
                                                       int(lane(std::integral_constant<int, 3>()))),
                                        opaque);
        const __m128i a = _mm_srli_epi32(sp, 24);
        const __m128i clear = _mm_cmpeq_epi32(a, zero), solid = _mm_cmpeq_epi32(a, full);
        const int clearBits = _mm_movemask_epi8(clear), solidBits = _mm_movemask_epi8(solid);
        auto* at = reinterpret_cast<__m128i*>(out + k);
        if (clearBits == 0xffff) continue;
        if (solidBits == 0xffff) {
            _mm_storeu_si128(at, sp);
            continue;
        }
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
            a,
            _mm_srli_epi32(
                _mm_mullo_epi16(_mm_srli_epi32(d, 24), _mm_add_epi32(keep, _mm_set1_epi32(1))), 8));
        __m128i mixed =
            _mm_or_si128(_mm_and_si128(_mm_packus_epi16(lo, hi), rgb), _mm_slli_epi32(da, 24));
        mixed = _mm_or_si128(_mm_and_si128(solid, sp), _mm_andnot_si128(solid, mixed));
        mixed = _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, mixed));
        _mm_storeu_si128(at, mixed);
    }
#elif defined(__aarch64__)
    // The phone's four at a time, fetched one by one and blended in sixteen-bit lanes with the
    // same rounding as below: each pixel's alpha byte spread over its four.
    const uint8x16_t alphaBytes = {3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15};
    const uint32x4_t full = vdupq_n_u32(255), rgb = vdupq_n_u32(0x00ffffffu);
    for (; k + 4 <= count; k += 4) {
        uint32_t four[4];
        for (uint32_t& p : four) p = fetch(u, v), u += du, v += dv;
        const uint32x4_t sp = vld1q_u32(four);
        const uint32x4_t a = vshrq_n_u32(sp, 24);
        if (vmaxvq_u32(a) == 0) continue;
        if (vminvq_u32(a) == 255) {
            vst1q_u32(out + k, sp);
            continue;
        }
        const uint32x4_t d = vld1q_u32(out + k);
        const uint8x16_t s8 = vreinterpretq_u8_u32(sp), d8 = vreinterpretq_u8_u32(d);
        const uint8x16_t a8 = vqtbl1q_u8(s8, alphaBytes), keep = vmvnq_u8(a8);
        // (source * alpha + beneath * keep + 128) >> 8, narrowed back to bytes.
        auto mix = [](uint8x8_t s, uint8x8_t dd, uint8x8_t al, uint8x8_t kp) {
            return vrshrn_n_u16(vmlal_u8(vmull_u8(s, al), dd, kp), 8);
        };
        const uint8x16_t mixed8 = vcombine_u8(
            mix(vget_low_u8(s8), vget_low_u8(d8), vget_low_u8(a8), vget_low_u8(keep)),
            mix(vget_high_u8(s8), vget_high_u8(d8), vget_high_u8(a8), vget_high_u8(keep)));
        const uint32x4_t da = vaddq_u32(
            a, vshrq_n_u32(vmulq_u32(vshrq_n_u32(d, 24), vsubq_u32(vdupq_n_u32(256), a)), 8));
        uint32x4_t mixed =
            vorrq_u32(vandq_u32(vreinterpretq_u32_u8(mixed8), rgb), vshlq_n_u32(da, 24));
        mixed = vbslq_u32(vceqq_u32(a, full), sp, mixed);
        mixed = vbslq_u32(vceqq_u32(a, vdupq_n_u32(0)), d, mixed);
        vst1q_u32(out + k, mixed);
    }
#endif
    for (; k < count; ++k, u += du, v += dv) {
        const uint32_t sp = fetch(u, v);
        const uint32_t a = sp >> 24;
        if (a == 0) continue;
        if (a == 255) {
            out[k] = sp;
            continue;
        }
        const uint32_t d = out[k], keep = 255 - a;
        const uint32_t rb = ((sp & 0xff00ff) * a + (d & 0xff00ff) * keep + 0x800080) >> 8;
        const uint32_t g = ((sp & 0xff00) * a + (d & 0xff00) * keep + 0x8000) >> 8;
        // The alpha of what lies beneath grows by what covers it (an opaque one stays opaque).
        const uint32_t da = a + (((d >> 24) * (keep + 1)) >> 8);
        out[k] = (rb & 0xff00ff) | (g & 0xff00) | (da << 24);
    }
}

}  // namespace

bool blitTurned(SDL_Surface* target, int clipX, int clipY, int clipW, int clipH,
                const TurnedBlit& b) {
    Channels to, from;
    if (!target || !b.source || !channelsOf(target->format, to) ||
        !channelsOf(b.source->format, from) || b.srcW <= 0 || b.srcH <= 0) {
        return false;
    }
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
    // The quad's bounds, clamped to the target's while still floats: a quad flung billions of
    // pixels away has corners no int holds.
    auto within = [](float v, int size) { return std::clamp(v, -1.0f, float(size) + 1); };
    const int x0 =
        std::max({clipX, 0, int(std::floor(within(*std::min_element(xs, xs + 4), target->w)))});
    const int x1 = std::min({clipX + clipW, target->w,
                             int(std::ceil(within(*std::max_element(xs, xs + 4), target->w)))});
    const int y0 =
        std::max({clipY, 0, int(std::floor(within(*std::min_element(ys, ys + 4), target->h)))});
    const int y1 = std::min({clipY + clipH, target->h,
                             int(std::ceil(within(*std::max_element(ys, ys + 4), target->h)))});
    if (x0 >= x1 || y0 >= y1) return true;

    const int cr = b.color.r, cg = b.color.g, cb = b.color.b, ca = b.color.a;
    const bool tinted = (cr & cg & cb) != 255;
    const auto* srcBase = static_cast<const uint8_t*>(b.source->pixels);
    auto* dstBase = static_cast<uint8_t*>(target->pixels);
    const uint32_t rgbMask = (0xffu << to.rShift) | (0xffu << to.gShift) | (0xffu << to.bShift);
    // The common case, the picture in the target's own layout (as the renderer uploads it),
    // neither tinted, faded nor added: two channels at a time, no unpacking.
    const bool sameLayout = from.rShift == to.rShift && from.gShift == to.gShift &&
                            from.bShift == to.bShift && (from.aShift < 0 || from.aShift == 24) &&
                            (to.aShift < 0 || to.aShift == 24);
    const bool plain = sameLayout && !tinted && ca == 255 && !b.additive;
    // A source without alpha is opaque; a target without it keeps its top byte as it is.
    const uint32_t opaqueBits = from.aShift < 0 ? 0xff000000u : 0;
    // Source positions in 16.16 fixed point: the picture is at most a few thousand pixels wide.
    constexpr float kOne = 65536.0f;
    // A picture squeezed to a sliver of a pixel shows nothing (and its steps would not fit).
    if (std::fabs(sx * float(b.srcW)) > 16384 || std::fabs(tx * float(b.srcH)) > 16384) return true;
    const auto du = int32_t(sx * float(b.srcW) * kOne), dv = int32_t(tx * float(b.srcH) * kOne);
    for (int y = y0; y < y1; ++y) {
        // At the centre of the row's first pixel.
        const float px = float(x0) + 0.5f - b.corner.x, py = float(y) + 0.5f - b.corner.y;
        const float s0 = px * sx + py * sy, t0 = px * tx + py * ty;
        int first = 0, last = x1 - x0 - 1;
        narrow(s0, sx, first, last);
        narrow(t0, tx, first, last);
        if (first > last) continue;
        auto* row = reinterpret_cast<uint32_t*>(dstBase + y * target->pitch) + x0;
        int32_t u = int32_t((s0 + sx * float(first)) * float(b.srcW) * kOne);
        int32_t v = int32_t((t0 + tx * float(first)) * float(b.srcH) * kOne);
        if (plain) {
            blendSpan(row + first, last - first + 1, u, v, du, dv, b, srcBase, opaqueBits);
            continue;
        }
        for (int k = first; k <= last; ++k, u += du, v += dv) {
            const int su = std::clamp(u >> 16, 0, b.srcW - 1);
            const int sv = std::clamp(v >> 16, 0, b.srcH - 1);
            const uint32_t sp = *reinterpret_cast<const uint32_t*>(
                srcBase + (b.srcY + sv) * b.source->pitch + (b.srcX + su) * 4);
            int sa = from.aShift >= 0 ? int((sp >> from.aShift) & 0xff) : 255;
            if (ca != 255) sa = sa * ca / 255;
            if (sa == 0) continue;
            int sr = int((sp >> from.rShift) & 0xff), sg = int((sp >> from.gShift) & 0xff);
            int sb = int((sp >> from.bShift) & 0xff);
            if (tinted) sr = sr * cr / 255, sg = sg * cg / 255, sb = sb * cb / 255;
            uint32_t& dp = row[k];
            if (sa == 255 && !b.additive) {
                uint32_t out = (uint32_t(sr) << to.rShift) | (uint32_t(sg) << to.gShift) |
                               (uint32_t(sb) << to.bShift);
                dp = to.aShift >= 0 ? out | (0xffu << to.aShift) : out | (dp & ~rgbMask);
                continue;
            }
            // Weighted by its opacity, then over (or added to) what is there.
            sr = sr * sa / 255, sg = sg * sa / 255, sb = sb * sa / 255;
            int dr = int((dp >> to.rShift) & 0xff), dg = int((dp >> to.gShift) & 0xff);
            int db = int((dp >> to.bShift) & 0xff);
            int da = to.aShift >= 0 ? int((dp >> to.aShift) & 0xff) : 0;
            if (b.additive) {
                dr = std::min(255, dr + sr), dg = std::min(255, dg + sg),
                db = std::min(255, db + sb);
            } else {
                const int keep = 255 - sa;
                dr = sr + dr * keep / 255, dg = sg + dg * keep / 255, db = sb + db * keep / 255;
                da = sa + da * keep / 255;
            }
            const uint32_t out = (uint32_t(dr) << to.rShift) | (uint32_t(dg) << to.gShift) |
                                 (uint32_t(db) << to.bShift);
            dp = to.aShift >= 0 ? out | (uint32_t(da) << to.aShift) : out | (dp & ~rgbMask);
        }
    }
    return true;
}

}  // namespace eng
