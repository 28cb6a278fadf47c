#pragma once

#include <future>
#include <memory>
#include <string>

struct SDL_Surface;

namespace eng {

struct DecodedSurfaceDeleter {
    void operator()(SDL_Surface* s) const;
};

// A picture decoded away from the main thread: its RGBA32 pixels and whether every one of them
// is opaque, or why there are none. A result nobody collects frees its pixels with itself.
struct DecodedPicture {
    std::unique_ptr<SDL_Surface, DecodedSurfaceDeleter> surface;
    bool opaque = false;
    std::string why;
};

// Decodes the file (as decodePicture does) on one of a few worker threads. A scene asks for all
// its pictures while it is built, so they decode side by side while the build goes on, and the
// main thread waits only for what is not done when the pictures are first needed.
std::future<DecodedPicture> decodeInBackground(const std::string& path);

// True when every pixel of the RGBA32 surface is fully opaque.
bool everyAlphaFull(const SDL_Surface* surface);

}  // namespace eng
