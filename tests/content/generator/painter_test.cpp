// The painter behind the generated pictures: colours, antialiased shapes, the label font, and
// every picture kind and icon drawing something of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>

#include "canvas.hpp"
#include "font.hpp"
#include "icons.hpp"
#include "manifest.hpp"
#include "pictures.hpp"

namespace {

using gen::Canvas;
using gen::Colour;

// Only alpha strictly above one half counts, so faint edge pixels are left out and the result
// stands for the solid area of a drawing. The tests below compare it with a share of the canvas,
// or one drawing with another.
size_t litPixels(const Canvas& c) {
    size_t n = 0;
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x) n += c.at(x, y).a > 0.5f;
    return n;
}

TEST(Colours, ParseHexWithAndWithoutAlpha) {
    Colour c = gen::parseColour("#ff8000");
    EXPECT_FLOAT_EQ(c.r, 1.0f);
    // The hex pair 80 is 128 of 255, about 0.502 and not exactly one half, so the expected value
    // is worked out from the byte.
    EXPECT_NEAR(c.g, 128 / 255.0f, 1e-6);
    EXPECT_FLOAT_EQ(c.b, 0.0f);
    EXPECT_FLOAT_EQ(c.a, 1.0f);
    EXPECT_NEAR(gen::parseColour("#00000080").a, 128 / 255.0f, 1e-6);
}

class BadColour : public testing::TestWithParam<const char*> {};
TEST_P(BadColour, IsRejected) {
    EXPECT_THROW(gen::parseColour(GetParam()), std::invalid_argument);
}
// Besides the empty text, the cases are a missing '#', four, five and seven digits, and a letter
// outside the hex range. The four-digit short form known from CSS is refused too.
INSTANTIATE_TEST_SUITE_P(Colours, BadColour,
                         testing::Values("", "ff8000", "#ff80", "#ff800", "#gg8000", "#ff8000f"));

TEST(Canvas, CircleCoversItsInsideWithASoftEdge) {
    Canvas c(40, 40);
    // The circle's centre lies on the centre line of pixel row 20, so distances along that row are
    // purely horizontal. Its right edge is at x = 30: pixel 29 has its centre at 29.5, half a
    // pixel inside, and is full, while pixel 30 has its centre at 30.5, half a pixel outside, and
    // stays empty.
    c.fill(gen::circle(20, 20.5f, 10), Colour{1, 0, 0, 1});
    EXPECT_FLOAT_EQ(c.at(20, 20).a, 1.0f);
    EXPECT_FLOAT_EQ(c.at(2, 2).a, 0.0f);
    EXPECT_FLOAT_EQ(c.at(20, 20).r, 1.0f);
    // The pixel whose centre lies on the edge is half covered.
    EXPECT_NEAR(c.at(29, 20).a, 1.0f, 1e-4);
    EXPECT_NEAR(c.at(30, 20).a, 0.0f, 1e-4);
    Canvas d(40, 40);
    // Here the edge is at 20.5 + 9 = 29.5, exactly the centre of pixel 29, which gives a coverage
    // of one half.
    d.fill(gen::circle(20.5f, 20.5f, 9.0f), Colour{1, 1, 1, 1});
    EXPECT_NEAR(d.at(29, 20).a, 0.5f, 0.05f);
}

TEST(Canvas, HalfTransparentPaintBlendsOverWhatIsThere) {
    Canvas c(4, 4);
    c.fillAll(Colour{0, 0, 1, 1});
    // The square corners and full size leave pixel (1, 1) wholly covered, so only the paint's
    // alpha mixes: red is 1 * 0.5 + 0 * 0.5, blue is 0 * 0.5 + 1 * 0.5, and alpha is 0.5 + 1 * 0.5
    // = 1.
    c.fill(gen::roundedRect(0, 0, 4, 4, 0), Colour{1, 0, 0, 0.5f});
    EXPECT_NEAR(c.at(1, 1).r, 0.5f, 1e-5);
    EXPECT_NEAR(c.at(1, 1).b, 0.5f, 1e-5);
    EXPECT_NEAR(c.at(1, 1).a, 1.0f, 1e-5);
}

TEST(Canvas, SubtractCutsAHole) {
    Canvas c(40, 40);
    c.fill(gen::subtract(gen::circle(20, 20, 15), gen::circle(20, 20, 6)), Colour{1, 1, 1, 1});
    EXPECT_FLOAT_EQ(c.at(20, 20).a, 0.0f);
    // This pixel is about 10.5 from the centre, between the hole's radius of 6 and the outer
    // radius of 15.
    EXPECT_FLOAT_EQ(c.at(20, 9).a, 1.0f);
}

TEST(Canvas, MirrorFlipsLeftToRight) {
    Canvas c(10, 2);
    // Only columns 0 to 2 are painted. After the flip they are columns 7 to 9, so the two corners
    // checked have swapped their states.
    c.fill(gen::roundedRect(0, 0, 3, 2, 0), Colour{1, 1, 1, 1});
    c.mirror();
    EXPECT_FLOAT_EQ(c.at(0, 0).a, 0.0f);
    EXPECT_FLOAT_EQ(c.at(9, 1).a, 1.0f);
}

TEST(Font, LabelsLightUpTheirGlyphsOnly) {
    Canvas ok(80, 40), ho(80, 40);
    gen::drawLabel(ok, "OK", 40, 20, 70, 30, Colour{1, 1, 1, 1}, Colour{0, 0, 0, 1});
    gen::drawLabel(ho, "HOME", 40, 20, 70, 30, Colour{1, 1, 1, 1}, Colour{0, 0, 0, 1});
    EXPECT_GT(litPixels(ok), 100u);
    // Both words get the same box and colours, so a difference in the bytes can only come from the
    // letters.
    EXPECT_NE(ok.rgba(), ho.rgba());
    EXPECT_FLOAT_EQ(ok.at(0, 0).a, 0.0f);  // fits inside the box it was given
    EXPECT_TRUE(gen::hasGlyph('q'));       // drawn as a capital
    EXPECT_FALSE(gen::hasGlyph('@'));
}

TEST(Pictures, ALabelWithoutGlyphsIsAnError) {
    // The A and B do not rescue the label: one character without a glyph must fail the whole
    // picture instead of being dropped silently.
    gen::PictureEntry entry{"x.png", 64, 64, "button", {{"label", "A@B"}}};
    EXPECT_THROW(gen::paintPicture(entry), std::invalid_argument);
    EXPECT_THROW(gen::paintPicture({"x.png", 64, 32, "label", {{"label", "A@B"}}}),
                 std::invalid_argument);
    // A label picture has no default text, so leaving the parameter out is an error as well.
    EXPECT_THROW(gen::paintPicture({"x.png", 64, 32, "label", {}}), std::invalid_argument);
}

// Words of one height are drawn with one letter size: a line put together from them reads as
// one line. The ground around the letters stays clear.
TEST(Pictures, LabelsOfOneHeightShareTheirLetterHeight) {
    auto letterRows = [](const Canvas& c) {
        // These starting values lie outside the canvas, so the first lit pixel replaces both. A
        // blank picture gives a negative result, which fails the check for more than 40 rows.
        int top = c.height(), bottom = -1;
        for (int y = 0; y < c.height(); ++y)
            for (int x = 0; x < c.width(); ++x)
                if (c.at(x, y).a > 0.5f) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        return bottom - top;
    };
    Canvas tap = gen::paintPicture({"tap.png", 116, 56, "label", {{"label", "TAP"}}});
    Canvas seven = gen::paintPicture({"seven.png", 190, 56, "label", {{"label", "SEVEN"}}});
    EXPECT_GT(letterRows(tap), 40);
    EXPECT_EQ(letterRows(tap), letterRows(seven));
    EXPECT_FLOAT_EQ(tap.at(0, 0).a, 0.0f);
    EXPECT_FLOAT_EQ(seven.at(189, 55).a, 0.0f);
}

// The parameter is a view that owns no characters, so the names from pictureKinds() must outlive
// the test run.
class EveryKind : public testing::TestWithParam<std::string_view> {};

TEST_P(EveryKind, PaintsMoreThanOneColourAtTheAskedSize) {
    // Width and height differ, so a painter that swaps them is caught.
    gen::PictureEntry entry{"kind.png", 72, 90, std::string(GetParam()), nlohmann::json::object()};
    // The solid colour is set so that it can be checked below, and a label needs its text. The
    // other kinds must paint from their defaults alone.
    if (GetParam() == "solid") entry.params["colour"] = "#123456";
    if (GetParam() == "label") entry.params["label"] = "HI";
    Canvas c = gen::paintPicture(entry);
    EXPECT_EQ(c.width(), 72);
    EXPECT_EQ(c.height(), 90);
    std::set<std::vector<float>> colours;
    // Every third pixel each way gives 24 * 30 = 720 samples, compared by their exact components.
    for (int y = 0; y < c.height(); y += 3)
        for (int x = 0; x < c.width(); x += 3) {
            Colour p = c.at(x, y);
            colours.insert({p.r, p.g, p.b, p.a});
        }
    EXPECT_GE(colours.size(), GetParam() == "solid" ? 1u : 3u);
    if (GetParam() == "solid") {
        EXPECT_NEAR(c.at(5, 5).b, 0x56 / 255.0f, 1e-5);
    }
}

// The list comes from the painter itself, so a new kind is tested without a change here, unless it
// needs a parameter, which must then be set in the test body.
INSTANTIATE_TEST_SUITE_P(Pictures, EveryKind, testing::ValuesIn(gen::pictureKinds()));

TEST(Pictures, UnknownKindOrBadSizeIsAnError) {
    EXPECT_THROW(gen::paintPicture({"a.png", 10, 10, "sculpture", {}}), std::invalid_argument);
    EXPECT_THROW(gen::paintPicture({"a.png", 0, 10, "solid", {}}), std::invalid_argument);
}

TEST(Pictures, CharactersWithDifferentFeaturesLookDifferent) {
    const nlohmann::json looks[] = {
        {{"hairStyle", "bob"}, {"ears", "none"}, {"mouth", "smile"}},
        {{"hairStyle", "spiky"}, {"ears", "cat"}, {"mouth", "open"}, {"hair", "#222222"}},
        {{"hairStyle", "pigtails"}, {"ears", "bunny"}, {"mouth", "grin"}, {"body", "#3aa0ff"}},
        {{"hairStyle", "curly"}, {"ears", "bear"}, {"skin", "#a0673c"}},
        {{"hairStyle", "bun"}, {"eyes", "#2e8b57"}},
        {{"hairStyle", "long"}, {"hair", "#ffcc33"}},
    };
    std::set<std::vector<std::uint8_t>> seen;
    for (const auto& look : looks) {
        Canvas c = gen::paintPicture({"c.png", 120, 160, "character", look});
        // The bound is 3840 pixels, a fifth of the picture, so a nearly empty drawing cannot pass
        // merely by being different.
        EXPECT_GT(litPixels(c), 120u * 160u / 5) << look.dump();
        // The insertion fails if the same bytes are already in the set, which compares each look
        // with all those before it.
        EXPECT_TRUE(seen.insert(c.rgba()).second) << look.dump();
    }
    EXPECT_THROW(gen::paintPicture({"c.png", 120, 160, "character", {{"hairStyle", "mohawk"}}}),
                 std::invalid_argument);
}

TEST(Icons, EachIconIsItsOwnSilhouette) {
    std::set<std::vector<std::uint8_t>> seen;
    for (std::string_view name : gen::iconNames()) {
        Canvas c(64, 64);
        // All icons get the same place, size and colours, so they can differ only in how they are
        // drawn.
        gen::drawIcon(c, name, 32, 32, 60, {Colour{1, 0.4f, 0.6f, 1}, Colour{1, 0.9f, 0.3f, 1}});
        EXPECT_GT(litPixels(c), 64u * 64u / 20) << name;
        EXPECT_TRUE(seen.insert(c.rgba()).second) << name << " looks like another icon";
    }
    Canvas c(8, 8);
    EXPECT_THROW(gen::drawIcon(c, "spaceship", 4, 4, 8, {}), std::invalid_argument);
}

TEST(Icons, TheButterflyFlapsWithItsPhase) {
    auto wings = [](float phase) {
        Canvas c(64, 64);
        gen::drawIcon(c, "butterfly", 32, 32, 60,
                      {Colour{1, 0.4f, 0.6f, 1}, Colour{0.5f, 0.4f, 1, 1}, phase});
        return litPixels(c);
    };
    // The margin is added on the right because the counts are unsigned: a difference below zero
    // would wrap round to a huge number and pass.
    EXPECT_GT(wings(0.0f), wings(0.5f) + 200);
}

// Manifest files written to a scratch directory of the test.
class ManifestFile : public testing::Test {
protected:
    std::string write(const std::string& text) {
        std::filesystem::create_directories(dir_);
        std::string path = (dir_ / "manifest.json").string();
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the path is handed to a reader. A second call in the same test replaces the file.
        std::ofstream(path) << text;
        return path;
    }
    // Removing a directory that was never created is not an error, so a test need not call
    // write().
    void TearDown() override { std::filesystem::remove_all(dir_); }

    static std::string scratchName() {
        // Parameterised test names hold a '/', which must not become a subdirectory.
        std::string name = testing::UnitTest::GetInstance()->current_test_info()->name();
        // For example, "IsRejected/3" ends up in content_manifest_test_IsRejected_3. With the
        // slash kept, clean-up would remove only the inner directory and leave its parent behind.
        std::replace(name.begin(), name.end(), '/', '_');
        return "content_manifest_test_" + name;
    }
    // This is set while the fixture is constructed, when the current test is already known. Each
    // parameter gets its own directory, so cases run side by side do not delete each other's
    // files.
    const std::filesystem::path dir_ = std::filesystem::temp_directory_path() / scratchName();
};

TEST_F(ManifestFile, EntriesCarryTheirParameters) {
    auto pictures = gen::readPictureManifest(write(
        R"({"pictures": [{"name": "misc/a.png", "size": [64, 48], "kind": "button", "icon": "house"}]})"));
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0].name, "misc/a.png");
    EXPECT_EQ(pictures[0].width, 64);
    EXPECT_EQ(pictures[0].height, 48);
    EXPECT_EQ(pictures[0].kind, "button");
    // The comparison is exact: name, size and kind go into their own fields and must not show up
    // among the parameters again.
    EXPECT_EQ(pictures[0].params, (nlohmann::json{{"icon", "house"}}));
}

// The fixture already derives from testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class BadPictureManifest : public ManifestFile, public testing::WithParamInterface<const char*> {};

TEST_P(BadPictureManifest, IsRejected) {
    // The JSON library's own exceptions do not derive from std::runtime_error, so the reader must
    // turn a parse failure, such as the lone "{" below, into one.
    EXPECT_THROW(gen::readPictureManifest(write(GetParam())), std::runtime_error);
}

INSTANTIATE_TEST_SUITE_P(
    Manifests, BadPictureManifest,
    testing::Values(
        R"({"pictures": [{"name": "a.png", "size": [8, 8], "kind": "solid"},
                         {"name": "a.png", "size": [9, 9], "kind": "solid"}]})",
        R"({"pictures": [{"name": "../a.png", "size": [8, 8], "kind": "solid"}]})",
        R"({"pictures": [{"name": "/tmp/a.png", "size": [8, 8], "kind": "solid"}]})",
        R"({"pictures": [{"name": "a.gif", "size": [8, 8], "kind": "solid"}]})",
        R"({"pictures": [{"name": "a.png", "size": [8], "kind": "solid"}]})",
        R"({"pictures": [{"name": "a.png", "kind": "solid"}]})", R"({"sounds": []})", "{"));

TEST_F(ManifestFile, DuplicateSoundNamesAreRejected) {
    // The two kinds differ on purpose: the name alone decides what counts as a duplicate.
    EXPECT_THROW(gen::readSoundManifest(write(R"({"sounds": [{"name": "s/a.mp3", "kind": "pop"},
                                                             {"name": "s/a.mp3", "kind": "click"}]})")),
                 std::runtime_error);
}

}  // namespace
