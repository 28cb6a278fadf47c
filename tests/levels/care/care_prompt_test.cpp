// The care level's spoken prompts: said as a task opens, said again with the pointing hand when
// the child has done nothing for a while, and not while the child gets on with it.
#include "care_fixture.hpp"
#include "engine/audio/audio_engine.hpp"

namespace care_tests {
namespace {

constexpr const char* kShampoo = "sounds/level1/speaking/shampoo.mp3";
constexpr const char* kShower = "sounds/level1/speaking/shower.mp3";

// When the line was last said, or -1.
double saidAt(const std::string& path) {
    double t = -1;
    for (const auto& e : eng::AudioEngine::instance().events())
        if (e.op == "playEffect" && e.path == path) t = e.t;
    return t;
}

TEST_F(CareTest, APromptComesWithItsTaskAgainWithTheHandAfterAPauseAndNotWhileTheChildWorks) {
    enterLevel();
    closeBigBanner();
    // The start line, then the first task's prompt after it.
    wait(1.5);
    ASSERT_EQ(effects(kShampoo), 1);
    EXPECT_FALSE(level_->handPointer()->isVisible());
    const double said = saidAt(kShampoo);

    // Six seconds from the end of the line (its slot is 1.4 s): said again, the hand on the
    // shampoo's button.
    wait(said + 6.0 - eng::GameClock::now());
    EXPECT_EQ(effects(kShampoo), 1);
    EXPECT_FALSE(level_->handPointer()->isVisible());
    wait(1.4 + 0.1);
    EXPECT_EQ(effects(kShampoo), 2);
    const eng::Vec2 button = buttonOf(1);
    expectPointerAt(button);

    // Taken and worked for longer than the pause: nothing more is said.
    pickAndRub(1, 200);
    EXPECT_EQ(effects(kShampoo), 2);
    rub(1, kFullBar + 1 - 200);
    up(targetOf(1));
    ASSERT_FALSE(level_->toolEnabled(1));
    // The next task opens after its sequence and asks for its own tool, once.
    wait(sequenceSeconds(1) + 2.5);
    EXPECT_EQ(effects(kShower), 1);
    EXPECT_EQ(effects(kShampoo), 2);
}

}  // namespace
}  // namespace care_tests
