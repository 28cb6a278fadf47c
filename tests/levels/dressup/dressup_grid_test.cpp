// The grid and the dressing of both dress-up levels.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <ostream>
#include <string>

#include "dressup_fixture.hpp"

namespace dressup_tests {
namespace {

class GridTest : public DressUpTest, public ::testing::WithParamInterface<int> {
protected:
    DressUpLevel* enterPlaying() { return DressUpTest::enterPlaying(GetParam()); }
    bool pageShows(int category, int page) const {
        for (int s = 0; s < 4; ++s)
            if (!level_->itemPicture(category, page, s)->isVisible()) return false;
        return visiblePictures() == 4 && probe().gridPanel()->isVisible();
    }
};

TEST_P(GridTest, HoldsTwelvePicturesPerCategoryInThreePagesOfFour) {
    auto* level = enterPlaying();
    // The four slots of a page, top to bottom, where each level's grid has them.
    const std::array<eng::Vec2, 4> slots =
        GetParam() == 3 ? std::array<eng::Vec2, 4>{{{76, 383}, {76, 293}, {76, 203}, {76, 112}}}
                        : std::array<eng::Vec2, 4>{
                              {{76, 387.18f}, {76, 297.76f}, {76, 208.33f}, {76, 118.91f}}};
    for (int k = 0; k < 5; ++k)
        for (int p = 0; p < 3; ++p)
            for (int s = 0; s < 4; ++s) {
                eng::Sprite* picture = level->itemPicture(k, p, s);
                ASSERT_TRUE(picture);
                EXPECT_EQ(picture->getParent(), probe().gridPanel());
                EXPECT_EQ(picture->getTag(), p * 4 + s);
                EXPECT_EQ(picture->getFile(), level->smallPicture(k, p * 4 + s + 1));
                EXPECT_EQ(picture->getPosition(), slots[size_t(s)]);
            }
    EXPECT_EQ(level->smallPicture(2, 7),
              std::string("level") + std::to_string(GetParam()) + "/item_2/small/7.png");
}

TEST_P(GridTest, ACategoryOpensOnThePageTheLastOneShowed) {
    enterPlaying();
    openCategory(0);
    EXPECT_TRUE(pageShows(0, 0));
    pageUp();
    pageUp();
    EXPECT_TRUE(pageShows(0, 2));
    openCategory(1);
    EXPECT_EQ(probe().currentCategory(), 1);
    EXPECT_EQ(probe().currentPage(), 2);
    EXPECT_TRUE(pageShows(1, 2));
}

struct PageStep {
    int from;
    bool up;
    int to;
};
class PagingTest : public DressUpTest, public ::testing::WithParamInterface<PageStep> {};

TEST_P(PagingTest, TheArrowsGoRoundThePages) {
    enterPlaying(3);
    openCategory(3);
    while (probe().currentPage() != GetParam().from) pageUp();
    if (GetParam().up) {
        pageUp();
    } else {
        pageDown();
    }
    EXPECT_EQ(probe().currentPage(), GetParam().to);
    for (int s = 0; s < 4; ++s)
        EXPECT_TRUE(level_->itemPicture(3, GetParam().to, s)->isVisible()) << s;
    EXPECT_EQ(visiblePictures(), 4);
}

// The first two rows go over the ends, from 0 down to 2 and from 2 up to 0; the other two leave
// the middle page in either direction.
INSTANTIATE_TEST_SUITE_P(DressUp, PagingTest,
                         ::testing::Values(PageStep{0, false, 2}, PageStep{2, true, 0},
                                           PageStep{1, true, 2}, PageStep{1, false, 0}));

TEST_P(GridTest, CategoryButtonsAndArrowsAreNotClaimedButTheRestIs) {
    enterPlaying();
    EXPECT_FALSE(touchBeganAt(categoryButton(4)));
    EXPECT_FALSE(touchBeganAt(world(probe().gridUpArrow())));
    EXPECT_FALSE(touchBeganAt(world(probe().gridDownArrow())));
    // Nothing follows an unclaimed touch: a finger that went down on a button and moves onto
    // the friend does not page, drag or dress.
    down(categoryButton(0));
    move(dropPoint());
    up(dropPoint());
    EXPECT_FALSE(probe().itemGrabbed());
    EXPECT_TRUE(touchBeganAt({600, 500}));
    EXPECT_TRUE(touchBeganAt(slot(0)));
}

TEST_P(GridTest, TakingAnItemZoomsOnWhereItGoesAndClosesTheGrid) {
    auto* level = enterPlaying();
    for (int k = 0; k < 5; ++k) {
        openCategory(k);
        pageUp();
        const int page = probe().currentPage();
        down(slot(2));
        const int n = page * 4 + 2 + 1;
        EXPECT_TRUE(probe().itemPicked());
        EXPECT_TRUE(probe().itemGrabbed());
        EXPECT_EQ(probe().pickedCategory(), k);
        EXPECT_EQ(probe().pickedItem(), n - 1);
        EXPECT_EQ(probe().dragItem()->getFile(), level->smallPicture(k, n));
        EXPECT_TRUE(probe().dragItem()->isVisible());
        EXPECT_TRUE(level->hintHand(k)->isVisible());
        EXPECT_FALSE(probe().gridPanel()->isVisible());
        EXPECT_EQ(visiblePictures(), 0);
        wait(0.5);
        const auto& category = probe().config().categories[size_t(k)];
        EXPECT_FLOAT_EQ(level->dressedCharacter()->getScale(), category.zoomScale);
        EXPECT_NEAR(level->dressedCharacter()->getPositionX(), category.zoomAt.x, 0.01);
        EXPECT_NEAR(level->dressedCharacter()->getPositionY(), category.zoomAt.y, 0.01);
        up(slot(2));
        wait(0.5);
    }
    // One of the five speeches after every pick.
    EXPECT_EQ(numberedEffects("sounds/DressUp/speaking/", 1, 5), 5);
    EXPECT_EQ(effects("sounds/DressUp/speaking/0.mp3") + effects("sounds/DressUp/speaking/6.mp3"),
              0);
}

TEST_P(GridTest, DressingPutsTheItemsPicturesOnEveryPartOfItsCategory) {
    auto* level = enterPlaying();
    openCategory(0);
    pageDown();  // the last page, items 9 to 12, for every category from now on
    for (int k = 0; k < 5; ++k) {
        openCategory(k);
        dressFromSlot(3);
        const auto& category = probe().config().categories[size_t(k)];
        EXPECT_FALSE(probe().undressed(k));
        for (int part = 0; part < category.partCount; ++part)
            EXPECT_EQ(wearing(k, part), level->partPicture(k, part, 12)) << k << "/" << part;
        EXPECT_TRUE(level->wornPart(k, 0)->isVisible()) << k;
        EXPECT_FALSE(probe().dragItem()->isVisible());
        EXPECT_EQ(probe().dragItem()->getPosition(), (eng::Vec2{147, 256}));
        EXPECT_FALSE(level->hintHand(k)->isVisible());
        EXPECT_FLOAT_EQ(level->dressedCharacter()->getScale(), 0.49f);
        // Time for the praise of this one before the next: praise left waiting too long is let go.
        wait(5.0);
    }
    // A cheer from the nine expressions after each, with the chime.
    EXPECT_EQ(numberedEffects("sounds/expressions/", 0, 8), 5);
    EXPECT_EQ(effects("sounds/expressions/9.mp3"), 0);
    EXPECT_EQ(effects("sounds/completion.mp3"), 5);
    EXPECT_EQ(errorsText(), "");
}

// partPicture takes category, part and an item number from 1. In categories 0 and 4 the further
// parts have a folder of their own, while category 1 has its picture directly in the item folder.
// The paths are those of level 3, hence no parameter.
TEST_F(DressUpTest, TheExtraPartsTakeTheirOwnFolders) {
    auto* three = enterPlaying(3);
    EXPECT_EQ(three->partPicture(0, 1, 5), "level3/item_0/lowerDress/5.png");
    EXPECT_EQ(three->partPicture(0, 2, 5), "level3/item_0/rightSleve/5.png");
    EXPECT_EQ(three->partPicture(0, 3, 5), "level3/item_0/leftSleve/5.png");
    EXPECT_EQ(three->partPicture(4, 1, 5), "level3/item_4/shoes2/5.png");
    EXPECT_EQ(three->partPicture(1, 0, 5), "level3/item_1/5.png");
    EXPECT_EQ(three->wornPart(0, 0)->getName(), "upperDress");
    EXPECT_EQ(three->wornPart(3, 0)->getName(), "braclet");
    EXPECT_EQ(three->wornPart(4, 1)->getName(), "leftShoes");
}

TEST_P(GridTest, ACategoryDressedTwiceCountsOnceAndTheNewItemReplacesTheOld) {
    auto* level = enterPlaying();
    dressCategory(1, 0);
    dressCategory(1, 3);
    EXPECT_EQ(wearing(1), level->partPicture(1, 0, 4));
    for (int j : {3, 0, 2}) dressCategory(j);
    EXPECT_FALSE(probe().doneEnabled());
    EXPECT_TRUE(probe().undressed(4));
    dressCategory(4, 1);
    EXPECT_TRUE(probe().doneEnabled());
}

TEST_P(GridTest, LettingGoOffTheFriendSendsTheItemBack) {
    auto* level = enterPlaying();
    openCategory(0);
    down(slot(1));
    move({250, 300});
    up({250, 300});
    EXPECT_FALSE(gate());
    EXPECT_FALSE(probe().itemGrabbed());
    EXPECT_FALSE(probe().itemPicked());
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(level->hintHand(i)->isVisible());
    EXPECT_TRUE(probe().dragItem()->isVisible());
    wait(0.3);
    EXPECT_TRUE(gate());
    EXPECT_FALSE(probe().dragItem()->isVisible());
    EXPECT_EQ(probe().dragItem()->getPosition(), probe().config().letGoTo);
    wait(0.2);
    EXPECT_FLOAT_EQ(level->dressedCharacter()->getScale(), 0.49f);
    EXPECT_EQ(level->dressedCharacter()->getPosition(), probe().config().neutralAt);
    EXPECT_TRUE(probe().undressed(0));
    EXPECT_FALSE(probe().gridPanel()->isVisible());
}

INSTANTIATE_TEST_SUITE_P(DressUp, GridTest, ::testing::Values(3, 4),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

// A child does not wait for the cheer: the next item is taken while the last is still being put
// on, during its flight to the friend or in the pause before she stands back.
struct Retake {
    int level;
    double afterDrop;
    // The close-up on the friend while the second item, from the third category, is held.
    float closeUp;
};
void PrintTo(const Retake& r, std::ostream* os) {
    *os << "level " << r.level << ", " << r.afterDrop << " s after the drop";
}
class RetakeTest : public DressUpTest, public ::testing::WithParamInterface<Retake> {};

TEST_P(RetakeTest, AnItemTakenDuringTheLastOnesDressingStaysOnTheFinger) {
    auto* level = enterPlaying(GetParam().level);
    const std::string folder = "level" + std::to_string(GetParam().level) + "/";
    openCategory(0);
    dropFromSlot(0);
    ASSERT_FALSE(probe().itemPicked());
    wait(GetParam().afterDrop);

    openCategory(2);
    const eng::Vec2 from = slot(2);
    down(from);
    ASSERT_TRUE(probe().itemGrabbed());
    EXPECT_EQ(probe().dragItem()->getFile(), folder + "item_2/small/3.png");
    eng::Node* dressed = level->dressedCharacter();
    const float closeUp = GetParam().closeUp;
    float distance = std::abs(dressed->getScale() - closeUp);
    // Two and a half seconds round a ring left of the friend, well past the last one's dressing.
    for (int i = 1; i <= 75; ++i) {
        const double a = 6.2831853 * i / 75;
        const eng::Vec2 at{float(170 + 60 * std::cos(a)), float(300 + 60 * std::sin(a))};
        move(at);
        ASSERT_TRUE(probe().itemGrabbed()) << i;
        ASSERT_TRUE(probe().dragItem()->isVisible()) << i;
        ASSERT_NEAR(world(probe().dragItem()).x, at.x, 0.01) << i;
        ASSERT_NEAR(world(probe().dragItem()).y, at.y, 0.01) << i;
        // Straight into the close-up, never back towards where the last item left her, and
        // held there until the item is let go.
        ASSERT_LE(std::abs(dressed->getScale() - closeUp), distance + 1e-6f) << i;
        distance = std::abs(dressed->getScale() - closeUp);
        if (i > 12) {
            ASSERT_FLOAT_EQ(dressed->getScale(), closeUp) << i;
            ASSERT_NEAR(dressed->getPositionY(), 105, 0.01) << i;
        }
    }
    // The last item was put on, counted and cheered all the same.
    EXPECT_EQ(wearing(0), folder + "item_0/1.png");
    EXPECT_TRUE(level->wornPart(0, 0)->isVisible());
    EXPECT_FALSE(probe().undressed(0));
    EXPECT_TRUE(probe().undressed(2));

    // And the one held now goes on as any other.
    move(dropPoint());
    up(dropPoint());
    wait(kDressSeconds + 0.1);
    EXPECT_EQ(wearing(2), folder + "item_2/3.png");
    EXPECT_FALSE(probe().undressed(2));
    EXPECT_EQ(wearing(0), folder + "item_0/1.png");
    EXPECT_FALSE(probe().dragItem()->isVisible());
    EXPECT_FLOAT_EQ(dressed->getScale(), 0.49f);
    // Both were counted; the first is chimed and cheered, and the second too unless its praise
    // waited past its patience behind the first's.
    wait(6);
    EXPECT_GE(effects("sounds/completion.mp3"), 1);
    EXPECT_LE(effects("sounds/completion.mp3"), 2);
    EXPECT_GE(numberedEffects("sounds/expressions/", 0, 8), 1);
    EXPECT_LE(numberedEffects("sounds/expressions/", 0, 8), 2);
    EXPECT_EQ(errorsText(), "");
}

INSTANTIATE_TEST_SUITE_P(DressUp, RetakeTest,
                         ::testing::Values(Retake{3, 0.1, 0.65f}, Retake{3, 0.6, 0.65f},
                                           Retake{3, 1.2, 0.65f}, Retake{4, 0.1, 0.64f},
                                           Retake{4, 0.6, 0.64f}, Retake{4, 1.2, 0.64f}),
                         [](const auto& info) {
                             return "Level" + std::to_string(info.param.level) + "After" +
                                    std::to_string(int(info.param.afterDrop * 1000)) + "Ms";
                         });

}  // namespace
}  // namespace dressup_tests
