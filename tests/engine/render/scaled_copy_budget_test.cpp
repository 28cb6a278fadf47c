// The budget of the pre-scaled copies: past it the copy drawn least recently goes, never one the
// frame being drawn uses, and a copy made again draws the same pixels as the one that went.
#include <SDL.h>

#include <string>
#include <vector>

#include "render_fixture.hpp"

namespace eng::testing {
namespace {

// The pixels of one screen box (pixels, y down) of a drawn frame.
std::string boxOf(const SDL_Surface* frame, int x, int y, int w, int h) {
    std::string bytes;
    const auto* base = static_cast<const char*>(frame->pixels);
    for (int row = y; row < y + h; ++row) bytes.append(base + row * frame->pitch + x * 4, w * 4);
    return bytes;
}

class ScaledCopyBudgetTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // Room for two copies of 200 by 200 pixels (160,000 bytes each), not three.
        renderer->setScaledCopyBudget(400000);
        for (int i = 0; i < 3; ++i) {
            // Each picture its own, drawn at twice its size: a copy of 200 by 200.
            auto sp = spriteOf(quadrantTexture(100), {200.0f + 280.0f * float(i), 320.0f});
            sp->setScale(2.0f);
            sp->setVisible(false);
            scene->addChild(sp);
            sprites.push_back(sp);
        }
    }
    // One frame showing only the pictures named ("ABC" in any part).
    void show(const std::string& which) {
        for (int i = 0; i < 3; ++i)
            sprites[size_t(i)]->setVisible(which.find(char('A' + i)) != std::string::npos);
        drawFrame();
    }
    // Where picture i lands on screen: a 200 pixel square centred at its position.
    std::string boxOfPicture(int i) const {
        return boxOf(picture.get(), 100 + 280 * i, 220, 200, 200);
    }

    std::vector<std::shared_ptr<Sprite>> sprites;
};

TEST_F(ScaledCopyBudgetTest, TheCopyDrawnLeastRecentlyGoesFirst) {
    struct Step {
        const char* shown;
        int misses, hits;
        long bytes;
    };
    const Step steps[] = {
        {"B", 1, 0, 160000}, {"A", 1, 0, 320000},  {"C", 1, 0, 320000},  // B, drawn before A, goes
        {"A", 0, 1, 320000}, {"B", 1, 0, 320000},  // made again; C, drawn before A, goes
        {"A", 0, 1, 320000}, {"AB", 0, 2, 320000},
    };
    std::string firstB;
    for (size_t i = 0; i < std::size(steps); ++i) {
        show(steps[i].shown);
        EXPECT_EQ(renderer->lastStats().scaledMisses, steps[i].misses) << "step " << i;
        EXPECT_EQ(renderer->lastStats().scaledHits, steps[i].hits) << "step " << i;
        EXPECT_EQ(renderer->scaledCopyBytes(), steps[i].bytes) << "step " << i;
        if (i == 0) firstB = boxOfPicture(1);
        if (i == 4) {
            EXPECT_EQ(boxOfPicture(1), firstB) << "the copy made again";
        }
    }
}

TEST_F(ScaledCopyBudgetTest, NoCopyTheFrameUsesGoesAndWhatFindsNoRoomDrawsTheSame) {
    show("C");
    const std::string ownCopy = boxOfPicture(2);
    show("");
    show("AB");
    show("");
    // A and B keep their copies (the budget's two); C still draws, stretched into the target.
    show("ABC");
    EXPECT_EQ(renderer->lastStats().scaledMisses, 1);
    EXPECT_EQ(renderer->lastStats().scaledHits, 2);
    EXPECT_EQ(renderer->lastStats().stretched, 1);
    EXPECT_EQ(boxOfPicture(2), ownCopy);
    // The two copies, and no picture for C.
    EXPECT_EQ(renderer->scaledCopyBytes(), 320000);
}

}  // namespace
}  // namespace eng::testing
