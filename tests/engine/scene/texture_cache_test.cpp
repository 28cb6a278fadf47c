// The texture cache decodes pictures away from the main thread and hands out the pictures
// still shown when asked again after it was emptied: neither may change what a scene sees.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/diagnostics.hpp"
#include "engine/scene/texture.hpp"
#include "engine/stage_fixture.hpp"
#include "support/png_bytes.hpp"
#include "support/temp_dir.hpp"

namespace eng {
namespace {

using testing_support::pngPicture;

class TextureCacheTest : public testing::StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        TextureCache::instance().removeAllTextures();
    }
    void TearDown() override {
        TextureCache::instance().removeAllTextures();
        Diagnostics::clear();
        StageTest::TearDown();
    }
    std::string write(const std::string& name, const std::string& bytes) {
        std::ofstream(dir.file(name), std::ios::binary) << bytes;
        return dir.file(name);
    }
    testing_support::TempDir dir;
};

TEST_F(TextureCacheTest, SizeAtOncePixelsWhenAskedFor) {
    const TexturePtr tex = TextureCache::instance().get(write("a.png", pngPicture(40, 30)));
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->width(), 40);
    EXPECT_EQ(tex->height(), 30);
    ASSERT_NE(tex->surface(), nullptr);
    EXPECT_EQ(tex->surface()->w, 40);
    EXPECT_EQ(tex->surface()->h, 30);
    EXPECT_TRUE(Diagnostics::errors().empty());
}

// A picture shown far smaller than its file holds only the pixels it is shown with, for as long
// as it is shown; the cache's own pictures are counted as they are.
TEST_F(TextureCacheTest, AFittedPictureHoldsOnlyItsShownPixels) {
    std::string pixels;
    for (int i = 0; i < 400 * 200; ++i) pixels += std::string("\x20\x90\xe0", 3);
    const std::string big = write("big.png", testing_support::pngOf(400, 200, pixels, 3));
    TexturePtr fitted = TextureCache::instance().getFitted(big, 100, 100);
    ASSERT_NE(fitted, nullptr);
    EXPECT_EQ(fitted->width(), 100);
    EXPECT_EQ(fitted->height(), 50);
    ASSERT_NE(fitted->surface(), nullptr);
    EXPECT_EQ(fitted->surface()->w, 100);
    const auto* centre = static_cast<const uint8_t*>(fitted->surface()->pixels) +
                         25 * fitted->surface()->pitch + 50 * 4;
    EXPECT_EQ(std::vector<int>(centre, centre + 4), (std::vector<int>{0x20, 0x90, 0xe0, 0xff}));
    EXPECT_TRUE(fitted->opaque());
    EXPECT_EQ(TextureCache::instance().getFitted(big, 100, 100), fitted);  // while it is shown
    const TexturePtr whole = TextureCache::instance().get(write("a.png", pngPicture(40, 30)));
    EXPECT_EQ(TextureCache::instance().heldPixelBytes(dir.path()), 100u * 50 * 4 + 40 * 30 * 4);
    EXPECT_EQ(TextureCache::instance().heldPixelBytes(dir.file("big")), 100u * 50 * 4);
    fitted.reset();
    EXPECT_EQ(TextureCache::instance().heldPixelBytes(dir.path()), 40u * 30 * 4);
    EXPECT_TRUE(Diagnostics::errors().empty());
}

// A file whose header reads well but whose pixels are cut off is found by the decoder. Nothing
// drawing it, the error names it by the second frame, however quickly the decoders run: the
// first frame of a scene waits only for what it shows.
TEST_F(TextureCacheTest, DamagedPixelsAreReportedByTheSecondFrame) {
    const std::string cut = write("cut.png", pngPicture(40, 30).substr(0, 120));
    const TexturePtr tex = TextureCache::instance().get(cut);
    ASSERT_NE(tex, nullptr);
    frame();
    EXPECT_TRUE(Diagnostics::errors().empty());
    frame();
    ASSERT_EQ(Diagnostics::errors().size(), 1u);
    EXPECT_EQ(Diagnostics::errors()[0].message,
              "cannot decode picture \"" + cut +
                  "\": does not decode: PNG chunk runs past the end of the file");
    EXPECT_EQ(tex->surface(), nullptr);
    frame();
    EXPECT_EQ(Diagnostics::errors().size(), 1u);
}

// A picture asked for its pixels (as drawing does) is decoded at once, whether a worker has
// started on it or not, and a damaged one is reported then, once.
TEST_F(TextureCacheTest, PixelsAskedForAreThereAtOnce) {
    std::vector<TexturePtr> queued;
    for (int i = 0; i < 16; ++i) {
        queued.push_back(TextureCache::instance().get(
            write("q" + std::to_string(i) + ".png", pngPicture(400, 300))));
    }
    const std::string cut = write("cut.png", pngPicture(40, 30).substr(0, 120));
    const TexturePtr damaged = TextureCache::instance().get(cut);
    const TexturePtr last = TextureCache::instance().get(write("last.png", pngPicture(12, 9)));
    ASSERT_NE(last->surface(), nullptr);
    EXPECT_EQ(last->surface()->w, 12);
    EXPECT_EQ(damaged->surface(), nullptr);
    ASSERT_EQ(Diagnostics::errors().size(), 1u);
    frames(3);
    EXPECT_EQ(Diagnostics::errors().size(), 1u);
    for (const TexturePtr& q : queued) ASSERT_NE(q->surface(), nullptr);
}

TEST_F(TextureCacheTest, APictureStillShownIsHandedOutAgainAfterTheEmptying) {
    const std::string path = write("b.png", pngPicture(8, 8));
    TexturePtr shown = TextureCache::instance().get(path);
    TextureCache::instance().removeAllTextures();
    EXPECT_EQ(TextureCache::instance().size(), 0u);
    EXPECT_EQ(TextureCache::instance().get(path), shown);
    EXPECT_EQ(TextureCache::instance().size(), 1u);

    // Once nothing shows it, the next scene decodes it afresh.
    const std::weak_ptr<Texture> gone = shown;
    shown.reset();
    TextureCache::instance().removeAllTextures();
    EXPECT_TRUE(gone.expired());
    const TexturePtr again = TextureCache::instance().get(path);
    ASSERT_NE(again, nullptr);
    ASSERT_NE(again->surface(), nullptr);
    EXPECT_EQ(again->surface()->w, 8);
}

// A downloaded picture replaced on disk must show the new one in the next scene.
TEST_F(TextureCacheTest, AFileWrittenAgainIsDecodedAgain) {
    const std::string path = write("c.png", pngPicture(8, 8));
    const TexturePtr old = TextureCache::instance().get(path);
    ASSERT_NE(old->surface(), nullptr);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    write("c.png", pngPicture(16, 4));
    TextureCache::instance().removeAllTextures();
    const TexturePtr fresh = TextureCache::instance().get(path);
    ASSERT_NE(fresh, nullptr);
    EXPECT_NE(fresh, old);
    EXPECT_EQ(fresh->width(), 16);
    EXPECT_EQ(old->width(), 8);
}

TEST_F(TextureCacheTest, ManyPicturesDecodedSideBySideComeBackWhole) {
    std::vector<TexturePtr> pictures;
    for (int i = 1; i <= 24; ++i) {
        pictures.push_back(TextureCache::instance().get(
            write("p" + std::to_string(i) + ".png", pngPicture(i * 3, i))));
    }
    frame();
    for (int i = 1; i <= 24; ++i) {
        const TexturePtr& p = pictures[size_t(i - 1)];
        ASSERT_NE(p, nullptr);
        ASSERT_NE(p->surface(), nullptr) << i;
        EXPECT_EQ(p->surface()->w, i * 3);
        EXPECT_EQ(p->surface()->h, i);
    }
    EXPECT_TRUE(Diagnostics::errors().empty());
}

}  // namespace
}  // namespace eng
