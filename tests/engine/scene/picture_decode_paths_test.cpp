// decodePicture's two ways through a PNG file: the engine's own decoder, and SDL_image for the
// kinds it leaves. Either way the caller gets RGBA32 pixels and the opaque flag.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/scene/picture_decoder.hpp"
#include "engine/scene/picture_file.hpp"
#include "support/png_bytes.hpp"
#include "support/temp_dir.hpp"

namespace eng {
namespace {

namespace png = testing_support::png_detail;

std::string pixelsOf(const SDL_Surface* s) {
    std::string out;
    for (int y = 0; y < s->h; ++y) {
        out.append(static_cast<const char*>(s->pixels) + y * s->pitch, size_t(s->w) * 4);
    }
    return out;
}

std::string withChunks(const std::string& header,
                       const std::vector<std::pair<std::string, std::string>>& chunks) {
    std::string out = header;
    for (const auto& [type, data] : chunks) png::chunk(out, type, data);
    return out;
}

// Unfiltered rows of an interlaced picture: the seven passes of Adam7, each a small picture of
// its own, empty passes left out.
std::string adam7Rows(int width, int height, const std::string& rgb) {
    const int starts[7][2] = {{0, 0}, {4, 0}, {0, 4}, {2, 0}, {0, 2}, {1, 0}, {0, 1}};
    const int steps[7][2] = {{8, 8}, {8, 8}, {4, 8}, {4, 4}, {2, 4}, {2, 2}, {1, 2}};
    std::string raw;
    for (int pass = 0; pass < 7; ++pass) {
        for (int y = starts[pass][1]; y < height; y += steps[pass][1]) {
            std::string row;
            for (int x = starts[pass][0]; x < width; x += steps[pass][0]) {
                row += rgb.substr(size_t(y * width + x) * 3, 3);
            }
            if (!row.empty()) raw += '\0' + row;
        }
    }
    return raw;
}

const std::string kRgb3x3(
    "\x10\x20\x30\x40\x50\x60\x70\x80\x90"
    "\xA0\xB0\xC0\xD0\xE0\xF0\x01\x02\x03"
    "\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C",
    27);
const std::string kRgba3x3FromRgb(
    "\x10\x20\x30\xFF\x40\x50\x60\xFF\x70\x80\x90\xFF"
    "\xA0\xB0\xC0\xFF\xD0\xE0\xF0\xFF\x01\x02\x03\xFF"
    "\x04\x05\x06\xFF\x07\x08\x09\xFF\x0A\x0B\x0C\xFF",
    36);
const std::string kPalette("\xFF\x00\x00\x00\xFF\x00\x00\x00\xFF", 9);
const std::string kIndexRows("\x00\x00\x01\x00\x02\x00", 6);  // two rows of two, no filter

struct PathCase {
    const char* name;
    std::string png;
    std::string rgba;
    bool opaque;
};

void PrintTo(const PathCase& c, std::ostream* os) {
    *os << c.name;
}

class PictureDecodePathTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(PictureDecodePathTest, GivesRgbaPixelsAndTheOpaqueFlag) {
    const PathCase& c = GetParam();
    testing_support::TempDir dir;
    std::ofstream(dir.file("p.png"), std::ios::binary) << c.png;
    std::string why;
    bool opaque = !c.opaque;
    SDL_Surface* s = decodePicture(dir.file("p.png"), why, opaque);
    ASSERT_NE(s, nullptr) << why;
    EXPECT_EQ(s->format->format, uint32_t(SDL_PIXELFORMAT_RGBA32));
    EXPECT_EQ(pixelsOf(s), c.rgba);
    EXPECT_EQ(opaque, c.opaque);
    SDL_FreeSurface(s);
}

INSTANTIATE_TEST_SUITE_P(
    Files, PictureDecodePathTest,
    ::testing::Values(
        PathCase{"Rgb", testing_support::pngOf(3, 3, kRgb3x3, 3, {4, 1, 3}), kRgba3x3FromRgb, true},
        PathCase{"Rgba",
                 testing_support::pngOf(1, 2, std::string("\x01\x02\x03\xFF\x04\x05\x06\x07", 8), 4,
                                        {4}),
                 std::string("\x01\x02\x03\xFF\x04\x05\x06\x07", 8), false},
        PathCase{"InterlacedRgb",
                 withChunks(png::header(3, 3, 2, 1),
                            {{"IDAT", png::zlibStored(adam7Rows(3, 3, kRgb3x3))}, {"IEND", ""}}),
                 kRgba3x3FromRgb, true},
        PathCase{
            "Palette",
            withChunks(png::header(2, 2, 3),
                       {{"PLTE", kPalette}, {"IDAT", png::zlibStored(kIndexRows)}, {"IEND", ""}}),
            std::string("\xFF\x00\x00\xFF\x00\xFF\x00\xFF\x00\x00\xFF\xFF\xFF\x00\x00\xFF", 16),
            true},
        PathCase{
            "PaletteWithAlpha",
            withChunks(png::header(2, 2, 3), {{"PLTE", kPalette},
                                              {"tRNS", "\xFF\x80"},
                                              {"IDAT", png::zlibStored(kIndexRows)},
                                              {"IEND", ""}}),
            std::string("\xFF\x00\x00\xFF\x00\xFF\x00\x80\x00\x00\xFF\xFF\xFF\x00\x00\xFF", 16),
            false},
        PathCase{
            "Grey",
            withChunks(png::header(2, 1, 0),
                       {{"IDAT", png::zlibStored(std::string("\x00\x00\x80", 3))}, {"IEND", ""}}),
            std::string("\x00\x00\x00\xFF\x80\x80\x80\xFF", 8), true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PictureDecodePaths, RefusesAFileOverTheBoundBeforeReadingIt) {
    testing_support::TempDir dir;
    const std::string path = dir.file("huge.png");
    std::ofstream(path, std::ios::binary) << testing_support::pngPicture(8, 4);
    std::filesystem::resize_file(path, uintmax_t(kMaxPictureFileBytes) + 1);  // sparse
    std::string why;
    bool opaque = true;
    EXPECT_EQ(decodePicture(path, why, opaque), nullptr);
    EXPECT_EQ(why, "83886081 bytes, larger than the 83886080 bytes a picture file may hold");
    EXPECT_FALSE(opaque);
}

// Found by the fuzz target: libpng, reading through SDL_image, takes whatever lies past the end
// of a cut file for the next chunk's length, and checksums up to 2 GB of nothing. A file of a
// kind SDL_image decodes is refused before it is handed on unless its chunks are whole.
TEST(PictureDecodePaths, ACutFileIsRefusedBeforeSdlImageReadsPastItsEnd) {
    const std::string cut(
        "\x89PNG\r\n\x1a\n\x00\x00\x00\x0dIHDR\x00\x00\x00\x04\x00\x00\x00\x04\x08\x06\x00"
        "\x00\x00\xa9\xf1\x9e\x7e\x00\x00\x00\x0ftRNSx\x9c\x63\xf8\x8f\x06\xf4)DAX\xee)\xa8"
        "\x00\x44\xfe\xae\x42\x60\x82",
        62);
    testing_support::TempDir dir;
    std::ofstream(dir.file("cut.png"), std::ios::binary) << cut;
    std::string why;
    bool opaque = true;
    EXPECT_EQ(decodePicture(dir.file("cut.png"), why, opaque), nullptr);
    EXPECT_EQ(why, "does not decode: PNG file ends before its end chunk");
}

// Every picture the build generates decodes to SDL_image's pixels and opaque flag.
TEST(PictureDecodePaths, TheBuiltPicturesDecodeAsSdlImageDecodesThem) {
    const std::filesystem::path root = std::getenv("GAME_CONTENT_DIR");
    int checked = 0, opaqueOnes = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".png") continue;
        const std::string path = entry.path().string();
        std::string why;
        bool opaque = false;
        SDL_Surface* ours = decodePicture(path, why, opaque);
        ASSERT_NE(ours, nullptr) << path << ": " << why;
        SDL_Surface* loaded = IMG_Load(path.c_str());
        ASSERT_NE(loaded, nullptr) << path << ": " << IMG_GetError();
        SDL_Surface* theirs = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        EXPECT_TRUE(pixelsOf(ours) == pixelsOf(theirs)) << path;
        EXPECT_EQ(opaque, everyAlphaFull(theirs)) << path;
        opaqueOnes += opaque;
        SDL_FreeSurface(theirs);
        SDL_FreeSurface(ours);
        ++checked;
    }
    EXPECT_GT(checked, 500);
    // Both values of the flag come up: the backgrounds are opaque, the sprites are not.
    EXPECT_GT(opaqueOnes, 0);
    EXPECT_LT(opaqueOnes, checked);
}

}  // namespace
}  // namespace eng
