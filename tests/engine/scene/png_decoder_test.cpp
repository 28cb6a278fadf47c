/*
 * Checks the PNG decoder against pictures assembled byte by byte, so that each filter, chunk order
 * and kind of damage can be produced on purpose. Sound pictures must give the expected pixels, and
 * SDL_image must agree on them from the same bytes. The other cases must yield no surface and fall
 * into two outcomes: damage with an exact message, or a kind handed back without one. The refusal
 * cases are mostly variations on one 4x3 picture whose parts are file constants, each built from
 * those above it.
 */
#include "engine/scene/png_decoder.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/png_bytes.hpp"

namespace eng {
namespace {

using testing_support::pngOf;
using testing_support::pngRowData;
namespace png = testing_support::png_detail;
using Outcome = PngDecodeResult::Outcome;

using testing_support::noiseBytes;

// RGB pixels as the decoder gives them: with an alpha of 255.
std::string withFullAlpha(const std::string& rgb) {
    std::string rgba;
    // Six bytes of RGB become eight: three colour bytes, FF, three colour bytes, FF. The bound
    // stops before an incomplete pixel at the end.
    for (size_t i = 0; i + 2 < rgb.size(); i += 3) rgba += rgb.substr(i, 3) + '\xFF';
    return rgba;
}

// Copies row by row because a surface's pitch may be larger than its width times four, and the
// padding must not enter the comparison. The surface must have four bytes to a pixel.
std::string pixelsOf(const SDL_Surface* s) {
    std::string out;
    for (int y = 0; y < s->h; ++y) {
        out.append(static_cast<const char*>(s->pixels) + y * s->pitch, size_t(s->w) * 4);
    }
    return out;
}

// What SDL_image makes of the same bytes, in the engine's format.
std::string sdlImagePixels(const std::string& bytes) {
    // The stream reads straight from bytes without copying them, and the final 1 has SDL_image
    // close it, whether loading succeeds or not.
    SDL_Surface* loaded = IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1);
    // The error text is returned in place of pixels, so the comparison in the test fails and shows
    // the reason.
    if (!loaded) return std::string("SDL_image: ") + IMG_GetError();
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    const std::string pixels = pixelsOf(rgba);
    SDL_FreeSurface(rgba);
    return pixels;
}

// The caller owns the surface in the result and has to free it.
PngDecodeResult decode(const std::string& bytes) {
    return decodePng(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

// Three by two, picked so that rows and pixels differ in every channel and sums wrap.
const std::string kRgba3x2(
    "\x0A\xC8\x1E\xFF"
    "\xFA\x05\x3C\x80"
    "\x00\xFF\x80\x00"
    "\x14\xBE\x28\xFF"
    "\xF0\x0F\x32\x7F"
    "\x01\xFE\x81\x01",
    24);
// The colours of kRgba3x2 without their alpha: 3 x 2 x 3 = 18 bytes. Both literals need their
// length spelled out because they contain a zero byte.
const std::string kRgb3x2(
    "\x0A\xC8\x1E\xFA\x05\x3C\x00\xFF\x80\x14\xBE\x28\xF0\x0F\x32\x01\xFE\x81", 18);

struct PictureCase {
    std::string name;
    std::string png;
    uint32_t width, height;
    std::string rgba;  // the pixels expected, row after row
    // True for RGB pictures, which have no alpha, and for RGBA ones only when every alpha is 255.
    bool opaque;
};

void PrintTo(const PictureCase& c, std::ostream* os) {
    *os << c.name;
}

class PngDecoderTest : public ::testing::TestWithParam<PictureCase> {};

TEST_P(PngDecoderTest, DecodesThePixelsAsSdlImageDoes) {
    const PictureCase& c = GetParam();
    PngDecodeResult r = decode(c.png);
    // Stops here on any other outcome, since the checks below read through the surface.
    ASSERT_EQ(r.outcome, Outcome::Decoded) << r.why;
    ASSERT_NE(r.surface, nullptr);
    EXPECT_EQ(r.surface->format->format, uint32_t(SDL_PIXELFORMAT_RGBA32));
    EXPECT_EQ(r.surface->w, int(c.width));
    EXPECT_EQ(r.surface->h, int(c.height));
    EXPECT_EQ(pixelsOf(r.surface), c.rgba);
    // Holds the expected pixels themselves to a second decoder, so a mistake in the test's own PNG
    // writer cannot pass unnoticed.
    EXPECT_EQ(sdlImagePixels(c.png), c.rgba);
    EXPECT_EQ(r.opaque, c.opaque);
    SDL_FreeSurface(r.surface);
}

std::vector<PictureCase> pictureCases() {
    std::vector<PictureCase> cases;
    const char* filters[] = {"None", "Sub", "Up", "Average", "Paeth"};
    // Every row with the one filter: the first row and the first pixel of each are the edges.
    for (int f = 0; f < 5; ++f) {
        // The value f is both the filter number written into the file and the index of its name,
        // so the order of filters must follow the PNG numbering, 0 to 4.
        cases.push_back({std::string("Rgba") + filters[f], pngOf(3, 2, kRgba3x2, 4, {f}), 3, 2,
                         kRgba3x2, false});
        cases.push_back({std::string("Rgb") + filters[f], pngOf(3, 2, kRgb3x2, 3, {f}), 3, 2,
                         withFullAlpha(kRgb3x2), true});
    }
    // Noise over the vector code's 16-byte steps and the pixels left over, filters taking turns.
    const std::string rgba = noiseBytes(9 * 7 * 4, 3), rgb = noiseBytes(9 * 7 * 3, 5);
    cases.push_back({"RgbaMixed", pngOf(9, 7, rgba, 4, {4, 1, 3, 2, 0, 4, 4}), 9, 7, rgba, false});
    cases.push_back(
        {"RgbMixed", pngOf(9, 7, rgb, 3, {3, 4, 0, 1, 2, 4, 3}), 9, 7, withFullAlpha(rgb), true});
    // One pixel wide: nothing but first pixels.
    const std::string column = noiseBytes(5 * 4, 9);
    // The first row uses Sub, which has no left neighbour here and so leaves the bytes as they
    // are; the later rows have only the row above to draw on.
    cases.push_back({"OnePixelWide", pngOf(1, 5, column, 4, {1, 2, 3, 4, 4}), 1, 5, column, false});
    // The pixel data in many small IDAT chunks, as encoders write it.
    cases.push_back({"ManyChunks", pngOf(9, 7, rgba, 4, {4, 2}, 7), 9, 7, rgba, false});
    // Every alpha full but the very last pixel's: the flag must look at every row to the end.
    std::string lastTranslucent = std::string(6 * 4 * 4, '\xFF');
    // This is byte 95 of 96, the alpha of the last pixel in the last row. At 254 it is just one
    // short of opaque, so a rough comparison would miss it too.
    lastTranslucent.back() = '\xFE';
    cases.push_back({"LastPixelTranslucent", pngOf(6, 4, lastTranslucent, 4, {4, 1}), 6, 4,
                     lastTranslucent, false});
    // The counterpart: a picture that has an alpha channel still counts as opaque when all its
    // values are 255, so the flag must come from the pixels and not from the colour type.
    const std::string allOpaque = std::string(6 * 4 * 4, '\xFF');
    cases.push_back({"RgbaAllOpaque", pngOf(6, 4, allOpaque, 4, {2, 3}), 6, 4, allOpaque, true});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Pictures, PngDecoderTest, ::testing::ValuesIn(pictureCases()),
                         [](const auto& info) { return info.param.name; });

// A picture from its pieces: the header's fields, then chunks as given.
std::string pngFromChunks(const std::string& header,
                          const std::vector<std::pair<std::string, std::string>>& chunks) {
    // Nothing is added, sorted or completed here, not even the end chunk, so a case can leave
    // chunks out, repeat them or put them in the wrong order.
    std::string out = header;
    for (const auto& [type, data] : chunks) png::chunk(out, type, data);
    return out;
}

// These four constants are initialised from top to bottom, each from the ones before; moving one
// above what it uses would read a string not yet constructed.
const std::string kNoise4x3 = noiseBytes(4 * 3 * 4, 1);
const std::string kData4x3 = pngRowData(4, 3, kNoise4x3, 4, {1, 2, 3, 4});
// The 6 is PNG's colour type for RGB with alpha. The first 8 bytes are the signature and the next
// 8 the length and type of the header chunk, so substr(16, 13) below picks out the header's bare
// fields.
const std::string kHeader4x3 = png::header(4, 3, 6);
// Ends with an empty end chunk of 12 bytes: length, type and checksum, four each. Cutting 12 bytes
// thus removes exactly that chunk, cutting 6 stops inside its type, and cutting 20 reaches 8 bytes
// into the pixel data chunk.
const std::string kGood4x3 = pngFromChunks(kHeader4x3, {{"IDAT", kData4x3}, {"IEND", ""}});

// Takes a copy, so the shared constants stay whole. Flipping a bit always changes the byte,
// whatever it held; at must lie inside the string.
std::string flipped(std::string s, size_t at) {
    s[at] = char(s[at] ^ 0x01);
    return s;
}

struct RefusalCase {
    const char* name;
    std::string png;
    Outcome outcome;
    // Compared in every case, so it has to be empty where the outcome is NotMine.
    std::string why;  // for damage
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

class PngRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

// Damage and pictures left to SDL_image go through the same checks: exact outcome, exact message
// and no surface.
TEST_P(PngRefusalTest, RefusesWithoutAPicture) {
    const RefusalCase& c = GetParam();
    PngDecodeResult r = decode(c.png);
    EXPECT_EQ(r.outcome, c.outcome);
    EXPECT_EQ(r.why, c.why);
    EXPECT_EQ(r.surface, nullptr);
    // Does nothing for the null expected here; it frees the picture if the decoder wrongly
    // returned one.
    SDL_FreeSurface(r.surface);
}

std::string textChunk() {
    // A zero byte parts the keyword from the text, so the length is counted out: 7 + 1 + 5 = 13.
    return std::string("Comment\0hello", 13);
}

// The two checksums are told apart by where the bit is flipped. In kData4x3 it is flipped before
// the chunk is built, so only the Adler-32 inside the data is wrong; in the finished file, 13
// bytes from the end, it hits the chunk's own CRC. A row takes 1 filter byte and 4 x 4 pixel
// bytes, so three rows need 51 bytes and DataOneByteShort stores 50. PaletteCutShort must be
// reported as damaged although the whole file would be NotMine, so the chunks have to be walked
// before a picture is handed over.
INSTANTIATE_TEST_SUITE_P(
    Damage, PngRefusalTest,
    ::testing::Values(
        RefusalCase{"CutInsideThePixelData", kGood4x3.substr(0, kGood4x3.size() - 20),
                    Outcome::Damaged, "PNG chunk runs past the end of the file"},
        RefusalCase{"CutBeforeTheEnd", kGood4x3.substr(0, kGood4x3.size() - 12), Outcome::Damaged,
                    "PNG file ends before its end chunk"},
        RefusalCase{"CutInsideAChunkHeader", kGood4x3.substr(0, kGood4x3.size() - 6),
                    Outcome::Damaged, "PNG file ends before its end chunk"},
        RefusalCase{"PixelDataFailsItsAdler32",
                    pngFromChunks(kHeader4x3,
                                  {{"IDAT", flipped(kData4x3, kData4x3.size() - 1)}, {"IEND", ""}}),
                    Outcome::Damaged, "PNG pixel data is damaged or fails its checksum"},
        RefusalCase{"PixelDataNotDeflate",
                    pngFromChunks(kHeader4x3, {{"IDAT", "\x78\x01\x07garbage"}, {"IEND", ""}}),
                    Outcome::Damaged, "PNG pixel data is damaged or fails its checksum"},
        RefusalCase{"ChunkFailsItsCrc", flipped(kGood4x3, kGood4x3.size() - 13), Outcome::Damaged,
                    "PNG chunk fails its checksum"},
        RefusalCase{"UnknownFilterType", pngOf(4, 3, kNoise4x3, 4, {0, 0, 5}), Outcome::Damaged,
                    "PNG row 2 has an unknown filter type 5"},
        RefusalCase{
            "DataForMoreRows",
            pngFromChunks(kHeader4x3,
                          {{"IDAT", pngRowData(4, 4, noiseBytes(64, 2), 4, {0})}, {"IEND", ""}}),
            Outcome::Damaged, "PNG pixel data runs past the picture"},
        RefusalCase{
            "DataForFewerRows",
            pngFromChunks(kHeader4x3,
                          {{"IDAT", pngRowData(4, 2, noiseBytes(32, 2), 4, {0})}, {"IEND", ""}}),
            Outcome::Damaged, "PNG pixel data ends before the picture does"},
        RefusalCase{
            "DataOneByteShort",
            pngFromChunks(kHeader4x3,
                          {{"IDAT", png::zlibStored(std::string(3 * 17 - 1, '\0'))}, {"IEND", ""}}),
            Outcome::Damaged, "PNG pixel data ends before the picture does"},
        RefusalCase{"WiderThanTheBound",
                    pngFromChunks(png::header(4097, 1, 6), {{"IDAT", kData4x3}, {"IEND", ""}}),
                    Outcome::Damaged, "4097x1 pixels, larger than the 4096x4096 allowed"},
        RefusalCase{"TallerThanTheBound",
                    pngFromChunks(png::header(1, 1u << 30, 2), {{"IDAT", kData4x3}, {"IEND", ""}}),
                    Outcome::Damaged, "1x1073741824 pixels, larger than the 4096x4096 allowed"},
        RefusalCase{"NoPixels",
                    pngFromChunks(png::header(0, 3, 6), {{"IDAT", kData4x3}, {"IEND", ""}}),
                    Outcome::Damaged, "PNG header holds an impossible size"},
        RefusalCase{
            "HeaderNotFirst",
            pngFromChunks(std::string("\x89PNG\r\n\x1a\n", 8), {{"tEXt", textChunk()},
                                                                {"IHDR", kHeader4x3.substr(16, 13)},
                                                                {"IDAT", kData4x3},
                                                                {"IEND", ""}}),
            Outcome::Damaged, "PNG file does not start with its header chunk"},
        RefusalCase{
            "SecondHeader",
            pngFromChunks(kHeader4x3,
                          {{"IHDR", kHeader4x3.substr(16, 13)}, {"IDAT", kData4x3}, {"IEND", ""}}),
            Outcome::Damaged, "PNG file has a second header chunk"},
        RefusalCase{"ChunkLengthPastTheEnd",
                    kHeader4x3 + std::string("\x7F\xFF\xFF\xF0IDAT", 8) + kData4x3,
                    Outcome::Damaged, "PNG chunk runs past the end of the file"},
        RefusalCase{"PixelDataSplit",
                    pngFromChunks(kHeader4x3, {{"IDAT", kData4x3.substr(0, 10)},
                                               {"tEXt", textChunk()},
                                               {"IDAT", kData4x3.substr(10)},
                                               {"IEND", ""}}),
                    Outcome::Damaged, "PNG pixel data is split by other chunks"},
        RefusalCase{"NoPixelData", pngFromChunks(kHeader4x3, {{"IEND", ""}}), Outcome::Damaged,
                    "PNG file holds no pixel data"},
        RefusalCase{"NotAPng", "GIF89a and more", Outcome::Damaged, "not a PNG file"},
        // Of a kind left to SDL_image, which would read on past the end of the bytes.
        RefusalCase{"PaletteCutShort",
                    pngFromChunks(png::header(4, 3, 3),
                                  {{"PLTE", "\x01\x02\x03"}, {"IDAT", kData4x3}, {"IEND", ""}})
                        .substr(0, 60),
                    Outcome::Damaged, "PNG chunk runs past the end of the file"},
        RefusalCase{"TransparentColourWithoutEnd",
                    pngFromChunks(png::header(4, 4, 6),
                                  {{"tRNS", std::string("\0\1\0\2", 4)}, {"IDAT", kData4x3}}),
                    Outcome::Damaged, "PNG file ends before its end chunk"}),
    [](const auto& info) { return std::string(info.param.name); });

// What SDL_image decodes as before: other depths and colour types, interlacing, a transparent
// colour, chunks this decoder does not know.
INSTANTIATE_TEST_SUITE_P(
    LeftToSdlImage, PngRefusalTest,
    ::testing::Values(
        RefusalCase{"Palette",
                    pngFromChunks(png::header(4, 3, 3),
                                  {{"PLTE", "\x01\x02\x03"}, {"IDAT", kData4x3}, {"IEND", ""}}),
                    Outcome::NotMine, ""},
        RefusalCase{"Grey", pngFromChunks(png::header(4, 3, 0), {{"IDAT", kData4x3}, {"IEND", ""}}),
                    Outcome::NotMine, ""},
        RefusalCase{"GreyAlpha",
                    pngFromChunks(png::header(4, 3, 4), {{"IDAT", kData4x3}, {"IEND", ""}}),
                    Outcome::NotMine, ""},
        RefusalCase{"SixteenBit",
                    pngFromChunks(png::header(4, 3, 6, 0, 16), {{"IDAT", kData4x3}, {"IEND", ""}}),
                    Outcome::NotMine, ""},
        RefusalCase{"Interlaced",
                    pngFromChunks(png::header(4, 3, 6, 1), {{"IDAT", kData4x3}, {"IEND", ""}}),
                    Outcome::NotMine, ""},
        RefusalCase{"TransparentColour",
                    pngFromChunks(png::header(4, 3, 2), {{"tRNS", std::string("\0\1\0\2\0\3", 6)},
                                                         {"IDAT", kData4x3},
                                                         {"IEND", ""}}),
                    Outcome::NotMine, ""},
        RefusalCase{"UnknownCriticalChunk",
                    pngFromChunks(kHeader4x3, {{"ZZZZ", "x"}, {"IDAT", kData4x3}, {"IEND", ""}}),
                    Outcome::NotMine, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Chunks the decoder does not need are stepped over wherever they are, and a suggested palette
// in an RGB picture changes nothing.
TEST(PngDecoder, StepsOverChunksItDoesNotNeed) {
    // The pixel data is cut after 5 bytes, in the middle of its compressed stream, so the two
    // neighbouring IDAT chunks must be read as one. The PixelDataSplit case differs in having
    // another chunk between its two parts, and that is damage.
    const std::string png = pngFromChunks(kHeader4x3, {{"tEXt", textChunk()},
                                                       {"PLTE", "\x01\x02\x03"},
                                                       {"IDAT", kData4x3.substr(0, 5)},
                                                       {"IDAT", kData4x3.substr(5)},
                                                       {"tIME", std::string(7, '\x01')},
                                                       {"IEND", ""}});
    PngDecodeResult r = decode(png);
    ASSERT_EQ(r.outcome, Outcome::Decoded) << r.why;
    // Comparing with the unfiltered noise shows that none of the skipped chunks' bytes found their
    // way into the pixels.
    EXPECT_EQ(pixelsOf(r.surface), kNoise4x3);
    SDL_FreeSurface(r.surface);
}

}  // namespace
}  // namespace eng
