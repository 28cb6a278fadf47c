// libFuzzer target for picture loading: pictures come from a promotion server we do not control,
// so any bytes must give a reason or a picture within the size bound, never a crash or a
// gigabyte allocation. Most PNG bytes reach the engine's own decoder, the rest SDL_image's. The
// loader reads files, so each input is written to one first.
#include <unistd.h>

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/scene/picture_decoder.hpp"
#include "engine/scene/picture_file.hpp"

namespace {

const std::string& inputPath() {
    static const std::string path = "/tmp/picture_file_fuzz." + std::to_string(getpid());
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        std::ofstream out(inputPath(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
        if (!out) std::abort();
    }
    eng::PictureHeader header;
    std::string why;
    const bool hasHeader = eng::readPictureHeader(inputPath(), header, why);
    if (!hasHeader && why.empty()) std::abort();
    bool opaque = false;
    SDL_Surface* surface = eng::decodePicture(inputPath(), why, opaque);
    if (surface) {
        // Only what the header announced, and only within the bound, is ever decoded.
        if (!hasHeader || surface->w != header.width || surface->h != header.height) std::abort();
        if (surface->w > eng::kMaxPictureSide || surface->h > eng::kMaxPictureSide) std::abort();
        // Whichever decoder made it, the pixels are RGBA32 and the flag tells their alpha.
        if (surface->format->format != SDL_PIXELFORMAT_RGBA32) std::abort();
        if (opaque != eng::everyAlphaFull(surface)) std::abort();
        SDL_FreeSurface(surface);
    } else if (why.empty()) {
        std::abort();
    }
    if (eng::checkPicture(inputPath()).empty() != (surface != nullptr)) std::abort();
    // Removed after each input: libFuzzer ends a run without running exit handlers.
    std::remove(inputPath().c_str());
    return 0;
}
