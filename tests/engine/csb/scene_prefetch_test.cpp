// A scene file's pictures decoded before the scene is built from it: the build takes the same
// pictures, an unusable file decodes nothing, and what no scene takes is let go.
#include <fstream>
#include <string>
#include <vector>

#include "csb_fixture.hpp"
#include "engine/scene/sprite.hpp"
#include "support/png_bytes.hpp"
#include "support/temp_dir.hpp"

namespace eng::testing {
namespace {

class ScenePrefetchTest : public CsbTest {
protected:
    void SetUp() override {
        CsbTest::SetUp();
        FileUtils::instance().setContentRoot(dir.path());
        write("a.png", testing_support::pngPicture(40, 30));
        write("b.png", testing_support::pngPicture(8, 8));
        // a twice, a bar of b inside a plain node, and a picture that is not there.
        write("two.csb", R"({"format": "scene-1", "root": {"children": [
            {"type": "Sprite", "name": "first", "file": "a.png"},
            {"type": "Sprite", "name": "again", "file": "a.png"},
            {"children": [{"type": "ProgressBar", "name": "bar", "file": "b.png"}]},
            {"type": "Sprite", "name": "lost", "file": "missing.png"}]}})");
        write("only_a.csb", R"({"format": "scene-1", "root": {"children": [
            {"type": "Sprite", "name": "first", "file": "a.png"}]}})");
    }
    void TearDown() override {
        TextureCache::instance().letPrefetchedGo();
        Diagnostics::clear();
        CsbTest::TearDown();
    }
    void write(const std::string& name, const std::string& bytes) {
        std::ofstream(dir.file(name), std::ios::binary) << bytes;
    }
    static std::weak_ptr<Texture> cached(const std::string& name) {
        return TextureCache::instance().get(name);
    }
    // A new scene built from the file and entered, as a scene change makes it.
    void enterSceneOf(const std::string& file) {
        TextureCache::instance().removeAllTextures();
        auto next = Scene::create();
        next->addChild(SceneReader::createNode(file));
        Director::instance().replaceScene(next);
        frame();
        scene = next;
    }
    testing_support::TempDir dir;
};

TEST_F(ScenePrefetchTest, ThePicturesOfAFileAreAskedForBeforeItIsBuiltAndTheBuildTakesThem) {
    EXPECT_EQ(SceneReader::prefetchPictures("two.csb"),
              (std::vector<std::string>{"a.png", "b.png"}));
    EXPECT_TRUE(Diagnostics::errors().empty());  // the missing one is the build's to report
    EXPECT_EQ(TextureCache::instance().size(), 2u);
    EXPECT_EQ(TextureCache::instance().heldPixelBytes(), 40u * 30 * 4 + 8 * 8 * 4);
    const std::weak_ptr<Texture> a = cached("a.png");

    TextureCache::instance().removeAllTextures();  // the build of the next scene begins
    NodePtr root = SceneReader::createNode("two.csb");
    auto* first = dynamic_cast<Sprite*>(root->getChildByName("first"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getTexture(), a.lock());
    EXPECT_TRUE(first->getTexture()->collect());  // its pixels came
    EXPECT_EQ(errorsMentioning({"missing picture", "missing.png"}), 1);
    EXPECT_EQ(Diagnostics::errors().size(), 1u);
}

TEST_F(ScenePrefetchTest, AnUnknownOrDamagedSceneFileIsAnErrorAndDecodesNothing) {
    write("damaged.csb", R"({"format": "scene-1", "root": {"children": [)");
    for (const char* file : {"nowhere.csb", "damaged.csb"}) {
        Diagnostics::clear();
        EXPECT_TRUE(SceneReader::prefetchPictures(file).empty()) << file;
        EXPECT_EQ(errorsMentioning({"scene file", file}), 1) << file;
        EXPECT_EQ(Diagnostics::errors().size(), 1u) << file;
        EXPECT_EQ(TextureCache::instance().size(), 0u) << file;
        EXPECT_EQ(TextureCache::instance().prefetchedCount(), 0u) << file;
    }
}

// No scene comes: the pictures go after the frames a prefetch is held for.
TEST_F(ScenePrefetchTest, APrefetchNoSceneTakesLetsGo) {
    SceneReader::prefetchPictures("two.csb");
    const std::weak_ptr<Texture> a = cached("a.png");
    TextureCache::instance().removeAllTextures();  // as a scene being built would
    frames(TextureCache::kPrefetchHoldFrames - 1);
    EXPECT_FALSE(a.expired());
    frame();
    EXPECT_TRUE(a.expired());
    EXPECT_EQ(TextureCache::instance().heldPixelBytes(), 0u);
    EXPECT_EQ(TextureCache::instance().prefetchedCount(), 0u);
}

// The scene entered keeps the pictures it shows; those decoded for another scene go.
TEST_F(ScenePrefetchTest, TheSceneEnteredKeepsWhatItShowsAndTheRestGoes) {
    SceneReader::prefetchPictures("two.csb");
    const std::weak_ptr<Texture> a = cached("a.png"), b = cached("b.png");
    enterSceneOf("only_a.csb");
    EXPECT_EQ(TextureCache::instance().prefetchedCount(), 0u);
    EXPECT_FALSE(a.expired());
    EXPECT_TRUE(b.expired());
    EXPECT_EQ(TextureCache::instance().heldPixelBytes(), 40u * 30 * 4);
    EXPECT_TRUE(Diagnostics::errors().empty());
}

// A picture decoded ahead that turns out damaged is reported as any other, by the second frame
// of the scene that asks for it.
TEST_F(ScenePrefetchTest, ADamagedPictureDecodedAheadIsReportedByTheSceneThatTakesIt) {
    write("a.png", testing_support::pngPicture(40, 30).substr(0, 120));
    SceneReader::prefetchPictures("only_a.csb");
    frames(3);
    EXPECT_TRUE(Diagnostics::errors().empty());
    enterSceneOf("only_a.csb");
    frame();
    EXPECT_EQ(errorsMentioning({"cannot decode picture", "a.png"}), 1);
}

}  // namespace
}  // namespace eng::testing
