/*
 * Draws an unscaled rectangle of one 32-bit picture onto another surface by working on the pixels
 * directly. prepareStraightRows decides whether the two formats and the way of drawing are ones
 * these loops handle, and boils them down to a look; drawStraightRow then copies, blends or
 * modulates one row by it, and blitStraight clips the rectangle and walks its rows. A false answer
 * comes before any pixel is touched, so the caller can still draw another way. The vector loops
 * take four pixels at a time and the one-pixel functions the rest, so both must give the same
 * bytes.
 */
#include "engine/render/straight_blit.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#elif defined(__aarch64__)
#include <arm_neon.h>
#endif

namespace eng {

namespace {

// No loss means a channel has its full eight bits. Alpha is not asked about, so a format with an
// unused fourth byte passes too.
bool wholeBytes(const SDL_PixelFormat* f) {
    return f->BytesPerPixel == 4 && !f->Rloss && !f->Gloss && !f->Bloss;
}

bool sameColourPlaces(const SDL_PixelFormat* a, const SDL_PixelFormat* b) {
    return a->Rshift == b->Rshift && a->Gshift == b->Gshift && a->Bshift == b->Bshift;
}

// SDL's blend of one pixel, to the bit: each channel is (source * alpha >> 8) plus (beneath *
// (255 - alpha) >> 8), and the top byte grows by the source alpha the same way (times 255).
// Clear pixels leave what is there, solid ones replace it.
uint32_t blendPixel(uint32_t s, uint32_t d) {
    // A worked channel: 200 at alpha 128 over 100 gives (25600 >> 8) + (12700 >> 8) = 100 + 49 =
    // 149.
    const uint32_t a = s >> 24;
    if (a == 0) return d;
    if (a == 255) return s;
    const uint32_t keep = 255 - a;
    // Two channels share one multiplication: each has eight free bits above it, enough for a
    // product of two bytes, and the mask drops the remainder the upper one shifts down into the
    // gap.
    const uint32_t rb =
        ((((s & 0xff00ff) * a) >> 8) & 0xff00ff) + ((((d & 0xff00ff) * keep) >> 8) & 0xff00ff);
    const uint32_t g = ((((s >> 8) & 0xff) * a) >> 8) + ((((d >> 8) & 0xff) * keep) >> 8);
    const uint32_t top = ((a * 255) >> 8) + (((d >> 24) * keep) >> 8);
    return rb | (g << 8) | (top << 24);
}

void blendRow(uint32_t* out, const uint32_t* in, int count) {
    int k = 0;
#ifdef __SSE2__
    // Four at a time: most runs of a picture are all clear or all solid, and the rest blend in
    // sixteen-bit lanes with the same arithmetic as blendPixel.
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi32(255);
    const __m128i low8 = _mm_set1_epi16(255), topLanes = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    for (; k + 4 <= count; k += 4) {
        const __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + k));
        const __m128i a = _mm_srli_epi32(sp, 24);
        const __m128i clear = _mm_cmpeq_epi32(a, zero), solid = _mm_cmpeq_epi32(a, full);
        auto* at = reinterpret_cast<__m128i*>(out + k);
        if (_mm_movemask_epi8(clear) == 0xffff) continue;
        if (_mm_movemask_epi8(solid) == 0xffff) {
            _mm_storeu_si128(at, sp);
            continue;
        }
        const __m128i d = _mm_loadu_si128(at);
        // Alpha is doubled into both halves of its pixel, so that unpacking it against itself
        // below fills all four sixteen-bit lanes.
        const __m128i a2 = _mm_or_si128(a, _mm_slli_epi32(a, 16));
        auto mix = [&](__m128i s16, __m128i d16, __m128i a16) {
            // OR with 255 makes the alpha lane's multiplier 255 whatever the alpha was, and XOR
            // with 255 turns a byte a into 255 - a.
            const __m128i by = _mm_or_si128(a16, topLanes), keep = _mm_xor_si128(a16, low8);
            return _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(s16, by), 8),
                                 _mm_srli_epi16(_mm_mullo_epi16(d16, keep), 8));
        };
        const __m128i lo = mix(_mm_unpacklo_epi8(sp, zero), _mm_unpacklo_epi8(d, zero),
                               _mm_unpacklo_epi32(a2, a2));
        const __m128i hi = mix(_mm_unpackhi_epi8(sp, zero), _mm_unpackhi_epi8(d, zero),
                               _mm_unpackhi_epi32(a2, a2));
        __m128i mixed = _mm_packus_epi16(lo, hi);
        // In a group of mixed pixels the arithmetic would spoil the extremes: a solid 255 comes
        // out as 255 * 255 >> 8 = 254. Solid pixels are therefore taken back from the source and
        // clear ones from the target, as blendPixel does.
        mixed = _mm_or_si128(_mm_and_si128(solid, sp), _mm_andnot_si128(solid, mixed));
        mixed = _mm_or_si128(_mm_and_si128(clear, d), _mm_andnot_si128(clear, mixed));
        _mm_storeu_si128(at, mixed);
    }
#elif defined(__aarch64__)
    // The phone's four at a time, the same arithmetic in the same sixteen-bit lanes: the alpha
    // byte of each pixel spread over its four, the top one's multiplier 255.
    const uint8x16_t alphaBytes = {3, 3, 3, 3, 7, 7, 7, 7, 11, 11, 11, 11, 15, 15, 15, 15};
    const uint32x4_t topByte = vdupq_n_u32(0xff000000u), full = vdupq_n_u32(255);
    for (; k + 4 <= count; k += 4) {
        const uint32x4_t sp = vld1q_u32(in + k);
        const uint32x4_t a = vshrq_n_u32(sp, 24);
        if (vmaxvq_u32(a) == 0) continue;
        if (vminvq_u32(a) == 255) {
            vst1q_u32(out + k, sp);
            continue;
        }
        const uint32x4_t d = vld1q_u32(out + k);
        const uint8x16_t s8 = vreinterpretq_u8_u32(sp), d8 = vreinterpretq_u8_u32(d);
        const uint8x16_t a8 = vqtbl1q_u8(s8, alphaBytes);
        const uint8x16_t by = vorrq_u8(a8, vreinterpretq_u8_u32(topByte)), keep = vmvnq_u8(a8);
        auto mix = [](uint8x8_t s, uint8x8_t dd, uint8x8_t b, uint8x8_t kp) {
            // The two shifted products add up to less than 256, so narrowing by cutting off the
            // high byte loses nothing.
            return vmovn_u16(
                vaddq_u16(vshrq_n_u16(vmull_u8(s, b), 8), vshrq_n_u16(vmull_u8(dd, kp), 8)));
        };
        const uint8x16_t mixed8 = vcombine_u8(
            mix(vget_low_u8(s8), vget_low_u8(d8), vget_low_u8(by), vget_low_u8(keep)),
            mix(vget_high_u8(s8), vget_high_u8(d8), vget_high_u8(by), vget_high_u8(keep)));
        uint32x4_t mixed = vreinterpretq_u32_u8(mixed8);
        mixed = vbslq_u32(vceqq_u32(a, full), sp, mixed);
        mixed = vbslq_u32(vceqq_u32(a, vdupq_n_u32(0)), d, mixed);
        vst1q_u32(out + k, mixed);
    }
#endif
    // Takes what the fours left, as 2 of 10 pixels, or the whole row where neither vector loop is
    // built.
    for (; k < count; ++k) out[k] = blendPixel(in[k], out[k]);
}

// How a tinted, faded or added picture is drawn: the multiplier of each byte of a pixel (the
// tint's channels where the layout keeps them, the fade on the alpha byte), and what is done with
// the result.
using Look = StraightRowLook;

// x / 255 rounded down, exact for every product of two bytes.
inline uint32_t div255(uint32_t x) {
    // 255 gives (255 + 1 + 0) >> 8 = 1 while 254 gives 0, and the largest product, 65025, gives
    // 65280 >> 8 = 255.
    return (x + 1 + (x >> 8)) >> 8;
}

// Each byte is first scaled by its multiplier, which makes c[3] the source alpha after the fade;
// only then is colour weighted by that alpha. A source of 200, solid and faded by 128, over 100
// gives 100 + 49 = 149.
uint32_t modulatePixel(uint32_t s, uint32_t d, const Look& look) {
    s |= look.opaqueBits;
    uint32_t c[4];
    for (int i = 0; i < 4; ++i) c[i] = div255(((s >> (8 * i)) & 255) * look.mul[i]);
    uint32_t out = 0;
    for (int i = 0; i < 4; ++i) {
        uint32_t v = c[i];
        if (!look.overwrite) {
            const uint32_t beneath = (d >> (8 * i)) & 255;
            if (i < 3) v = div255(v * c[3]);
            if (look.additive) {
                // Adding leaves the target's alpha alone and stops colour at 255, since a sum such
                // as 200 + 100 would spill into the next byte.
                v = i == 3 ? beneath : std::min(255u, v + beneath);
            } else {
                // Cannot pass 255: the first part is at most c[3] and the second at most 255 -
                // c[3].
                v += div255(beneath * (255 - c[3]));
            }
        }
        out |= v << (8 * i);
    }
    return look.targetAlpha ? out : out & 0x00ffffffu;
}

void modulateRow(uint32_t* out, const uint32_t* in, int count, const Look& look) {
    int k = 0;
    const uint32_t keptBits = look.targetAlpha ? 0xffffffffu : 0x00ffffffu;
#ifdef __SSE2__
    // Four at a time in sixteen-bit lanes, x / 255 as (x * 0x8081) >> 23 (exact for every
    // product of two bytes). A clear run covers nothing and adds nothing.
    const __m128i zero = _mm_setzero_si128(), magic = _mm_set1_epi16(int16_t(0x8081));
    const __m128i low8 = _mm_set1_epi16(255), alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
    const __m128i mul = _mm_setr_epi16(look.mul[0], look.mul[1], look.mul[2], look.mul[3],
                                       look.mul[0], look.mul[1], look.mul[2], look.mul[3]);
    const __m128i opaque = _mm_set1_epi32(int(look.opaqueBits)),
                  kept = _mm_set1_epi32(int(keptBits));
    const __m128i alphaBytes = _mm_set1_epi32(int(0xff000000u));
    auto div = [&](__m128i x) { return _mm_srli_epi16(_mm_mulhi_epu16(x, magic), 7); };
    auto look16 = [&](__m128i s16, __m128i d16) {
        const __m128i c = look.tinted ? div(_mm_mullo_epi16(s16, mul)) : s16;
        if (look.overwrite) return c;
        // 0xff picks lane 3 for all four places, spreading each pixel's faded alpha over its own
        // lanes.
        const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(c, 0xff), 0xff);
        // The colour weighted by its alpha; the alpha lane times 255 stays as it is.
        const __m128i by =
            _mm_or_si128(_mm_andnot_si128(alphaLanes, a), _mm_and_si128(alphaLanes, low8));
        const __m128i weighted = div(_mm_mullo_epi16(c, by));
        if (look.additive) {
            const __m128i sum = _mm_add_epi16(weighted, d16);  // packed with saturation
            return _mm_or_si128(_mm_andnot_si128(alphaLanes, sum), _mm_and_si128(alphaLanes, d16));
        }
        return _mm_add_epi16(weighted, div(_mm_mullo_epi16(d16, _mm_xor_si128(a, low8))));
    };
    // Solid pixels (most of a picture) all take the fade itself as their alpha: the weights are
    // constants, and a picture only faded is weighted in one step (its colour times 255 / 255).
    const __m128i fade = _mm_set1_epi16(look.mul[3]), fadeKeep = _mm_set1_epi16(255 - look.mul[3]);
    const __m128i byFade =
        _mm_or_si128(_mm_andnot_si128(alphaLanes, fade), _mm_and_si128(alphaLanes, low8));
    const bool colourTinted = look.mul[0] != 255 || look.mul[1] != 255 || look.mul[2] != 255;
    auto solid16 = [&](__m128i s16, __m128i d16) {
        if (look.overwrite) return div(_mm_mullo_epi16(s16, mul));
        __m128i weighted;
        if (!colourTinted) {
            weighted = div(_mm_mullo_epi16(s16, fade));
        } else {
            const __m128i c = div(_mm_mullo_epi16(s16, mul));
            // Solid and unfaded, nothing beneath would be kept, so the tinted colour is the
            // result, unless it is to be added.
            if (look.overwrite || look.mul[3] == 255) {
                if (!look.additive) return c;
                weighted = c;
            } else {
                weighted = div(_mm_mullo_epi16(c, byFade));
            }
        }
        if (look.additive) {
            const __m128i sum = _mm_add_epi16(weighted, d16);
            return _mm_or_si128(_mm_andnot_si128(alphaLanes, sum), _mm_and_si128(alphaLanes, d16));
        }
        return _mm_add_epi16(weighted, div(_mm_mullo_epi16(d16, fadeKeep)));
    };
    for (; k + 4 <= count; k += 4) {
        // The opaque bits go in before the tests on alpha, so a picture without alpha counts as
        // solid whatever its top byte holds.
        const __m128i sp =
            _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(in + k)), opaque);
        auto* at = reinterpret_cast<__m128i*>(out + k);
        const __m128i d = _mm_loadu_si128(at);
        const __m128i alpha = _mm_and_si128(sp, alphaBytes);
        // Not for overwriting, where a clear pixel still replaces what is there. Even a skipped
        // run has its top byte cleared when the target has no alpha, to match modulatePixel.
        if (!look.overwrite && _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero)) == 0xffff) {
            if (!look.targetAlpha) _mm_storeu_si128(at, _mm_and_si128(d, kept));
            continue;
        }
        const __m128i slo = _mm_unpacklo_epi8(sp, zero), shi = _mm_unpackhi_epi8(sp, zero);
        const __m128i dlo = _mm_unpacklo_epi8(d, zero), dhi = _mm_unpackhi_epi8(d, zero);
        __m128i mixed;
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(alpha, alphaBytes)) == 0xffff) {
            mixed = _mm_packus_epi16(solid16(slo, dlo), solid16(shi, dhi));
        } else {
            mixed = _mm_packus_epi16(look16(slo, dlo), look16(shi, dhi));
        }
        _mm_storeu_si128(at, _mm_and_si128(mixed, kept));
    }
#elif defined(__aarch64__)
    // The phone's four at a time: byte products widened to sixteen bits, x / 255 as the high
    // byte of x + 1 + (x >> 8), narrowed straight back to bytes.
    const uint8x8_t mul = {look.mul[0], look.mul[1], look.mul[2], look.mul[3],
                           look.mul[0], look.mul[1], look.mul[2], look.mul[3]};
    const uint8x8_t alphaOf = {3, 3, 3, 3, 7, 7, 7, 7};
    const uint8x8_t alphaLanes = vreinterpret_u8_u32(vdup_n_u32(0xff000000u));
    const uint32x4_t opaque = vdupq_n_u32(look.opaqueBits), kept = vdupq_n_u32(keptBits);
    const uint16x8_t one = vdupq_n_u16(1);
    // The narrowing add keeps the high byte of the sum, which is the shift by 8 of div255; the sum
    // is at most 65280, so sixteen bits hold it.
    auto div = [&](uint16x8_t x) { return vaddhn_u16(vaddq_u16(x, one), vshrq_n_u16(x, 8)); };
    auto look8 = [&](uint8x8_t s8, uint8x8_t d8) {
        const uint8x8_t c = look.tinted ? div(vmull_u8(s8, mul)) : s8;
        if (look.overwrite) return c;
        const uint8x8_t a = vtbl1_u8(c, alphaOf);
        const uint8x8_t weighted = div(vmull_u8(c, vorr_u8(a, alphaLanes)));
        if (look.additive) return vbsl_u8(alphaLanes, d8, vqadd_u8(weighted, d8));
        return vadd_u8(weighted, div(vmull_u8(d8, vmvn_u8(a))));
    };
    for (; k + 4 <= count; k += 4) {
        const uint32x4_t sp = vorrq_u32(vld1q_u32(in + k), opaque);
        const uint32x4_t d = vld1q_u32(out + k);
        if (!look.overwrite && vmaxvq_u32(vshrq_n_u32(sp, 24)) == 0) {
            if (!look.targetAlpha) vst1q_u32(out + k, vandq_u32(d, kept));
            continue;
        }
        const uint8x16_t s8 = vreinterpretq_u8_u32(sp), d8 = vreinterpretq_u8_u32(d);
        const uint8x16_t mixed = vcombine_u8(look8(vget_low_u8(s8), vget_low_u8(d8)),
                                             look8(vget_high_u8(s8), vget_high_u8(d8)));
        vst1q_u32(out + k, vandq_u32(vreinterpretq_u32_u8(mixed), kept));
    }
#endif
    for (; k < count; ++k) out[k] = modulatePixel(in[k], out[k], look);
}

}  // namespace

// Fills look only when it returns true. Blending needs the colours in the same places on both
// sides and any alpha in the top byte, for the loops find it there without asking the format.
bool prepareStraightRows(const SDL_PixelFormat* to, const SDL_PixelFormat* from,
                         const StraightBlit& b, StraightRowLook& look) {
    if (!to || !from || !wholeBytes(to) || !wholeBytes(from)) return false;
    const bool tinted = (b.color.r & b.color.g & b.color.b) != 255;
    const bool modulated = tinted || b.color.a != 255 || b.additive;
    if (b.overwrite) {
        // Overwriting moves pixels as they are, so the formats must be the same, and it cannot
        // also add.
        if (from->format != to->format || b.additive) return false;
    } else if ((from->Amask && from->Ashift != 24) || !sameColourPlaces(from, to) ||
               (to->Amask && to->Ashift != 24)) {
        return false;
    } else if (!from->Amask && (!modulated || (!tinted && !b.additive))) {
        // Blended by nothing, or faded alone: SDL's per-picture alpha, another rounding.
        return false;
    }
    look = {};
    look.mode = modulated     ? StraightRowLook::Mode::modulate
                : b.overwrite ? StraightRowLook::Mode::copy
                              : StraightRowLook::Mode::blend;
    if (modulated) {
        // The shift tells the byte: a red at shift 16 has its multiplier at index 2, whichever
        // order the layout has.
        look.mul[to->Rshift / 8] = b.color.r;
        look.mul[to->Gshift / 8] = b.color.g;
        look.mul[to->Bshift / 8] = b.color.b;
        look.mul[3] = b.color.a;
        look.tinted = tinted || b.color.a != 255;
        look.additive = b.additive;
        look.overwrite = b.overwrite;
        look.targetAlpha = to->Amask != 0;
        look.opaqueBits = from->Amask ? 0 : 0xff000000u;
    }
    return true;
}

// look must come from a true prepareStraightRows for the same pair of formats; the row itself
// checks nothing. out and in may not overlap when copying.
void drawStraightRow(uint32_t* out, const uint32_t* in, int count, const StraightRowLook& look) {
    switch (look.mode) {
        case StraightRowLook::Mode::modulate:
            modulateRow(out, in, count, look);
            break;
        case StraightRowLook::Mode::copy:
            std::memcpy(out, in, size_t(count) * 4);
            break;
        case StraightRowLook::Mode::blend:
            blendRow(out, in, count);
            break;
    }
}

bool blitStraight(SDL_Surface* target, int clipX, int clipY, int clipW, int clipH,
                  const StraightBlit& b) {
    if (!target || !b.source || !target->pixels || !b.source->pixels) return false;
    StraightRowLook look;
    if (!prepareStraightRows(target->format, b.source->format, b, look)) return false;
    // The source rectangle is refused when it reaches outside the picture, not clipped: clipping
    // below follows the target alone.
    if (b.srcX < 0 || b.srcY < 0 || b.w < 0 || b.h < 0 || b.srcX + b.w > b.source->w ||
        b.srcY + b.h > b.source->h) {
        return false;
    }
    // Clipped to the region and the surface at once. With dstX -10, w 50 and a clip from 0 to 30,
    // x0 is 0 and x1 is 30.
    const int x0 = std::max({b.dstX, clipX, 0});
    const int x1 = std::min({b.dstX + b.w, clipX + clipW, target->w});
    const int y0 = std::max({b.dstY, clipY, 0});
    const int y1 = std::min({b.dstY + b.h, clipY + clipH, target->h});
    // Nothing visible counts as drawn, not as refused.
    if (x0 >= x1 || y0 >= y1) return true;

    // What is cut off the left and top is skipped in the source too: with dstX -10 and x0 0,
    // reading starts 10 pixels past srcX.
    const auto* in = static_cast<const uint8_t*>(b.source->pixels) +
                     (b.srcY + y0 - b.dstY) * b.source->pitch + (b.srcX + x0 - b.dstX) * 4;
    auto* out = static_cast<uint8_t*>(target->pixels) + y0 * target->pitch + x0 * 4;
    const int count = x1 - x0;
    for (int y = y0; y < y1; ++y, in += b.source->pitch, out += target->pitch) {
        drawStraightRow(reinterpret_cast<uint32_t*>(out), reinterpret_cast<const uint32_t*>(in),
                        count, look);
    }
    return true;
}

}  // namespace eng
