#include "engine/scene/png_unfilter.hpp"

#include <cstdlib>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace eng {
namespace {

// The portable rows, for phones and for three-byte pixels. Each byte depends on the one a pixel
// to its left, so the Bpp channels of a pixel are independent chains: with Bpp known at compile
// time the inner loops unroll and the chains run side by side.

void noneRow(const uint8_t* in, uint8_t* out, size_t n) {
    std::memmove(out, in, n);
}

void upRow(const uint8_t* in, const uint8_t* prior, uint8_t* out, size_t n) {
    for (size_t i = 0; i < n; ++i) out[i] = uint8_t(in[i] + prior[i]);
}

template <int Bpp>
void subRow(const uint8_t* in, uint8_t* out, size_t n) {
    for (size_t i = 0; i < Bpp; ++i) out[i] = in[i];
    for (size_t i = Bpp; i < n; i += Bpp) {
        for (int k = 0; k < Bpp; ++k) out[i + k] = uint8_t(in[i + k] + out[i + k - Bpp]);
    }
}

template <int Bpp>
void averageRow(const uint8_t* in, const uint8_t* prior, uint8_t* out, size_t n) {
    for (size_t i = 0; i < Bpp; ++i) out[i] = uint8_t(in[i] + (prior[i] >> 1));
    for (size_t i = Bpp; i < n; i += Bpp) {
        for (int k = 0; k < Bpp; ++k) {
            out[i + k] = uint8_t(in[i + k] + ((out[i + k - Bpp] + prior[i + k]) >> 1));
        }
    }
}

// Written with & and conditional values rather than && and ifs, so that it compiles to selects:
// which neighbour wins changes from byte to byte in a way no branch predictor follows.
inline uint8_t paethPredictor(int a, int b, int c) {
    const int d = a - c, e = b - c;
    const int pa = std::abs(e), pb = std::abs(d), pc = std::abs(d + e);
    const int bOrC = pb <= pc ? b : c;
    return uint8_t(((pa <= pb) & (pa <= pc)) ? a : bOrC);
}

template <int Bpp>
void paethRow(const uint8_t* in, const uint8_t* prior, uint8_t* out, size_t n) {
    // With nothing to the left, a and c are 0 and the predictor is always b.
    for (size_t i = 0; i < Bpp; ++i) out[i] = uint8_t(in[i] + prior[i]);
    for (size_t i = Bpp; i < n; i += Bpp) {
        for (int k = 0; k < Bpp; ++k) {
            out[i + k] = uint8_t(
                in[i + k] + paethPredictor(out[i + k - Bpp], prior[i + k], prior[i + k - Bpp]));
        }
    }
}

template <int Bpp>
bool portableRow(uint8_t filter, const uint8_t* in, const uint8_t* prior, uint8_t* out, size_t n) {
    switch (filter) {
        case 0:
            noneRow(in, out, n);
            return true;
        case 1:
            subRow<Bpp>(in, out, n);
            return true;
        case 2:
            upRow(in, prior, out, n);
            return true;
        case 3:
            averageRow<Bpp>(in, prior, out, n);
            return true;
        case 4:
            paethRow<Bpp>(in, prior, out, n);
            return true;
        default:
            return false;
    }
}

#ifdef __SSE2__
// Four-byte pixels on x86, where every processor has SSE2. Up and Sub take 16 bytes at a time;
// Average and Paeth go pixel by pixel (each needs the finished pixel to its left) but handle the
// pixel's four bytes at once.

__m128i loadPixel(const uint8_t* p) {
    int32_t v;
    std::memcpy(&v, p, 4);
    return _mm_cvtsi32_si128(v);
}

void storePixel(uint8_t* p, __m128i v) {
    const int32_t x = _mm_cvtsi128_si32(v);
    std::memcpy(p, &x, 4);
}

__m128i load16(const uint8_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

void store16(uint8_t* p, __m128i v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}

void upRow4(const uint8_t* in, const uint8_t* prior, uint8_t* out, size_t n) {
    size_t i = 0;
    for (; i + 16 <= n; i += 16) store16(out + i, _mm_add_epi8(load16(in + i), load16(prior + i)));
    for (; i < n; i += 4)
        storePixel(out + i, _mm_add_epi8(loadPixel(in + i), loadPixel(prior + i)));
}

void subRow4(const uint8_t* in, uint8_t* out, size_t n) {
    __m128i left = _mm_setzero_si128();  // the pixel before, in every lane
    size_t i = 0;
    for (; i + 16 <= n; i += 16) {
        // A running sum over the four pixels in two shifted adds, then the pixel before them.
        __m128i x = load16(in + i);
        x = _mm_add_epi8(x, _mm_slli_si128(x, 4));
        x = _mm_add_epi8(x, _mm_slli_si128(x, 8));
        x = _mm_add_epi8(x, left);
        store16(out + i, x);
        left = _mm_shuffle_epi32(x, 0xFF);
    }
    for (; i < n; i += 4) {
        left = _mm_add_epi8(loadPixel(in + i), left);
        storePixel(out + i, left);
    }
}

void averageRow4(const uint8_t* in, const uint8_t* prior, uint8_t* out, size_t n) {
    // _mm_avg_epu8 rounds up; PNG's average rounds down, one less where a + b is odd.
    const __m128i one = _mm_set1_epi8(1);
    __m128i a = _mm_setzero_si128();
    for (size_t i = 0; i < n; i += 4) {
        const __m128i b = loadPixel(prior + i);
        const __m128i odd = _mm_and_si128(_mm_xor_si128(a, b), one);
        a = _mm_add_epi8(loadPixel(in + i), _mm_sub_epi8(_mm_avg_epu8(a, b), odd));
        storePixel(out + i, a);
    }
}

__m128i abs16(__m128i v) {
    return _mm_max_epi16(v, _mm_sub_epi16(_mm_setzero_si128(), v));
}

void paethRow4(const uint8_t* in, const uint8_t* prior, uint8_t* out, size_t n) {
    // In 16-bit lanes, as the predictor's distances need nine bits. Everything that does not
    // depend on the pixel to the left (a) is worked out off the chain from one pixel to the
    // next: the predictor is c + (a - c), c + (b - c) or c, so the chain only picks an offset
    // and adds it to filtered + c.
    const __m128i zero = _mm_setzero_si128();
    const __m128i lowByte = _mm_set1_epi16(0xFF);
    __m128i a = zero, c = zero;
    for (size_t i = 0; i < n; i += 4) {
        const __m128i b = _mm_unpacklo_epi8(loadPixel(prior + i), zero);
        const __m128i xc = _mm_add_epi16(_mm_unpacklo_epi8(loadPixel(in + i), zero), c);
        const __m128i e = _mm_sub_epi16(b, c);
        const __m128i pa = abs16(e);
        const __m128i d = _mm_sub_epi16(a, c);
        const __m128i pb = abs16(d);
        const __m128i pc = abs16(_mm_add_epi16(d, e));
        const __m128i notA = _mm_or_si128(_mm_cmpgt_epi16(pa, pb), _mm_cmpgt_epi16(pa, pc));
        const __m128i bOrC = _mm_andnot_si128(_mm_cmpgt_epi16(pb, pc), e);  // e for b, 0 for c
        const __m128i offset = _mm_xor_si128(d, _mm_and_si128(_mm_xor_si128(d, bOrC), notA));
        a = _mm_and_si128(_mm_add_epi16(xc, offset), lowByte);
        storePixel(out + i, _mm_packus_epi16(a, a));
        c = b;
    }
}

bool sse2Row(uint8_t filter, const uint8_t* in, const uint8_t* prior, uint8_t* out, size_t n) {
    switch (filter) {
        case 0:
            noneRow(in, out, n);
            return true;
        case 1:
            subRow4(in, out, n);
            return true;
        case 2:
            upRow4(in, prior, out, n);
            return true;
        case 3:
            averageRow4(in, prior, out, n);
            return true;
        case 4:
            paethRow4(in, prior, out, n);
            return true;
        default:
            return false;
    }
}
#endif

}  // namespace

bool unfilterRowPortable(uint8_t filter, const uint8_t* filtered, const uint8_t* prior,
                         uint8_t* out, size_t rowBytes, int pixelBytes) {
    return pixelBytes == 3 ? portableRow<3>(filter, filtered, prior, out, rowBytes)
                           : portableRow<4>(filter, filtered, prior, out, rowBytes);
}

bool unfilterRow(uint8_t filter, const uint8_t* filtered, const uint8_t* prior, uint8_t* out,
                 size_t rowBytes, int pixelBytes) {
#ifdef __SSE2__
    if (pixelBytes == 4) return sse2Row(filter, filtered, prior, out, rowBytes);
#endif
    return unfilterRowPortable(filter, filtered, prior, out, rowBytes, pixelBytes);
}

}  // namespace eng
