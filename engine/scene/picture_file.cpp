#include "engine/scene/picture_file.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <vector>

#include "engine/scene/picture_decoder.hpp"
#include "engine/scene/png_decoder.hpp"

namespace eng {
namespace {

uint32_t bigEndian(const unsigned char* p, int bytes) {
    uint32_t v = 0;
    for (int i = 0; i < bytes; ++i) v = (v << 8) | p[i];
    return v;
}

// The first chunk of a PNG file must be its IHDR, and the decoder takes the size from there.
bool readPng(std::ifstream& in, PictureHeader& header, std::string& why) {
    std::array<unsigned char, 16> ihdr{};
    if (!in.read(reinterpret_cast<char*>(ihdr.data()), ihdr.size())) {
        why = "PNG file ends before its size";
        return false;
    }
    if (bigEndian(ihdr.data(), 4) != 13 ||
        std::string(ihdr.begin() + 4, ihdr.begin() + 8) != "IHDR") {
        why = "PNG file does not start with its header chunk";
        return false;
    }
    const uint32_t w = bigEndian(ihdr.data() + 8, 4), h = bigEndian(ihdr.data() + 12, 4);
    if (w == 0 || h == 0 || w > 0x7fffffff || h > 0x7fffffff) {
        why = "PNG header holds an impossible size";
        return false;
    }
    header = {PictureHeader::Format::Png, int(w), int(h)};
    return true;
}

bool isFrameMarker(int m) {
    // SOF0 to SOF15, less DHT (C4), JPG (C8) and DAC (CC), which share the range.
    return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
}

// Walks the marker segments up to the frame header. Anything the walk does not expect is
// refused rather than skipped, so the size read here is the one the decoder meets first.
bool readJpeg(std::ifstream& in, PictureHeader& header, std::string& why) {
    auto byte = [&in]() { return in.get(); };
    for (;;) {
        int c = byte();
        if (c != 0xFF) {
            why = c == EOF ? "JPEG file ends before its size" : "damaged JPEG marker";
            return false;
        }
        int m = byte();
        while (m == 0xFF) m = byte();  // fill bytes
        if (m == EOF) {
            why = "JPEG file ends before its size";
            return false;
        }
        if ((m >= 0xD0 && m <= 0xD7) || m == 0x01) continue;  // markers without a segment
        if (m == 0x00 || m == 0xD8 || m == 0xD9 || m == 0xDA) {
            why = "JPEG file has no frame header before its data";
            return false;
        }
        std::array<unsigned char, 2> length{};
        if (!in.read(reinterpret_cast<char*>(length.data()), 2)) {
            why = "JPEG file ends before its size";
            return false;
        }
        const uint32_t size = bigEndian(length.data(), 2);
        if (size < 2) {
            why = "damaged JPEG segment";
            return false;
        }
        if (isFrameMarker(m)) {
            std::array<unsigned char, 5> frame{};
            if (size < 2 + frame.size() ||
                !in.read(reinterpret_cast<char*>(frame.data()), frame.size())) {
                why = "JPEG frame header ends before the size";
                return false;
            }
            const uint32_t h = bigEndian(frame.data() + 1, 2), w = bigEndian(frame.data() + 3, 2);
            if (w == 0 || h == 0) {
                why = "JPEG header holds no size";
                return false;
            }
            header = {PictureHeader::Format::Jpeg, int(w), int(h)};
            return true;
        }
        in.seekg(std::streamoff(size - 2), std::ios::cur);
        if (!in) {
            why = "JPEG file ends before its size";
            return false;
        }
    }
}

}  // namespace

bool readPictureHeader(const std::string& path, PictureHeader& header, std::string& why) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = "cannot be read";
        return false;
    }
    std::array<unsigned char, 8> magic{};
    in.read(reinterpret_cast<char*>(magic.data()), magic.size());
    const std::array<unsigned char, 8> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (in && magic == png) return readPng(in, header, why);
    if (in.gcount() >= 3 && magic[0] == 0xFF && magic[1] == 0xD8 && magic[2] == 0xFF) {
        in.clear();
        in.seekg(2);
        return readJpeg(in, header, why);
    }
    why = "not a PNG or JPEG picture";
    return false;
}

std::string sizeOverTheBound(int width, int height) {
    if (width <= kMaxPictureSide && height <= kMaxPictureSide) return "";
    return std::to_string(width) + "x" + std::to_string(height) + " pixels, larger than the " +
           std::to_string(kMaxPictureSide) + "x" + std::to_string(kMaxPictureSide) + " allowed";
}

bool readDecodableHeader(const std::string& path, PictureHeader& header, std::string& why) {
    if (!readPictureHeader(path, header, why)) return false;
    why = sizeOverTheBound(header.width, header.height);
    return why.empty();
}

namespace {

// The whole file, which decodePng reads from memory; bounded, as a download could be anything.
bool readWholeFile(const std::string& path, std::vector<unsigned char>& bytes, std::string& why) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    const std::streamoff size = in ? std::streamoff(in.tellg()) : -1;
    if (size < 0) {
        why = "cannot be read";
        return false;
    }
    if (size > kMaxPictureFileBytes) {
        why = std::to_string(size) + " bytes, larger than the " +
              std::to_string(kMaxPictureFileBytes) + " bytes a picture file may hold";
        return false;
    }
    bytes.resize(size_t(size));
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), size)) {
        why = "cannot be read";
        return false;
    }
    return true;
}

// SDL_image's decoder of the format the header showed, not whichever format the bytes resemble.
SDL_Surface* decodeWithSdlImage(SDL_RWops* source, PictureHeader::Format format, std::string& why) {
    if (!source) {
        why = std::string("cannot be opened: ") + SDL_GetError();
        return nullptr;
    }
    SDL_Surface* surface =
        format == PictureHeader::Format::Png ? IMG_LoadPNG_RW(source) : IMG_LoadJPG_RW(source);
    SDL_RWclose(source);
    if (!surface) {
        why = std::string("does not decode: ") + IMG_GetError();
        return nullptr;
    }
    if (surface->format->format != SDL_PIXELFORMAT_RGBA32) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(surface);
        if (!converted) why = std::string("cannot convert: ") + SDL_GetError();
        surface = converted;
    }
    return surface;
}

SDL_Surface* decodeFile(const std::string& path, const PictureHeader& header, std::string& why,
                        bool& opaque) {
    if (header.format == PictureHeader::Format::Jpeg) {
        SDL_Surface* surface =
            decodeWithSdlImage(SDL_RWFromFile(path.c_str(), "rb"), header.format, why);
        opaque = surface != nullptr;  // JPEG has no alpha: the conversion made every one 255
        return surface;
    }
    std::vector<unsigned char> bytes;
    if (!readWholeFile(path, bytes, why)) return nullptr;
    PngDecodeResult png = decodePng(bytes.data(), bytes.size());
    if (png.outcome == PngDecodeResult::Outcome::Damaged) {
        why = "does not decode: " + png.why;
        return nullptr;
    }
    if (png.outcome == PngDecodeResult::Outcome::Decoded) {
        opaque = png.opaque;
        return png.surface;
    }
    SDL_Surface* surface =
        decodeWithSdlImage(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), header.format, why);
    if (surface) opaque = everyAlphaFull(surface);
    return surface;
}

// SDL keeps one record of each pixel layout, shared by every surface in that layout, made at the
// first such surface, counted under a spin lock of its own and freed with the last one.
// ThreadSanitizer cannot see that lock, so two decoders making and freeing the record of one
// layout, and reading it in between, would look like a race on it. The layouts decoding makes
// (ours, and SDL_image's for JPEG, colour and CMYK) are made once, under the guard of a static
// the sanitizer sees, and kept for the process: every decoder then finds them made, and none is
// ever freed.
void keepDecodedLayouts() {
    static const bool kept = [] {
        for (Uint32 layout :
             {SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_RGB24, SDL_PIXELFORMAT_ARGB8888}) {
            if (!SDL_AllocFormat(layout)) return false;
        }
        return true;
    }();
    (void)kept;
}

}  // namespace

SDL_Surface* decodePicture(const std::string& path, std::string& why, bool& opaque) {
    keepDecodedLayouts();
    opaque = false;
    PictureHeader header;
    if (!readDecodableHeader(path, header, why)) return nullptr;
    SDL_Surface* surface = decodeFile(path, header, why, opaque);
    if (surface && (surface->w != header.width || surface->h != header.height)) {
        SDL_FreeSurface(surface);
        why = "decodes to another size than its header announces";
        return nullptr;
    }
    return surface;
}

SDL_Surface* decodePicture(const std::string& path, std::string& why) {
    bool opaque = false;
    return decodePicture(path, why, opaque);
}

namespace {
// SDL keeps data for each thread that calls it (the text of its last error), and lets it go at
// the end of a thread it did not start only when told to: a thread that checks pictures tells it
// as it ends.
struct SdlThreadData {
    ~SdlThreadData() { SDL_TLSCleanup(); }
};
thread_local SdlThreadData sdlThreadData;
}  // namespace

std::string checkPicture(const std::string& path) {
    (void)&sdlThreadData;
    std::string why;
    SDL_Surface* surface = decodePicture(path, why);
    if (!surface) return why.empty() ? "not a picture" : why;
    SDL_FreeSurface(surface);
    return "";
}

}  // namespace eng
