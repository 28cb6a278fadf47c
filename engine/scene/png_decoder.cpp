#include "engine/scene/png_decoder.hpp"

#include <SDL.h>
#include <libdeflate.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "engine/scene/picture_file.hpp"
#include "engine/scene/png_unfilter.hpp"

namespace eng {
namespace {

using Outcome = PngDecodeResult::Outcome;

uint32_t bigEndian32(const unsigned char* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

PngDecodeResult damaged(std::string why) {
    PngDecodeResult r;
    r.outcome = Outcome::Damaged;
    r.why = std::move(why);
    return r;
}

PngDecodeResult notMine() {
    return {};
}

struct Layout {
    uint32_t width = 0, height = 0;
    int pixelBytes = 0;  // 3 for RGB, 4 for RGBA
};

// What the file holds once its chunks are walked: the picture's layout and its IDAT pieces.
struct Chunks {
    Layout layout;
    std::vector<std::pair<const unsigned char*, size_t>> pixelData;
    size_t pixelDataSize = 0;
};

bool isChunk(const unsigned char* type, const char* name) {
    return std::memcmp(type, name, 4) == 0;
}

// Only the five plain settings of an 8-bit RGB or RGBA picture are ours; everything else, valid
// or not, SDL_image judges as it always has.
bool readLayout(const unsigned char* ihdr, Layout& layout) {
    const uint8_t depth = ihdr[8], colour = ihdr[9];
    if (depth != 8 || (colour != 2 && colour != 6) || ihdr[10] != 0 || ihdr[11] != 0 ||
        ihdr[12] != 0) {
        return false;
    }
    layout = {bigEndian32(ihdr), bigEndian32(ihdr + 4), colour == 6 ? 4 : 3};
    return true;
}

// Walks every chunk up to IEND, each within the file, whether or not the picture is of a kind
// decodePng reads: SDL_image does not notice a read past the end of its bytes, and libpng then
// takes whatever it finds for the next chunk's length (a truncated file could keep it checksumming
// gigabytes of nothing), so nothing goes on to it unless the chunks are whole. Outcome::Decoded
// means the walk found a picture to inflate.
PngDecodeResult walkChunks(const unsigned char* bytes, size_t size, Chunks& chunks) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size < 8 || std::memcmp(bytes, kSignature, 8) != 0) return damaged("not a PNG file");
    size_t at = 8;
    bool first = true, pixelDataOver = false, mine = true;
    for (;;) {
        if (size - at < 12) return damaged("PNG file ends before its end chunk");
        const uint32_t length = bigEndian32(bytes + at);
        const unsigned char* type = bytes + at + 4;
        const unsigned char* data = type + 4;
        if (length > size - at - 12) return damaged("PNG chunk runs past the end of the file");
        // A damaged critical chunk is refused, as libpng refuses it; the others are not read.
        const bool critical = (type[0] & 0x20) == 0;
        if (critical && libdeflate_crc32(0, type, length + 4) != bigEndian32(data + length)) {
            return damaged("PNG chunk fails its checksum");
        }
        at += 12 + size_t(length);
        if (first != isChunk(type, "IHDR")) {
            return damaged(first ? "PNG file does not start with its header chunk"
                                 : "PNG file has a second header chunk");
        }
        first = false;
        if (isChunk(type, "IHDR")) {
            if (length != 13) return damaged("PNG header chunk has the wrong length");
            const uint32_t w = bigEndian32(data), h = bigEndian32(data + 4);
            if (w == 0 || h == 0 || w > 0x7fffffff || h > 0x7fffffff) {
                return damaged("PNG header holds an impossible size");
            }
            if (w > uint32_t(kMaxPictureSide) || h > uint32_t(kMaxPictureSide)) {
                return damaged(sizeOverTheBound(int(w), int(h)));
            }
            mine = readLayout(data, chunks.layout);
        } else if (isChunk(type, "IDAT")) {
            if (pixelDataOver) return damaged("PNG pixel data is split by other chunks");
            chunks.pixelData.emplace_back(data, length);
            chunks.pixelDataSize += length;
        } else if (isChunk(type, "IEND")) {
            if (chunks.pixelData.empty()) return damaged("PNG file holds no pixel data");
            if (!mine) return notMine();
            PngDecodeResult walked;
            walked.outcome = Outcome::Decoded;
            return walked;
        } else {
            pixelDataOver = !chunks.pixelData.empty();
            // A transparent colour needs a key per pixel; an unknown critical chunk changes
            // what the pixels mean. PLTE, a palette or an RGB picture's suggested one, is
            // harmless.
            if (isChunk(type, "tRNS") || (critical && !isChunk(type, "PLTE"))) mine = false;
        }
    }
}

// The IDAT pieces as one zlib stream: pointed at where there is one piece, else copied.
const unsigned char* joinPixelData(const Chunks& chunks, std::unique_ptr<unsigned char[]>& joined) {
    if (chunks.pixelData.size() == 1) return chunks.pixelData[0].first;
    joined.reset(new (std::nothrow) unsigned char[chunks.pixelDataSize]);
    if (!joined) return nullptr;
    size_t at = 0;
    for (const auto& [data, length] : chunks.pixelData) {
        std::memcpy(joined.get() + at, data, length);
        at += length;
    }
    return joined.get();
}

// Inflates into exactly the bytes the rows take; a stream that gives fewer or more, or fails
// its Adler-32, is damage.
std::string inflateRows(const unsigned char* stream, size_t streamSize, unsigned char* rows,
                        size_t rowsSize) {
    libdeflate_decompressor* inflater = libdeflate_alloc_decompressor();
    if (!inflater) return "no memory to inflate the PNG pixel data";
    size_t produced = 0;
    const libdeflate_result result =
        libdeflate_zlib_decompress(inflater, stream, streamSize, rows, rowsSize, &produced);
    libdeflate_free_decompressor(inflater);
    if (result == LIBDEFLATE_INSUFFICIENT_SPACE) return "PNG pixel data runs past the picture";
    if (result != LIBDEFLATE_SUCCESS) return "PNG pixel data is damaged or fails its checksum";
    if (produced != rowsSize) return "PNG pixel data ends before the picture does";
    return "";
}

bool everyWordAlphaFull(const uint8_t* row, size_t pixels) {
    uint32_t all = 0xFFFFFFFFu;
    for (size_t x = 0; x < pixels; ++x) {
        uint32_t pixel;
        std::memcpy(&pixel, row + 4 * x, 4);
        all &= pixel;
    }
    uint8_t channels[4];
    std::memcpy(channels, &all, 4);
    return channels[3] == 255;  // RGBA in memory order on either byte order
}

void addOpaqueAlpha(const uint8_t* rgb, uint8_t* rgba, size_t pixels) {
    for (size_t x = 0; x < pixels; ++x) {
        rgba[4 * x] = rgb[3 * x];
        rgba[4 * x + 1] = rgb[3 * x + 1];
        rgba[4 * x + 2] = rgb[3 * x + 2];
        rgba[4 * x + 3] = 255;
    }
}

// Undoes each row's filter in place in the inflated rows. Four-byte rows end up as the pixels
// themselves, each moved left over the filter bytes before it (always onto bytes already read),
// so the decoded picture is never copied; three-byte rows are widened into the surface. Notes on
// the way whether any alpha is below 255.
std::string unfilterRows(const Layout& l, uint8_t* rows, SDL_Surface* rgbTarget, bool& opaque) {
    const size_t rowBytes = size_t(l.width) * size_t(l.pixelBytes);
    const std::vector<uint8_t> zeros(rowBytes, 0);
    const uint8_t* prior = zeros.data();
    opaque = true;
    for (uint32_t y = 0; y < l.height; ++y) {
        uint8_t* row = rows + size_t(y) * (rowBytes + 1);
        const uint8_t filter = row[0];
        uint8_t* out = l.pixelBytes == 4 ? rows + size_t(y) * rowBytes : row + 1;
        if (!unfilterRow(filter, row + 1, prior, out, rowBytes, l.pixelBytes)) {
            return "PNG row " + std::to_string(y) + " has an unknown filter type " +
                   std::to_string(filter);
        }
        if (l.pixelBytes == 4) {
            opaque = opaque && everyWordAlphaFull(out, l.width);
        } else {
            auto* target = static_cast<uint8_t*>(rgbTarget->pixels) + size_t(y) * rgbTarget->pitch;
            addOpaqueAlpha(out, target, l.width);
        }
        prior = out;
    }
    return "";
}

// Frees its memory unless it is handed on.
struct SdlBuffer {
    uint8_t* bytes;
    ~SdlBuffer() { SDL_free(bytes); }
};

}  // namespace

PngDecodeResult decodePng(const unsigned char* bytes, size_t size) {
    Chunks chunks;
    PngDecodeResult walked = walkChunks(bytes, size, chunks);
    if (walked.outcome != Outcome::Decoded) return walked;
    const Layout& l = chunks.layout;

    std::unique_ptr<unsigned char[]> joined;
    const unsigned char* stream = joinPixelData(chunks, joined);
    // Not zeroed: the inflater writes every byte, or the rows are refused. SDL's allocator, as
    // four-byte rows become the surface's own pixels.
    const size_t rowsSize = size_t(l.height) * (1 + size_t(l.width) * size_t(l.pixelBytes));
    SdlBuffer rows{static_cast<uint8_t*>(SDL_malloc(rowsSize))};
    if (!stream || !rows.bytes) return damaged("no memory for the PNG pixel data");
    std::string why = inflateRows(stream, chunks.pixelDataSize, rows.bytes, rowsSize);
    if (!why.empty()) return damaged(why);
    joined.reset();

    SDL_Surface* surface = nullptr;
    if (l.pixelBytes == 3) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, int(l.width), int(l.height), 32,
                                                 SDL_PIXELFORMAT_RGBA32);
        if (!surface) return damaged(std::string("no surface for the pixels: ") + SDL_GetError());
    }
    PngDecodeResult result;
    why = unfilterRows(l, rows.bytes, surface, result.opaque);
    if (!why.empty()) {
        SDL_FreeSurface(surface);
        return damaged(why);
    }
    if (l.pixelBytes == 4) {
        surface = SDL_CreateRGBSurfaceWithFormatFrom(rows.bytes, int(l.width), int(l.height), 32,
                                                     int(l.width) * 4, SDL_PIXELFORMAT_RGBA32);
        if (!surface) return damaged(std::string("no surface for the pixels: ") + SDL_GetError());
        // The surface owns the rows now: SDL_FreeSurface frees pixels it was not lent.
        surface->flags &= ~uint32_t(SDL_PREALLOC);
        rows.bytes = nullptr;
    }
    result.outcome = Outcome::Decoded;
    result.surface = surface;
    return result;
}

}  // namespace eng
