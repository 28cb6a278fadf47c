/*
 * Queues captures, draws frames and checks the saved files, the callbacks and the capture records.
 * A request only waits; the next draw writes the file, calls back once and adds a record, so a
 * test asks, draws, then looks. The file tests share a scene and a temporary directory in which
 * relative names land. A full disk is imitated by a forked child with a file size limit, and
 * savePng is tried without a request.
 */
#include "engine/render/screen_capture.hpp"

#include <SDL_image.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/base/game_clock.hpp"
#include "engine/scene/layer.hpp"
#include "render_fixture.hpp"

namespace eng::testing {
namespace {

namespace fs = std::filesystem;

// The callback keeps a pointer to this object, which must stay in place until the capture
// completes. With ok false, calls tells a failed capture (1) from one that never finished (0).
struct Completion {
    int calls = 0;
    bool ok = false;
    std::string path;
    ScreenCapture::Done callback() {
        return [this](bool success, const std::string& fullPath) {
            ++calls;
            ok = success;
            path = fullPath;
        };
    }
};

// Bare names from any depth, in no set order, so lists are compared only where one file is
// expected. A missing directory counts as empty, since the iterator would throw on it.
std::vector<std::string> filesIn(const fs::path& dir) {
    std::vector<std::string> names;
    if (!fs::exists(dir)) return names;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
    }
    return names;
}

class CaptureTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        scene->addChild(LayerColor::create({20, 40, 60, 255}));
        scene->addChild(spriteOf(quadrantTexture(64), {200, 500}));
    }
    TempWritableDir dir;

    // Serves one capture of "GalleryImageName.png" in a child process whose files may not grow past
    // fileLimit bytes, as on a disk with that much room left. The child's exit status: 0 when the
    // capture reported failure, 1 when it reported success, 2 when it never completed.
    int captureWithRoomFor(rlim_t fileLimit) {
        // An ordinary process cannot raise a lowered hard limit again, so a child takes it. The
        // child has its own copy of the scene but writes to the same directory.
        pid_t child = ::fork();
        if (child == 0) {
            std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG instead
            rlimit limit{fileLimit, fileLimit};
            // 3 stays apart from the capture's results 0 to 2. _exit also keeps the child from
            // running the test's destructors, which belong to the parent.
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(3);
            Completion done;
            ScreenCapture::request(done.callback(), "GalleryImageName.png");
            renderer->drawFrame();
            ::_exit(done.calls != 1 ? 2 : done.ok ? 1 : 0);
        }
        int status = 0;
        // A failed fork is tested first, because waitpid on -1 would wait for whichever child
        // ends. A child killed by a signal gives -1 too.
        if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
        return WEXITSTATUS(status);
    }
};

TEST_F(CaptureTest, WritesTheNextFrameAndCompletesOnce) {
    Completion done;
    ScreenCapture::request(done.callback(), "GalleryImageName.png");
    const fs::path target = dir.path() / "GalleryImageName.png";
    EXPECT_EQ(done.calls, 0);
    EXPECT_FALSE(fs::exists(target));

    drawFrame();
    ASSERT_EQ(done.calls, 1);
    EXPECT_TRUE(done.ok);
    EXPECT_EQ(fs::path(done.path), target);
    ASSERT_TRUE(fs::exists(target));
    // A leftover working file would show up here as a second name.
    EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"GalleryImageName.png"});

    SurfacePtr saved(IMG_Load(target.string().c_str()));
    ASSERT_NE(saved, nullptr) << IMG_GetError();
    ASSERT_EQ(saved->w, picture->w);
    ASSERT_EQ(saved->h, picture->h);
    int mismatches = 0;
    for (int y = 0; y < picture->h; y += 7) {
        for (int x = 0; x < picture->w; x += 7) {
            // Counting gives one failure with a total instead of one for each differing sample.
            if (!(pixelAt(saved.get(), x, y) == pixelAt(picture.get(), x, y))) ++mismatches;
        }
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_TRUE(colorNear(pixelAt(saved.get(), 190, 130), kRed, 0));

    // Later frames must not serve the finished request again.
    frames(2);
    renderer->drawFrame();
    EXPECT_EQ(done.calls, 1);
    ASSERT_EQ(ScreenCapture::records().size(), 1u);
    EXPECT_TRUE(ScreenCapture::records()[0].ok);
    EXPECT_EQ(fs::path(ScreenCapture::records()[0].path), target);
}

TEST_F(CaptureTest, RecordsTheGameTimeOfTheFrame) {
    frames(5);
    Completion done;
    ScreenCapture::request(done.callback(), "a.png");
    drawFrame();
    ASSERT_EQ(ScreenCapture::records().size(), 1u);
    EXPECT_DOUBLE_EQ(ScreenCapture::records()[0].t, GameClock::now());
}

TEST_F(CaptureTest, ASecondCaptureOverwritesTheFirst) {
    Completion first, second;
    ScreenCapture::request(first.callback(), "shot.png");
    drawFrame();
    // Opaque green over everything makes the two pictures differ, so one pixel tells which capture
    // the file holds.
    scene->addChild(LayerColor::create({0, 255, 0, 255}));
    ScreenCapture::request(second.callback(), "shot.png");
    drawFrame();
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(second.calls, 1);
    SurfacePtr saved(IMG_Load((dir.path() / "shot.png").string().c_str()));
    ASSERT_NE(saved, nullptr);
    EXPECT_TRUE(colorNear(pixelAt(saved.get(), 480, 320), kGreen, 0));
    EXPECT_EQ(filesIn(dir.path()).size(), 1u);
}

TEST_F(CaptureTest, ACaptureAskedForByACompletionWaitsForTheNextFrame) {
    Completion inner;
    int outerCalls = 0;
    // If the inner request were served in the same draw, a callback that asks again each time
    // would never let the frame end.
    ScreenCapture::request(
        [&](bool, const std::string&) {
            ++outerCalls;
            ScreenCapture::request(inner.callback(), "inner.png");
        },
        "outer.png");
    drawFrame();
    EXPECT_EQ(outerCalls, 1);
    EXPECT_EQ(inner.calls, 0);
    drawFrame();
    EXPECT_EQ(outerCalls, 1);
    EXPECT_EQ(inner.calls, 1);
    EXPECT_TRUE(inner.ok);
}

// A file that cannot be opened reads as an empty string.
std::string bytesOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST_F(CaptureTest, ACaptureOnAFullDiskFailsAndKeepsThePreviousPicture) {
    Completion first;
    ScreenCapture::request(first.callback(), "GalleryImageName.png");
    drawFrame();
    ASSERT_TRUE(first.ok);
    const fs::path target = dir.path() / "GalleryImageName.png";
    const std::string previous = bytesOf(target);
    // Rules out an empty read and makes the earlier file larger than the 1000 bytes of room tried
    // below.
    ASSERT_GT(previous.size(), 2000u);

    // The new picture must differ from the saved one, or an overwrite would leave equal bytes and
    // go unnoticed.
    scene->addChild(LayerColor::create({0, 255, 0, 255}));
    frame();
    // No room at all, and room for the start of the picture but not the rest.
    for (rlim_t room : {rlim_t(0), rlim_t(1000)}) {
        SCOPED_TRACE(room);
        EXPECT_EQ(captureWithRoomFor(room), 0);
        const std::string now = bytesOf(target);
        // Compared inside EXPECT_TRUE so that a failure prints a size and not the binary contents.
        EXPECT_TRUE(now == previous) << "holds " << now.size() << " other bytes";
        EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"GalleryImageName.png"});
    }
}

class BadNameTest : public CaptureTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(BadNameTest, FailsCleanly) {
    Completion done;
    ScreenCapture::request(done.callback(), GetParam());
    drawFrame();
    EXPECT_EQ(done.calls, 1);
    EXPECT_FALSE(done.ok);
    EXPECT_TRUE(filesIn(dir.path()).empty());
    // "../escape.png" and "sub/../../escape.png" both resolve to this place, outside the directory
    // that filesIn searches.
    EXPECT_FALSE(fs::exists(dir.path().parent_path() / "escape.png"));
    ASSERT_EQ(ScreenCapture::records().size(), 1u);
    EXPECT_FALSE(ScreenCapture::records()[0].ok);
    // A failed request is finished as well: another draw neither retries nor reports it.
    drawFrame();
    EXPECT_EQ(done.calls, 1);
}

// The last name has the same form as the accepted "shots/a.png"; it fails because its directory
// does not exist.
INSTANTIATE_TEST_SUITE_P(Names, BadNameTest,
                         ::testing::Values("", "/tmp/escape.png", "../escape.png",
                                           "sub/../../escape.png", "./x.png", "dir/",
                                           "missing_dir/shot.png"));

TEST(CaptureNames, PlainRelativeNames) {
    EXPECT_TRUE(ScreenCapture::isPlainRelativeName("GalleryImageName.png"));
    EXPECT_TRUE(ScreenCapture::isPlainRelativeName("shots/a.png"));
    // Two leading dots are fine within a longer name; only a whole component of ".." climbs to the
    // parent.
    EXPECT_TRUE(ScreenCapture::isPlainRelativeName("..hidden.png"));
    EXPECT_FALSE(ScreenCapture::isPlainRelativeName("a//b.png"));
    EXPECT_FALSE(ScreenCapture::isPlainRelativeName(".."));
}

TEST_F(CaptureTest, SavePngWritesTheCurrentFrame) {
    drawFrame();
    const fs::path target = dir.path() / "snap.png";
    ASSERT_TRUE(ScreenCapture::savePng(target.string()));
    SurfacePtr saved(IMG_Load(target.string().c_str()));
    ASSERT_NE(saved, nullptr);
    EXPECT_TRUE(pixelAt(saved.get(), 190, 130) == pixelAt(picture.get(), 190, 130));
    EXPECT_EQ(filesIn(dir.path()), std::vector<std::string>{"snap.png"});

    // The directory "no" is not created for the caller, and the failure leaves no file behind.
    EXPECT_FALSE(ScreenCapture::savePng((dir.path() / "no" / "snap.png").string()));
    EXPECT_EQ(filesIn(dir.path()).size(), 1u);
}

TEST_F(CaptureTest, SavePngNeedsADrawnFrame) {
    // Two ways to have no frame: a new renderer that has drawn nothing, then no renderer at all.
    renderer = Renderer::createHeadless();
    EXPECT_FALSE(ScreenCapture::savePng((dir.path() / "snap.png").string()));
    renderer.reset();
    EXPECT_FALSE(ScreenCapture::savePng((dir.path() / "snap.png").string()));
    EXPECT_TRUE(filesIn(dir.path()).empty());
}

}  // namespace
}  // namespace eng::testing
