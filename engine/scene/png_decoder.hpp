#pragma once

#include <cstddef>
#include <string>

struct SDL_Surface;

namespace eng {

// What decodePng made of a file's bytes.
struct PngDecodeResult {
    enum class Outcome {
        Decoded,  // surface holds the picture
        Damaged,  // a kind of PNG decodePng reads, but broken: why says how
        NotMine,  // a PNG of a kind decodePng leaves to SDL_image (palette, grey, 16-bit, ...)
    };
    Outcome outcome = Outcome::NotMine;
    SDL_Surface* surface = nullptr;  // SDL_PIXELFORMAT_RGBA32, the caller's to free
    bool opaque = false;             // every pixel's alpha is 255
    std::string why;
};

// Decodes a PNG held in memory: 8-bit RGBA and 8-bit RGB, not interlaced, which is what the
// content and nearly every download are, with libdeflate and row filters undone by vector code,
// several times faster than SDL_image. Sizes over kMaxPictureSide are damage, refused before any
// pixel memory is taken. Safe on any thread.
PngDecodeResult decodePng(const unsigned char* bytes, size_t size);

}  // namespace eng
