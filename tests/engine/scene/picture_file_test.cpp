/*
 * Feeds small picture files, sound and broken, to the header reader, the checker, the decoder and
 * the texture cache, and compares what they report. The bytes are built in memory and written to a
 * temporary directory, since the code under test takes paths. Most checks run through one
 * parameterised test that asks for the header first and for the full verdict afterwards. Two
 * further tests look at the pixels decoded from a JPEG and at how a refused picture surfaces
 * through the shared cache and its error list.
 */
#include "engine/scene/picture_file.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/base/diagnostics.hpp"
#include "engine/scene/texture.hpp"
#include "support/png_bytes.hpp"
#include "support/temp_dir.hpp"

namespace eng {
namespace {

using testing_support::pngAnnouncing;
using testing_support::pngPicture;

// SDL_image saves to a path here, so the picture goes through a temporary file and comes back as
// bytes. The fill colour is what AJpegDecodesToOpaqueRgba expects to find again; change both
// together.
std::string jpegPicture(int w, int h) {
    testing_support::TempDir dir;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 80, 40, 255));
    EXPECT_EQ(IMG_SaveJPG(s, dir.file("p.jpg").c_str(), 90), 0) << IMG_GetError();
    SDL_FreeSurface(s);
    std::ifstream in(dir.file("p.jpg"), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A JPEG whose frame header, after an application segment, announces width by height.
std::string jpegAnnouncing(int w, int h) {
    std::string j("\xFF\xD8", 2);
    // The length is given because the literal holds zero bytes, at which a plain C string would
    // end.
    j += std::string("\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 18);
    j += std::string("\xFF\xC0\x00\x11\x08", 5);
    // Height comes before width in a JPEG frame header, each with its high byte first: 5000 by 1
    // gives 00 01, then 13 88.
    for (int v : {h, w}) {
        j += char(v >> 8);
        j += char(v & 0xFF);
    }
    j += std::string("\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01\xFF\xD9", 12);
    return j;
}

struct PictureCase {
    // Also the suffix of the test's name, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    std::string bytes;
    // Independent of refusal: PngDataCutShort has a readable 40x30 header and is refused all the
    // same.
    int width, height;    // what the header announces; 0 when it cannot be read
    std::string refusal;  // why checkPicture refuses it; empty when it is a picture
};

// GoogleTest finds this by the argument's namespace, so it has to stay beside PictureCase;
// otherwise a failure would dump the struct's bytes.
void PrintTo(const PictureCase& c, std::ostream* os) {
    *os << c.name;
}

class PictureFileTest : public ::testing::TestWithParam<PictureCase> {
protected:
    std::string write(const std::string& bytes) {
        // The unnamed stream closes at the end of this statement, so the bytes are on disk before
        // the path is returned.
        std::ofstream(dir.file("picture"), std::ios::binary) << bytes;
        return dir.file("picture");
    }
    testing_support::TempDir dir;
};

TEST_P(PictureFileTest, ReadsTheSizeFirstAndDecodesOnlyWithinTheBound) {
    const PictureCase& c = GetParam();
    const std::string path = write(c.bytes);
    PictureHeader header;
    std::string why;
    // A width of 0 in the case means that reading the header must fail; the header's fields are
    // then left unexamined.
    EXPECT_EQ(readPictureHeader(path, header, why), c.width > 0) << why;
    if (c.width > 0) {
        EXPECT_EQ(header.width, c.width);
        EXPECT_EQ(header.height, c.height);
    }
    EXPECT_EQ(checkPicture(path), c.refusal);
}

// The bound is tried from both sides: 4096 passes, 4097 is refused in either direction. Oversized
// cases expect the size message rather than a decoding one. Cutting a PNG at 20 bytes keeps the
// signature (8), the chunk length and type (8) and the width (4), but loses the height.
INSTANTIATE_TEST_SUITE_P(
    Files, PictureFileTest,
    ::testing::Values(PictureCase{"Png", pngPicture(8, 4), 8, 4, ""},
                      PictureCase{"Jpeg", jpegPicture(8, 4), 8, 4, ""},
                      PictureCase{"AtTheBound", pngPicture(4096, 1), 4096, 1, ""},
                      PictureCase{"WiderThanTheBound", pngAnnouncing(4097, 1), 4097, 1,
                                  "4097x1 pixels, larger than the 4096x4096 allowed"},
                      PictureCase{"TallerThanTheBound", pngAnnouncing(1, 4097), 1, 4097,
                                  "1x4097 pixels, larger than the 4096x4096 allowed"},
                      PictureCase{"SmallFileHugePicture", pngAnnouncing(20000, 20000), 20000, 20000,
                                  "20000x20000 pixels, larger than the 4096x4096 allowed"},
                      PictureCase{"JpegOverTheBound", jpegAnnouncing(5000, 1), 5000, 1,
                                  "5000x1 pixels, larger than the 4096x4096 allowed"},
                      PictureCase{"Text", "<html><body>Not Found</body></html>", 0, 0,
                                  "not a PNG or JPEG picture"},
                      PictureCase{"Empty", "", 0, 0, "not a PNG or JPEG picture"},
                      PictureCase{"PngCutInItsHeader", pngPicture(8, 4).substr(0, 20), 0, 0,
                                  "PNG file ends before its size"},
                      PictureCase{"JpegWithoutFrame", std::string("\xFF\xD8\xFF\xD9", 4), 0, 0,
                                  "JPEG file has no frame header before its data"},
                      PictureCase{"JpegSegmentRunsOffTheEnd",
                                  std::string("\xFF\xD8\xFF\xE0\x40\x00JF", 8), 0, 0,
                                  "JPEG file ends before its size"},
                      PictureCase{"PngDataCutShort", pngPicture(40, 30).substr(0, 120), 40, 30,
                                  "does not decode: PNG chunk runs past the end of the file"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PictureFile, AJpegDecodesToOpaqueRgba) {
    testing_support::TempDir dir;
    std::ofstream(dir.file("p.jpg"), std::ios::binary) << jpegPicture(8, 4);
    std::string why;
    // Starts as false so that the true expected below can only come from decodePicture.
    bool opaque = false;
    SDL_Surface* s = decodePicture(dir.file("p.jpg"), why, opaque);
    ASSERT_NE(s, nullptr) << why;
    // RGBA32 means red, green, blue, alpha in memory order on any machine, which the pixel indices
    // below rely on.
    EXPECT_EQ(s->format->format, uint32_t(SDL_PIXELFORMAT_RGBA32));
    EXPECT_TRUE(opaque);
    // The colour jpegPicture fills with, within what JPEG changes of it.
    const auto* pixel = static_cast<const uint8_t*>(s->pixels);
    EXPECT_NEAR(pixel[0], 200, 8);
    EXPECT_NEAR(pixel[1], 80, 8);
    EXPECT_NEAR(pixel[2], 40, 8);
    EXPECT_EQ(pixel[3], 255);
    SDL_FreeSurface(s);
}

TEST(PictureCache, RefusesAPictureOverTheBoundAsALoadError) {
    testing_support::TempDir dir;
    std::ofstream(dir.file("huge.png"), std::ios::binary) << pngAnnouncing(20000, 20000);
    std::ofstream(dir.file("fine.png"), std::ios::binary) << pngPicture(6, 2);
    // The error list and the cache are shared by the whole process, so leftovers of other tests
    // would spoil the count below.
    Diagnostics::clear();
    TextureCache::instance().removeAllTextures();
    EXPECT_EQ(TextureCache::instance().get(dir.file("huge.png")), nullptr);
    // A sound picture asked for after the refused one shows that the refusal does not stop later
    // loads and adds no second error.
    const TexturePtr fine = TextureCache::instance().get(dir.file("fine.png"));
    ASSERT_NE(fine, nullptr);
    EXPECT_EQ(fine->width(), 6);
    ASSERT_EQ(Diagnostics::errors().size(), 1u);
    EXPECT_EQ(Diagnostics::errors()[0].message,
              "cannot decode picture \"" + dir.file("huge.png") +
                  "\": 20000x20000 pixels, larger than the 4096x4096 allowed");
    TextureCache::instance().removeAllTextures();
    Diagnostics::clear();
}

}  // namespace
}  // namespace eng
