#pragma once

#include <string>

struct SDL_Surface;

namespace eng {

// The largest picture the engine decodes, on either side. Pictures come from the content and
// from a promotion server we do not control, and a file of a few hundred bytes can announce a
// picture whose pixels alone would take gigabytes: the size is read from the file's header and
// checked before a single pixel is allocated.
inline constexpr int kMaxPictureSide = 4096;

// The largest picture file decodePicture reads into memory to decode: above what the largest
// picture within kMaxPictureSide takes even stored uncompressed.
inline constexpr long kMaxPictureFileBytes = 80L << 20;

// Why a picture of width by height pixels is refused, or empty when it is within the bound.
std::string sizeOverTheBound(int width, int height);

struct PictureHeader {
    enum class Format { Png, Jpeg };
    Format format = Format::Png;
    int width = 0;
    int height = 0;
};

// The format and size a PNG or JPEG file announces. False, with the reason in why, for any
// other file and for a header that cannot be read to the size.
bool readPictureHeader(const std::string& path, PictureHeader& header, std::string& why);

// readPictureHeader, and false too (with the reason) for a size over kMaxPictureSide: the
// checks decodePicture makes before it decodes.
bool readDecodableHeader(const std::string& path, PictureHeader& header, std::string& why);

// Decodes a PNG or JPEG file no larger than kMaxPictureSide on either side into an RGBA32
// surface the caller owns, and tells whether every pixel of it is fully opaque. Null, with the
// reason in why, for anything else. Safe on any thread. Most PNG files go through decodePng;
// the kinds it leaves, and JPEG files, through SDL_image (and then a scan for the opaque flag).
SDL_Surface* decodePicture(const std::string& path, std::string& why, bool& opaque);

// decodePicture without the opaque flag.
SDL_Surface* decodePicture(const std::string& path, std::string& why);

// Empty when the file decodes as decodePicture would decode it, else the reason it does not.
// Safe on any thread: downloads are checked with it before they are moved into place.
std::string checkPicture(const std::string& path);

}  // namespace eng
