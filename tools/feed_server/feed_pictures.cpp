#include "feed_pictures.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <functional>

namespace {

// An RWops that appends everything written to a string, so pictures never touch the disk.
struct StringSink {
    std::string bytes;
};

size_t sinkWrite(SDL_RWops* ops, const void* data, size_t size, size_t count) {
    auto* sink = static_cast<StringSink*>(ops->hidden.unknown.data1);
    sink->bytes.append(static_cast<const char*>(data), size * count);
    return count;
}

Sint64 sinkSize(SDL_RWops*) {
    return -1;
}
Sint64 sinkSeek(SDL_RWops*, Sint64, int) {
    return -1;
}
size_t sinkRead(SDL_RWops*, void*, size_t, size_t) {
    return 0;
}
int sinkClose(SDL_RWops* ops) {
    SDL_FreeRW(ops);
    return 0;
}

Uint32 colour(SDL_PixelFormat* format, unsigned hash, int shift) {
    return SDL_MapRGB(format, Uint8(90 + ((hash >> shift) & 0x7f)),
                      Uint8(90 + ((hash >> (shift + 7)) & 0x7f)),
                      Uint8(90 + ((hash >> (shift + 14)) & 0x7f)));
}

void paint(SDL_Surface* s, unsigned hash) {
    SDL_FillRect(s, nullptr, colour(s->format, hash, 0));
    // Diagonal stripes and a disc in the middle: enough to tell pictures apart and to see that
    // the layer scaled them the right way round.
    Uint32 stripe = colour(s->format, hash, 5);
    Uint32 disc = SDL_MapRGB(s->format, 250, 245, 230);
    int cx = s->w / 2, cy = s->h / 2, r = std::min(s->w, s->h) / 4;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            int dx = x - cx, dy = y - cy;
            if (dx * dx + dy * dy < r * r)
                row[x] = disc;
            else if (((x + y) / 40) % 2 == 0)
                row[x] = stripe;
        }
    }
    SDL_UnlockSurface(s);
}

}  // namespace

std::optional<std::string> drawPicture(const std::string& name) {
    bool png = name.ends_with(".png");
    bool jpg = name.ends_with(".jpg") || name.ends_with(".jpeg");
    if (!png && !jpg) return std::nullopt;
    int w = 256, h = 256;
    if (name.find("portrait") != std::string::npos) w = 640, h = 960;
    if (name.find("landscape") != std::string::npos) w = 960, h = 640;

    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return std::nullopt;
    paint(s, unsigned(std::hash<std::string>{}(name)));

    StringSink sink;
    SDL_RWops* ops = SDL_AllocRW();
    ops->size = sinkSize;
    ops->seek = sinkSeek;
    ops->read = sinkRead;
    ops->write = sinkWrite;
    ops->close = sinkClose;
    ops->hidden.unknown.data1 = &sink;
    int rc = png ? IMG_SavePNG_RW(s, ops, 1) : IMG_SaveJPG_RW(s, ops, 1, 85);
    SDL_FreeSurface(s);
    if (rc != 0) return std::nullopt;
    return sink.bytes;
}
