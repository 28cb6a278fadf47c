/*
 * Turns a picture name into the bytes of an encoded PNG or JPEG, held in memory from start to end.
 * The name alone decides format, size and look: its hash picks the colours and features, which the
 * content painter renders as a background with a smaller figure copied onto it. The finished
 * pixels are wrapped in an SDL surface and encoded through a write-only RWops whose callbacks
 * append to a string on the caller's stack.
 */
#include "feed_pictures.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include <functional>
#include "pictures.hpp"

namespace {

// An RWops that appends everything written to a string, so pictures never touch the disk.
struct StringSink {
    std::string bytes;
};

size_t sinkWrite(SDL_RWops* ops, const void* data, size_t size, size_t count) {
    auto* sink = static_cast<StringSink*>(ops->hidden.unknown.data1);
    sink->bytes.append(static_cast<const char*>(data), size * count);
    // SDL counts objects here, not bytes: 3 objects of 4 bytes append 12 bytes and return 3.
    return count;
}

Sint64 sinkSize(SDL_RWops*) {
    return -1;
}
// Failing every seek leaves the sink append-only, so an encoder has to write its output front to
// back.
Sint64 sinkSeek(SDL_RWops*, Sint64, int) {
    return -1;
}
size_t sinkRead(SDL_RWops*, void*, size_t, size_t) {
    return 0;
}
// Frees only the RWops; the StringSink belongs to drawPicture, which reads it after the close.
int sinkClose(SDL_RWops* ops) {
    SDL_FreeRW(ops);
    return 0;
}

// A cheerful placeholder for a promoted game, drawn with the game's own content painter: a sky
// with stars and bubbles and a little animal friend in front, all chosen from a hash of the
// picture's name so that every promoted game looks different.
const char* pick(const std::vector<const char*>& from, unsigned hash, int shift) {
    // Each caller shifts by a different amount so that the choices vary separately: hash 0x25 with
    // shift 4 gives 2, the third entry.
    return from[(hash >> shift) % from.size()];
}

gen::Canvas paint(int w, int h, unsigned hash, bool banner) {
    static const char* const kEars[] = {"cat", "bear", "bunny", "none"};
    static const char* const kHair[] = {"bob", "spiky", "curly", "pigtails", "bun", "long"};
    static const std::vector<const char*> kSkyTops = {"#6ec6ff", "#b388ff", "#ff8ab3",
                                                      "#ffb74d", "#4dd0b1", "#7986cb"};
    static const std::vector<const char*> kSkyBottoms = {"#e1f5fe", "#fff3e0", "#fce4ec", "#f1f8e9",
                                                         "#ede7f6"};
    static const std::vector<const char*> kSkins = {"#ffd2b0", "#f1c27d", "#c68642", "#8d5524",
                                                    "#ffe0bd"};
    static const std::vector<const char*> kBodies = {"#ff6fae", "#42a5f5", "#66bb6a",
                                                     "#ffa726", "#ab47bc", "#ef5350"};
    static const std::vector<const char*> kHairColours = {"#5d3a1a", "#212121", "#ffca28",
                                                          "#d84315", "#8d6e63"};
    nlohmann::json sky = {{"top", pick(kSkyTops, hash, 0)},
                          {"bottom", pick(kSkyBottoms, hash, 4)},
                          {"decor", {"stars", "bubbles", "hills"}}};
    gen::Canvas picture = gen::paintPicture({"sky", w, h, "background", sky});
    // Integer sizes: a 256 by 256 tile gets a 170 by 226 figure, a 640 by 960 banner one of 213 by
    // 284.
    const int cw = std::min(w, h) * (banner ? 1 : 2) / 3, ch = cw * 4 / 3;
    nlohmann::json friendParams = {
        {"skin", pick(kSkins, hash, 8)},      {"hair", pick(kHairColours, hash, 12)},
        {"body", pick(kBodies, hash, 16)},    {"ears", kEars[hash % 4]},
        {"hairStyle", kHair[(hash / 4) % 6]}, {"mouth", "grin"}};
    const gen::Canvas buddy = gen::paintPicture({"friend", cw, ch, "character", friendParams});
    const float x0 = float(w - cw) / 2, y0 = float(h - ch) * (banner ? 0.8f : 1.0f);
    picture.fill(gen::roundedRect(x0, y0, x0 + float(cw), y0 + float(ch), 0),
                 [&](float x, float y) {
                     // Picture coordinates become figure coordinates; the clamp keeps samples on
                     // the rectangle's edge inside the figure.
                     const int bx = std::clamp(int(x - x0), 0, cw - 1);
                     const int by = std::clamp(int(y - y0), 0, ch - 1);
                     return buddy.at(bx, by);
                 });
    return picture;
}

}  // namespace

std::optional<std::string> drawPicture(const std::string& name) {
    bool png = name.ends_with(".png");
    bool jpg = name.ends_with(".jpg") || name.ends_with(".jpeg");
    if (!png && !jpg) return std::nullopt;
    int w = 256, h = 256;
    if (name.find("portrait") != std::string::npos) w = 640, h = 960;
    // Tested last, so a name holding both words comes out as landscape.
    if (name.find("landscape") != std::string::npos) w = 960, h = 640;

    const bool banner = w != h;
    std::vector<std::uint8_t> pixels =
        paint(w, h, unsigned(std::hash<std::string>{}(name)), banner).rgba();
    // The surface borrows the pixels without copying them, so the vector must outlive it.
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return std::nullopt;

    StringSink sink;
    SDL_RWops* ops = SDL_AllocRW();
    ops->size = sinkSize;
    ops->seek = sinkSeek;
    ops->read = sinkRead;
    ops->write = sinkWrite;
    ops->close = sinkClose;
    ops->hidden.unknown.data1 = &sink;
    // The 1 after ops makes SDL_image close it through sinkClose, so ops must not be touched
    // afterwards.
    int rc = png ? IMG_SavePNG_RW(s, ops, 1) : IMG_SaveJPG_RW(s, ops, 1, 85);
    SDL_FreeSurface(s);
    if (rc != 0) return std::nullopt;
    return sink.bytes;
}
