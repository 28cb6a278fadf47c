// Pre-scaled copies: a picture at a steady scale must find its copy every frame, wherever it
// stands between pixels and however many steady sizes of it the scene shows.
#include <SDL.h>

#include <string>
#include <vector>

#include "render_fixture.hpp"

namespace eng::testing {
namespace {

TEST_F(RenderTest, SteadyScaleHitsItsCopyAtEveryFractionalPosition) {
    auto moving = spriteOf(quadrantTexture(64), {100.2f, 200.7f});
    moving->setScale(1.37f);
    scene->addChild(moving);
    auto resting = spriteOf(quadrantTexture(50), {500.5f, 300.5f});
    resting->setScale(0.61f);
    scene->addChild(resting);
    drawFrame();
    EXPECT_EQ(renderer->lastStats().scaledMisses, 2);
    for (int i = 1; i <= 12; ++i) {
        moving->setPosition({100.2f + 0.29f * float(i), 200.7f - 0.17f * float(i)});
        drawFrame();
        EXPECT_EQ(renderer->lastStats().scaledMisses, 0) << "frame " << i;
        EXPECT_EQ(renderer->lastStats().scaledHits, 2) << "frame " << i;
    }
}

TEST_F(RenderTest, EverySteadySizeOfOnePictureStaysCached) {
    const TexturePtr star = quadrantTexture(32);
    constexpr int kSizes = 80;
    for (int i = 0; i < kSizes; ++i) {
        auto sp = spriteOf(star, {float(20 + (i % 20) * 45), float(60 + (i / 20) * 120)});
        sp->setScale(1.1f + 0.05f * float(i));
        scene->addChild(sp);
    }
    drawFrame();
    EXPECT_EQ(renderer->lastStats().scaledMisses, kSizes);
    drawFrame();
    EXPECT_EQ(renderer->lastStats().scaledMisses, 0);
    EXPECT_EQ(renderer->lastStats().scaledHits, kSizes);
}

// The copy is placed at the rounded corner and sized from the scale: a 64 pixel picture at
// scale 1.5 covers 96 pixels from wherever its corner rounds to.
TEST_F(RenderTest, ScaledCopyCoversItsSizeFromTheRoundedCorner) {
    auto sp = spriteOf(solidTexture(64, 64, kRed), {300.4f, 300.4f});
    sp->setScale(1.5f);
    scene->addChild(sp);
    drawFrame();
    // Left edge at 252.4 rounds to pixel 252; 96 pixels wide: 252..347.
    EXPECT_TRUE(colorNear(pixel(252.5f, 300), kRed, 0));
    EXPECT_TRUE(colorNear(pixel(347.5f, 300), kRed, 0));
    EXPECT_TRUE(colorNear(pixel(251.5f, 300), kBlack, 0));
    EXPECT_TRUE(colorNear(pixel(348.5f, 300), kBlack, 0));
}

// A big picture growing frame after frame wants a new size each frame, more than its copies
// may hold: it is stretched into one reused picture rather than copied and dropped, keeps no
// more memory than that one picture as it goes on, draws the same pixels a kept copy would, and
// is kept as a copy again once its size stands still.
TEST_F(RenderTest, ASizeThatKeepsChangingIsStretchedStraightIntoTheTarget) {
    auto growing = spriteOf(quadrantTexture(320), {480.3f, 320.6f});
    scene->addChild(growing);
    float scale = 1.2f;
    for (int i = 0; i < 12; ++i, scale += 0.031f) {
        growing->setScale(scale);
        drawFrame();
        EXPECT_EQ(renderer->lastStats().scaledMisses, 1) << "frame " << i;
        EXPECT_EQ(renderer->lastStats().stretched, i == 0 ? 0 : 1) << "frame " << i;
    }
    // The first frame's copy (384 pixels square) alone: the others were stretched straight into
    // the target, with no picture of their own.
    EXPECT_EQ(renderer->scaledCopyBytes(), 4L * 384 * 384);
    const auto stretchedPixels = std::string(static_cast<const char*>(picture->pixels),
                                             size_t(picture->pitch) * size_t(picture->h));

    // The same size again: now a kept copy, with the same pixels; then found every frame.
    drawFrame();
    EXPECT_EQ(renderer->lastStats().stretched, 0);
    EXPECT_EQ(renderer->lastStats().scaledMisses, 1);
    EXPECT_EQ(std::string(static_cast<const char*>(picture->pixels),
                          size_t(picture->pitch) * size_t(picture->h)),
              stretchedPixels);
    drawFrame();
    EXPECT_EQ(renderer->lastStats().scaledHits, 1);
    EXPECT_EQ(renderer->lastStats().scaledMisses, 0);

    // Out of the scene for a few seconds, neither its copy nor its reused picture stays.
    growing->removeFromParent();
    for (int i = 0; i < 130; ++i) drawFrame();
    EXPECT_EQ(renderer->scaledCopyBytes(), 0);
}

// A pulse or a breath comes back to the same few sizes: while a picture's copies fit what it may
// hold, each size is copied once and found again on every later beat.
TEST_F(RenderTest, APulseKeepsACopyOfEachOfItsSizes) {
    auto pulsing = spriteOf(quadrantTexture(64), {300.3f, 300.6f});
    scene->addChild(pulsing);
    const float beat[] = {1.1f, 1.2f, 1.3f, 1.2f};
    for (int i = 0; i < 12; ++i) {
        pulsing->setScale(beat[i % 4]);
        drawFrame();
        EXPECT_EQ(renderer->lastStats().stretched, 0) << "frame " << i;
        EXPECT_EQ(renderer->lastStats().scaledMisses, i < 3 ? 1 : 0) << "frame " << i;
    }
    EXPECT_EQ(renderer->scaledCopyBytes(), 4L * (70 * 70 + 77 * 77 + 83 * 83));
}

// One frame of a sway: its scale, and what the copies did.
struct Swing {
    float scale;
    int misses, stretched;
};

class SwayTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        swaying = spriteOf(quadrantTexture(320), {480.3f, 320.6f});
        scene->addChild(swaying);
    }
    // Draws each frame of the table and checks what its copies did.
    void sway(const std::vector<Swing>& frames) {
        for (size_t i = 0; i < frames.size(); ++i) {
            swaying->setScale(frames[i].scale);
            drawFrame();
            EXPECT_EQ(renderer->lastStats().scaledMisses, frames[i].misses) << "frame " << i;
            EXPECT_EQ(renderer->lastStats().stretched, frames[i].stretched) << "frame " << i;
        }
    }
    std::shared_ptr<Sprite> swaying;
};

// Sizes 384, 400, 416 and 432 pixels square. The first swing keeps the first size as the
// picture's own copy and stretches the others straight into the target; a size it comes back to
// is kept on the budget's spare room, and from then on every size is found.
TEST_F(SwayTest, ASwayKeepsTheSizesItComesBackToOnRoomToSpare) {
    sway({{1.2f, 1, 0},
          {1.25f, 1, 1},
          {1.3f, 1, 1},
          {1.35f, 1, 1},
          {1.3f, 1, 0},
          {1.25f, 1, 0},
          {1.2f, 0, 0},
          {1.25f, 0, 0},
          {1.3f, 0, 0},
          {1.35f, 1, 0},
          {1.3f, 0, 0},
          {1.25f, 0, 0},
          {1.2f, 0, 0},
          {1.25f, 0, 0},
          {1.3f, 0, 0},
          {1.35f, 0, 0}});
    // The four copies, and no reused picture: what was not kept was stretched into the target.
    EXPECT_EQ(renderer->scaledCopyBytes(), 4L * (384 * 384 + 400 * 400 + 416 * 416 + 432 * 432));
}

// Room to spare is only what no other copy needs: with a budget of 400,000 pixels, room for the
// picture's own copy (384 square) and one size it came back to (416 square) but no more, the
// rest of the sway is stretched as it is. A size that misses after a frame found its copy has
// moved on too: it is stretched, and takes the place of no copy the swing comes back to.
TEST_F(SwayTest, ASwayTakesNoRoomTheBudgetHasNotToSpare) {
    renderer->setScaledCopyBudget(4L * 400000);
    sway({{1.2f, 1, 0},
          {1.25f, 1, 1},
          {1.3f, 1, 1},
          {1.35f, 1, 1},
          {1.3f, 1, 0},
          {1.25f, 1, 1},
          {1.2f, 0, 0},
          {1.25f, 1, 1},
          {1.3f, 0, 0},
          {1.25f, 1, 1},
          {1.2f, 0, 0}});
    EXPECT_EQ(renderer->scaledCopyBytes(), 4L * (384 * 384 + 416 * 416));
}

// Two quads of one picture at one changing size in a frame (a creature and its reflection): each
// stretched straight into the target, and both drawn alike.
TEST_F(RenderTest, TwoQuadsAtOneChangingSizeAreDrawnAlike) {
    const TexturePtr picture320 = quadrantTexture(320);
    auto left = spriteOf(picture320, {240.0f, 320.0f});
    auto right = spriteOf(picture320, {720.0f, 320.0f});
    scene->addChild(left);
    scene->addChild(right);
    float scale = 1.2f;
    for (int i = 0; i < 6; ++i, scale += 0.031f) {
        left->setScale(scale);
        right->setScale(scale);
        drawFrame();
        if (i == 0) continue;  // the first size is kept as a copy, found by the second quad
        EXPECT_EQ(renderer->lastStats().scaledMisses, 2) << "frame " << i;
        EXPECT_EQ(renderer->lastStats().stretched, 2) << "frame " << i;
        for (float y : {200.5f, 320.5f, 440.5f}) {
            for (float dx : {-150.5f, -60.5f, 60.5f, 150.5f}) {
                const Color4B a = pixel(240.0f + dx, y), b = pixel(720.0f + dx, y);
                EXPECT_TRUE(colorNear(a, b, 0)) << "frame " << i << " at " << dx << ", " << y;
            }
        }
    }
}

}  // namespace
}  // namespace eng::testing
