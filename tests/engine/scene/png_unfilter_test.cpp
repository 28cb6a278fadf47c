#include "engine/scene/png_unfilter.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>

#include "support/png_bytes.hpp"

namespace eng {
namespace {

using testing_support::png_detail::filterRow;

using testing_support::noiseBytes;

using Unfilter = bool (*)(uint8_t, const uint8_t*, const uint8_t*, uint8_t*, size_t, int);

struct Implementation {
    const char* name;
    Unfilter unfilter;
};

const Implementation kImplementations[] = {{"Best", unfilterRow},
                                           {"Portable", unfilterRowPortable}};

// filter, pixel bytes, pixels in the row, implementation
class UnfilterTest : public ::testing::TestWithParam<std::tuple<int, int, int, int>> {};

const uint8_t* bytesOf(const std::string& s) {
    return reinterpret_cast<const uint8_t*>(s.data());
}

TEST_P(UnfilterTest, GivesBackTheRowsBeforeFiltering) {
    const auto [filter, pixelBytes, pixels, which] = GetParam();
    const Unfilter unfilter = kImplementations[which].unfilter;
    const size_t n = size_t(pixels) * size_t(pixelBytes);
    const std::string first = noiseBytes(n, 7), second = noiseBytes(n, 11), zeros(n, '\0');

    // The first row is filtered against nothing, the second against the first.
    std::string out(n, '\x55');
    ASSERT_TRUE(unfilter(uint8_t(filter), bytesOf(filterRow(filter, first, "", pixelBytes)),
                         bytesOf(zeros), reinterpret_cast<uint8_t*>(out.data()), n, pixelBytes));
    EXPECT_EQ(out, first);
    ASSERT_TRUE(unfilter(uint8_t(filter), bytesOf(filterRow(filter, second, first, pixelBytes)),
                         bytesOf(first), reinterpret_cast<uint8_t*>(out.data()), n, pixelBytes));
    EXPECT_EQ(out, second);

    // In place, as the decoder undoes rows: onto the filtered bytes themselves, and moved left
    // over the filter bytes of the rows before.
    for (size_t shift : {0, 1, 5}) {
        std::string inPlace =
            std::string(shift, '\x55') + filterRow(filter, second, first, pixelBytes);
        ASSERT_TRUE(unfilter(uint8_t(filter), bytesOf(inPlace) + shift, bytesOf(first),
                             reinterpret_cast<uint8_t*>(inPlace.data()), n, pixelBytes));
        EXPECT_EQ(inPlace.substr(0, n), second) << "moved left by " << shift;
    }
}

std::string rowName(const ::testing::TestParamInfo<UnfilterTest::ParamType>& info) {
    const auto [filter, pixelBytes, pixels, which] = info.param;
    return std::string(kImplementations[which].name) + "Filter" + std::to_string(filter) + "Bytes" +
           std::to_string(pixelBytes) + "Pixels" + std::to_string(pixels);
}

// One pixel (nothing but the first-pixel edge), then rows around the 16-byte steps of the
// vector code, with and without pixels left over.
INSTANTIATE_TEST_SUITE_P(Rows, UnfilterTest,
                         ::testing::Combine(::testing::Range(0, 5), ::testing::Values(3, 4),
                                            ::testing::Values(1, 3, 4, 5, 8, 13),
                                            ::testing::Values(0, 1)),
                         rowName);

// Worked by hand from the format's definition, so that the test's own filter writer is checked
// too: two RGBA pixels under two, Paeth-filtered. The first pixel has neither a nor c and takes b.
struct PaethRow {
    const char* what;
    uint8_t above[8], filtered[8], expected[8];
};

const PaethRow kPaethRows[] = {
    // Second pixel, a left, b above, c above-left:
    // red a=101 b=90 c=100, p=91: pa=10 pb=1 pc=9, b; 90+5=95
    // green a=12 b=20 c=10, p=22: pa=10 pb=2 pc=12, b; 20+250 wraps to 14
    // alpha a=201 b=250 c=200, p=251: pa=50 pb=1 pc=51, b; 250+4=254
    {"b, wrapping",
     {100, 10, 50, 200, 90, 20, 60, 250},
     {1, 2, 2, 1, 5, 250, 3, 4},
     {101, 12, 52, 201, 95, 14, 63, 254}},
    // red a=30 b=10 c=10, p=30: pa=0, a; 37. green a=5 b=200 c=250, p=-45: pa=50 pb=245, a; 6.
    // blue a=0 b=100 c=40, p=60: pa=60 pb=40 pc=20, c; 49.
    {"a and c",
     {10, 250, 40, 0, 10, 200, 100, 0},
     {20, 11, 216, 0, 7, 1, 9, 0},
     {30, 5, 0, 0, 37, 6, 49, 0}},
    // Ties. red a=0 b=30 c=10, p=20: pa=20 pb=10 pc=10, b before c; 31.
    // green a=0 b=15 c=10, p=5: pa=5 pb=10 pc=5, a before c; 2.
    {"ties", {10, 10, 0, 0, 30, 15, 0, 0}, {246, 246, 0, 0, 1, 2, 0, 0}, {0, 0, 0, 0, 31, 2, 0, 0}},
};

TEST(Unfilter, PaethPicksTheNeighbourTheFormatSays) {
    for (const PaethRow& row : kPaethRows) {
        for (const Implementation& impl : kImplementations) {
            uint8_t out[8] = {};
            ASSERT_TRUE(impl.unfilter(4, row.filtered, row.above, out, 8, 4));
            EXPECT_EQ(std::string(out, out + 8), std::string(row.expected, row.expected + 8))
                << row.what << ", " << impl.name;
            const std::string filtered = filterRow(4, std::string(row.expected, row.expected + 8),
                                                   std::string(row.above, row.above + 8), 4);
            EXPECT_EQ(filtered, std::string(row.filtered, row.filtered + 8)) << row.what;
        }
    }
}

TEST(Unfilter, RefusesFilterTypesPastFour) {
    const uint8_t row[8] = {}, above[8] = {};
    for (const Implementation& impl : kImplementations) {
        for (int pixelBytes : {3, 4}) {
            uint8_t out[8];
            EXPECT_FALSE(impl.unfilter(5, row, above, out, 6, pixelBytes)) << impl.name;
            EXPECT_FALSE(impl.unfilter(255, row, above, out, 8, pixelBytes)) << impl.name;
        }
    }
}

}  // namespace
}  // namespace eng
