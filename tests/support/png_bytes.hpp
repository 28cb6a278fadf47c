#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

namespace testing_support {

// PNG files as a picture server sends them, made without any picture library so that the
// network tests can serve them under any sanitizer.
namespace png_detail {

inline uint32_t crc32(const std::string& bytes) {
    uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char b : bytes) {
        crc ^= b;
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

inline void bigEndian(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += char((v >> shift) & 0xFF);
}

inline void chunk(std::string& out, const std::string& type, const std::string& data) {
    bigEndian(out, uint32_t(data.size()));
    out += type + data;
    bigEndian(out, crc32(type + data));
}

inline std::string header(uint32_t width, uint32_t height) {
    std::string ihdr;
    bigEndian(ihdr, width);
    bigEndian(ihdr, height);
    ihdr += std::string("\x08\x02\x00\x00\x00", 5);  // 8-bit RGB, no interlace
    std::string png("\x89PNG\r\n\x1a\n", 8);
    chunk(png, "IHDR", ihdr);
    return png;
}

}  // namespace png_detail

// A complete picture of width by height pixels of one grey shade; its pixels are stored
// uncompressed, so keep it small.
inline std::string pngPicture(uint32_t width, uint32_t height, uint8_t shade = 128) {
    using namespace png_detail;
    std::string raw;
    for (uint32_t y = 0; y < height; ++y) {
        raw += '\0';  // no filter
        raw += std::string(size_t(width) * 3, char(shade));
    }
    // A zlib stream of stored blocks.
    std::string z("\x78\x01", 2);
    size_t at = 0;
    do {
        const size_t n = std::min<size_t>(raw.size() - at, 65535);
        z += char(at + n == raw.size() ? 1 : 0);
        z += char(n & 0xFF);
        z += char(n >> 8);
        z += char(~n & 0xFF);
        z += char((~n >> 8) & 0xFF);
        z += raw.substr(at, n);
        at += n;
    } while (at < raw.size());
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    bigEndian(z, (b << 16) | a);
    std::string png = header(width, height);
    chunk(png, "IDAT", z);
    chunk(png, "IEND", "");
    return png;
}

// A file of a few dozen bytes whose header announces width by height pixels, with none behind
// it: what a decoder allocates for it before reading on is the whole danger.
inline std::string pngAnnouncing(uint32_t width, uint32_t height) {
    std::string png = png_detail::header(width, height);
    png_detail::chunk(png, "IEND", "");
    return png;
}

}  // namespace testing_support
