#include "engine/render/stretch_blit.hpp"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/render/straight_blit.hpp"

#ifdef __SSE2__
#include <emmintrin.h>
#elif defined(__aarch64__)
#include <arm_neon.h>
#endif

namespace eng {

namespace {

// SDL's stretch weighs neighbours by sevenths of a pixel (fractions of 128), in 16.16 positions.
constexpr int kPrecision = 7;
constexpr int kOne = 1 << kPrecision;

// One axis as SDL_SoftStretchLinear works it out: the source position of the first target
// pixel and the step between two, and how many target pixels at each end take the edge pixel
// alone.
struct Axis {
    int start = 0, step = 0, leftPad = 0, rightPad = 0;
};

Axis axisOf(int src, int dst) {
    Axis a;
    a.step = int((uint32_t(src) << 16) / uint32_t(dst));
    // The first pixel's centre, rounded as SDL rounds it, then back to the pixel's origin.
    a.start = int((int64_t(a.step) * 0x8000 + 0x8000) >> 16) - 0x8000;
    int fp = a.start;
    for (int i = 0; i < dst; ++i, fp += a.step) {
        if (fp < 0) {
            ++a.leftPad;
        } else if (int(uint32_t(fp) >> 16) > src - 2) {
            ++a.rightPad;
        }
    }
    return a;
}

// Which source pixel (and the one after it) a target pixel takes, and the weight of the one
// after, in 128ths.
struct Tap {
    int index = 0, frac = 0;
};

Tap tapOf(const Axis& a, int src, int dst, int i) {
    if (i < a.leftPad) return {0, 0};
    if (i >= dst - a.rightPad) return src >= 2 ? Tap{src - 2, kOne} : Tap{0, 0};
    const int fp = a.start + i * a.step;
    return {int(uint32_t(fp) >> 16), int(uint32_t(fp) >> (16 - kPrecision)) & (kOne - 1)};
}

// A row down: the source row, whether the one below takes part and its weight in 128ths. The
// rows at either end take the edge row alone.
struct RowTap {
    int index = 0, frac = 0;
    bool below = false;
};

RowTap rowTapOf(const Axis& a, int src, int dst, int i) {
    if (i < a.leftPad) return {0, 0, false};
    if (i > dst - 1 - a.rightPad) return {src - 1, 0, false};
    const int fp = a.start + i * a.step;
    return {int(uint32_t(fp) >> 16), int(uint32_t(fp) >> (16 - kPrecision)) & (kOne - 1), true};
}

// The columns of the stretched picture a draw shows, and the scratch rows it works in.
struct Columns {
    std::vector<int32_t> index;   // each column's source pixel, from the first shown one's
    std::vector<uint32_t> pairs;  // each column's weights, 128 - frac in the low half, frac above
    std::vector<uint16_t> down;   // a row worked out down: four channels of each source pixel
    std::vector<uint32_t> row;    // a stretched row
    int first = 0, last = 0;      // the source pixels the columns take, both included
};

Columns& scratchColumns() {
    thread_local Columns c;
    return c;
}

void planColumns(Columns& c, int srcW, int w, int from, int to) {
    const Axis a = axisOf(srcW, w);
    const int n = to - from;
    c.index.resize(size_t(n));
    c.pairs.resize(size_t(n));
    c.first = tapOf(a, srcW, w, from).index;
    c.last = std::min(tapOf(a, srcW, w, to - 1).index + 1, srcW - 1);
    for (int j = 0; j < n; ++j) {
        const Tap t = tapOf(a, srcW, w, from + j);
        c.index[size_t(j)] = t.index - c.first;
        c.pairs[size_t(j)] = uint32_t(t.frac) << 16 | uint32_t(kOne - t.frac);
    }
    // One pixel past the last (a picture one pixel wide), and room for four at a time.
    c.down.assign(size_t(c.last - c.first + 2 + 4) * 4, 0);
    c.row.resize(size_t(n) + 4);
}

// Source pixels first to last (relative) are the only ones not clear in either row; none:
// last < first.
struct Span {
    int first = INT_MAX, last = -1;
    void add(int from, int to) {
        first = std::min(first, from);
        last = std::max(last, to);
    }
};

// The source row and the one below it weighed together, channel by channel, unshifted.
void workDown(const uint32_t* top, const uint32_t* below, int fracBelow, int count, uint16_t* out) {
    const int fracTop = kOne - fracBelow;
    int x = 0;
#ifdef __SSE2__
    const __m128i zero = _mm_setzero_si128();
    const __m128i ft = _mm_set1_epi16(int16_t(fracTop)), fb = _mm_set1_epi16(int16_t(fracBelow));
    for (; x + 4 <= count; x += 4) {
        const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + x));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(below + x));
        const __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(t, zero), ft),
                                         _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), fb));
        const __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(t, zero), ft),
                                         _mm_mullo_epi16(_mm_unpackhi_epi8(b, zero), fb));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * x), lo);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * x + 8), hi);
    }
#elif defined(__aarch64__)
    const uint8x8_t ft = vdup_n_u8(uint8_t(fracTop)), fb = vdup_n_u8(uint8_t(fracBelow));
    for (; x + 4 <= count; x += 4) {
        const uint8x16_t t = vreinterpretq_u8_u32(vld1q_u32(top + x));
        const uint8x16_t b = vreinterpretq_u8_u32(vld1q_u32(below + x));
        vst1q_u16(out + 4 * x, vmlal_u8(vmull_u8(vget_low_u8(t), ft), vget_low_u8(b), fb));
        vst1q_u16(out + 4 * x + 8, vmlal_u8(vmull_u8(vget_high_u8(t), ft), vget_high_u8(b), fb));
    }
#endif
    for (; x < count; ++x) {
        for (int c = 0; c < 4; ++c) {
            out[4 * x + c] = uint16_t(((top[x] >> (8 * c)) & 255) * uint32_t(fracTop) +
                                      ((below[x] >> (8 * c)) & 255) * uint32_t(fracBelow));
        }
    }
}

// Where either row is not clear.
Span shownOf(const uint32_t* top, const uint32_t* below, int count) {
    Span shown;
    int first = 0;
    while (first < count && ((top[first] | below[first]) >> 24) == 0) ++first;
    if (first == count) return shown;
    int last = count - 1;
    while (((top[last] | below[last]) >> 24) == 0) --last;
    return {first, last};
}

// Each shown column from the row worked out down: its pixel and the next weighed across, the
// sum shifted down fourteen bits.
void workAcross(const Columns& c, int from, int to, uint32_t* out) {
    // Held apart from the columns: the stores below might otherwise reach them, for the compiler.
    const int n = to;
    const uint16_t* down = c.down.data();
    const int32_t* index = c.index.data();
    const uint32_t* weightPairs = c.pairs.data();
    int j = from;
#ifdef __SSE2__
    auto one = [&](int k) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(down + 4 * index[k]));
        const __m128i pairs = _mm_unpacklo_epi16(v, _mm_srli_si128(v, 8));
        const __m128i weights = _mm_set1_epi32(int(weightPairs[k]));
        return _mm_srli_epi32(_mm_madd_epi16(pairs, weights), 2 * kPrecision);
    };
    for (; j + 4 <= n; j += 4) {
        const __m128i lo = _mm_packs_epi32(one(j), one(j + 1));
        const __m128i hi = _mm_packs_epi32(one(j + 2), one(j + 3));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + j), _mm_packus_epi16(lo, hi));
    }
#elif defined(__aarch64__)
    auto one = [&](int k) {
        const uint16x8_t v = vld1q_u16(down + 4 * index[k]);
        const uint32_t w = weightPairs[k];
        const uint32x4_t sum = vmlal_n_u16(vmull_n_u16(vget_low_u16(v), uint16_t(w)),
                                           vget_high_u16(v), uint16_t(w >> 16));
        return vshrn_n_u32(sum, 2 * kPrecision);
    };
    for (; j + 4 <= n; j += 4) {
        const uint8x8_t lo = vmovn_u16(vcombine_u16(one(j), one(j + 1)));
        const uint8x8_t hi = vmovn_u16(vcombine_u16(one(j + 2), one(j + 3)));
        vst1q_u32(out + j, vreinterpretq_u32_u8(vcombine_u8(lo, hi)));
    }
#endif
    for (; j < n; ++j) {
        const uint16_t* v = down + 4 * index[j];
        const uint32_t across = weightPairs[j] >> 16, here = weightPairs[j] & 0xffff;
        uint32_t p = 0;
        for (int ch = 0; ch < 4; ++ch) p |= ((v[ch] * here + v[4 + ch] * across) >> 14) << (8 * ch);
        out[j] = p;
    }
}

// Stretched row r of the part, the planned columns, into out (reversed when flipped). With
// skipClear, columns whose source pixels are all clear are left out: out[first..last] alone is
// worked out, and returned (none: last < first).
Span stretchRow(const SDL_Surface* source, int srcX, int srcY, int srcH, int h, const Axis& down,
                Columns& c, int r, bool flipX, bool skipClear, uint32_t* out) {
    const RowTap t = rowTapOf(down, srcH, h, r);
    const auto* base = static_cast<const uint8_t*>(source->pixels) + size_t(srcX + c.first) * 4;
    const auto* top =
        reinterpret_cast<const uint32_t*>(base + size_t(srcY + t.index) * size_t(source->pitch));
    const auto* below = t.below ? reinterpret_cast<const uint32_t*>(
                                      reinterpret_cast<const uint8_t*>(top) + source->pitch)
                                : top;
    const int n = int(c.index.size());
    const int count = c.last - c.first + 1;
    Span columns{0, n - 1};
    if (skipClear) {
        const Span shown = shownOf(top, below, count);
        if (shown.last < shown.first) return {};
        // Clear pixels next to shown ones still lend their colour bytes to the pixels between.
        const int from = std::max(0, shown.first - 1), to = std::min(count - 1, shown.last + 1);
        workDown(top + from, below + from, t.below ? t.frac : 0, to - from + 1,
                 c.down.data() + 4 * from);
        // A column takes its pixel and the next: those before the first shown pixel's left
        // neighbour and after the last shown one take clear pixels alone.
        columns.first = int(std::lower_bound(c.index.begin(), c.index.end(), shown.first - 1) -
                            c.index.begin());
        columns.last =
            int(std::upper_bound(c.index.begin(), c.index.end(), shown.last) - c.index.begin()) - 1;
        if (columns.last < columns.first) return {};
    } else {
        workDown(top, below, t.below ? t.frac : 0, count, c.down.data());
    }
    workAcross(c, columns.first, columns.last + 1, out);
    if (!flipX) return columns;
    std::reverse(out + columns.first, out + columns.last + 1);
    // The worked-out columns, reversed, land at the other end of the row.
    const Span flipped{n - 1 - columns.last, n - 1 - columns.first};
    if (flipped.first != columns.first) {
        std::memmove(out + flipped.first, out + columns.first,
                     size_t(columns.last - columns.first + 1) * 4);
    }
    return flipped;
}

bool fits(const SDL_Surface* s, int x, int y, int w, int h) {
    return s && s->pixels && s->format->BytesPerPixel == 4 && x >= 0 && y >= 0 && w > 0 && h > 0 &&
           x + w <= s->w && y + h <= s->h && w <= 0xffff && h <= 0xffff;
}

}  // namespace

bool blitStretched(SDL_Surface* target, int clipX, int clipY, int clipW, int clipH,
                   const StretchBlit& b) {
    if (!target || !target->pixels || !fits(b.source, b.srcX, b.srcY, b.srcW, b.srcH) || b.w <= 0 ||
        b.h <= 0 || b.w > 0xffff || b.h > 0xffff) {
        return false;
    }
    StraightBlit straight;
    straight.overwrite = b.overwrite;
    straight.color = b.color;
    straight.additive = b.additive;
    StraightRowLook look;
    if (!prepareStraightRows(target->format, b.source->format, straight, look)) return false;
    const int x0 = std::max({b.dstX, clipX, 0});
    const int x1 = std::min({b.dstX + b.w, clipX + clipW, target->w});
    const int y0 = std::max({b.dstY, clipY, 0});
    const int y1 = std::min({b.dstY + b.h, clipY + clipH, target->h});
    if (x0 >= x1 || y0 >= y1) return true;
    // The stretched picture's columns the clip shows.
    const int from = b.flipX ? b.w - (x1 - b.dstX) : x0 - b.dstX;
    Columns& c = scratchColumns();
    planColumns(c, b.srcW, b.w, from, from + (x1 - x0));
    const Axis down = axisOf(b.srcH, b.h);
    auto* out =
        static_cast<uint8_t*>(target->pixels) + size_t(y0) * size_t(target->pitch) + size_t(x0) * 4;
    // A clear pixel leaves what lies beneath as it is, when blended or tinted onto a target with
    // alpha: the clear parts of a picture's rows need no working out.
    const bool skipClear =
        look.mode == StraightRowLook::Mode::blend ||
        (look.mode == StraightRowLook::Mode::modulate && !look.overwrite && look.targetAlpha);
    for (int y = y0; y < y1; ++y, out += target->pitch) {
        const int r = b.flipY ? b.h - 1 - (y - b.dstY) : y - b.dstY;
        const Span shown = stretchRow(b.source, b.srcX, b.srcY, b.srcH, b.h, down, c, r, b.flipX,
                                      skipClear, c.row.data());
        if (shown.last < shown.first) continue;
        drawStraightRow(reinterpret_cast<uint32_t*>(out) + shown.first, c.row.data() + shown.first,
                        shown.last - shown.first + 1, look);
    }
    return true;
}

bool stretchLinear(const SDL_Surface* source, int srcX, int srcY, int srcW, int srcH,
                   SDL_Surface* into, bool flipX, bool flipY) {
    if (!fits(source, srcX, srcY, srcW, srcH) ||
        !fits(into, 0, 0, into ? into->w : 0, into ? into->h : 0)) {
        return false;
    }
    Columns& c = scratchColumns();
    planColumns(c, srcW, into->w, 0, into->w);
    const Axis down = axisOf(srcH, into->h);
    auto* out = static_cast<uint8_t*>(into->pixels);
    for (int y = 0; y < into->h; ++y, out += into->pitch) {
        stretchRow(source, srcX, srcY, srcH, into->h, down, c, flipY ? into->h - 1 - y : y, flipX,
                   false, reinterpret_cast<uint32_t*>(out));
    }
    return true;
}

}  // namespace eng
