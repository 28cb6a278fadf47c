#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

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

// The signature and an IHDR chunk; colour type 2 is RGB, 6 RGBA, 3 palette, 0 grey.
inline std::string header(uint32_t width, uint32_t height, uint8_t colourType = 2,
                          uint8_t interlace = 0, uint8_t depth = 8) {
    std::string ihdr;
    bigEndian(ihdr, width);
    bigEndian(ihdr, height);
    ihdr += char(depth);
    ihdr += char(colourType);
    ihdr += std::string("\x00\x00", 2);  // deflate, adaptive filtering
    ihdr += char(interlace);
    std::string png("\x89PNG\r\n\x1a\n", 8);
    chunk(png, "IHDR", ihdr);
    return png;
}

// The raw bytes as a zlib stream of stored blocks, with their Adler-32.
inline std::string zlibStored(const std::string& raw) {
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
    return z;
}

// The PNG filter of the given type (0 to 4) applied to one row of pixels of pixelBytes bytes
// each, against the row above (empty for the first row), written from the format's definition.
inline std::string filterRow(int filter, const std::string& row, const std::string& above,
                             int pixelBytes) {
    auto at = [](const std::string& s, long i) { return i < 0 || s.empty() ? 0 : uint8_t(s[i]); };
    std::string out;
    for (long i = 0; i < long(row.size()); ++i) {
        const int x = uint8_t(row[i]), a = at(row, i - pixelBytes), b = at(above, i),
                  c = at(above, i - pixelBytes);
        int predicted = 0;
        if (filter == 1) predicted = a;
        if (filter == 2) predicted = b;
        if (filter == 3) predicted = (a + b) / 2;
        if (filter == 4) {
            const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b),
                      pc = std::abs(p - c);
            predicted = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
        }
        out += char((x - predicted) & 0xFF);
    }
    return out;
}

}  // namespace png_detail

// The zlib stream of a picture's rows, each filtered with filters[y % filters.size()]: pixels
// holds the rows one after another, pixelBytes bytes a pixel.
inline std::string pngRowData(uint32_t width, uint32_t height, const std::string& pixels,
                              int pixelBytes, const std::vector<int>& filters) {
    std::string raw;
    const size_t rowBytes = size_t(width) * size_t(pixelBytes);
    for (uint32_t y = 0; y < height; ++y) {
        const int filter = filters[y % filters.size()];
        raw += char(filter);
        const std::string above = y == 0 ? "" : pixels.substr((y - 1) * rowBytes, rowBytes);
        raw +=
            png_detail::filterRow(filter, pixels.substr(y * rowBytes, rowBytes), above, pixelBytes);
    }
    return png_detail::zlibStored(raw);
}

// A complete 8-bit RGB (pixelBytes 3) or RGBA (4) picture of the given pixels, its rows
// filtered as pngRowData filters them, in IDAT chunks of at most idatBytes each.
inline std::string pngOf(uint32_t width, uint32_t height, const std::string& pixels, int pixelBytes,
                         const std::vector<int>& filters = {0}, size_t idatBytes = 1 << 20) {
    using namespace png_detail;
    const std::string z = pngRowData(width, height, pixels, pixelBytes, filters);
    std::string png = header(width, height, pixelBytes == 4 ? 6 : 2);
    for (size_t at = 0; at < z.size(); at += idatBytes) chunk(png, "IDAT", z.substr(at, idatBytes));
    chunk(png, "IEND", "");
    return png;
}

// A complete picture of width by height pixels of one grey shade; its pixels are stored
// uncompressed, so keep it small.
inline std::string pngPicture(uint32_t width, uint32_t height, uint8_t shade = 128) {
    return pngOf(width, height, std::string(size_t(width) * height * 3, char(shade)), 3);
}

// A file of a few dozen bytes whose header announces width by height pixels, with none behind
// it: what a decoder allocates for it before reading on is the whole danger.
inline std::string pngAnnouncing(uint32_t width, uint32_t height) {
    std::string png = png_detail::header(width, height);
    png_detail::chunk(png, "IEND", "");
    return png;
}

// Bytes that look like nothing: every filter then works on wrapping sums, and Paeth picks each
// of its three neighbours somewhere along a row.
inline std::string noiseBytes(size_t n, uint32_t seed) {
    std::string s;
    for (size_t i = 0; i < n; ++i) {
        seed = seed * 1664525u + 1013904223u;
        s += char(seed >> 24);
    }
    return s;
}

}  // namespace testing_support
