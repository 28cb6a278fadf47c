/*
 * Presses a menu button through a simulated finger and checks that a press interrupted by hiding
 * the menu is forgotten. The fixture puts one button in the scene and counts its callbacks.
 */
#include "engine/input/menu.hpp"

#include <gtest/gtest.h>

#include "engine/input/finger.hpp"
#include "stage_fixture.hpp"

namespace eng {
namespace {

using testing::StageTest;

// A button of 100 by 60 points centred at (200, 200), counting its presses.
class MenuTouch : public StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        auto normal = Node::create();
        normal->setContentSize({100, 60});
        item = MenuItem::create(normal, Node::create(), [this](MenuItem*) { ++presses; });
        item->setPosition(200, 200);
        menu = Menu::create({item});
        scene->addChild(menu);
    }
    // Press and release at the same point, which counts as a press of the button when the point is
    // on it.
    void tap(Vec2 at) {
        finger.press(at);
        finger.release(at);
    }

    Finger finger;
    std::shared_ptr<MenuItem> item;
    std::shared_ptr<Menu> menu;
    int presses = 0;
};

TEST_F(MenuTouch, HiddenWhileItsButtonIsHeldItPressesNothingAtTheNextTapElsewhere) {
    finger.press({200, 200});
    EXPECT_TRUE(item->isSelected());
    menu->setVisible(false);
    finger.release({200, 200});
    menu->setVisible(true);
    // The button spans x 150 to 250, so this tap misses it; a count here could only come from the
    // earlier, interrupted hold.
    tap({900, 200});
    EXPECT_EQ(presses, 0);
    EXPECT_FALSE(item->isSelected());
    // The button itself still works.
    tap({200, 200});
    EXPECT_EQ(presses, 1);
}

}  // namespace
}  // namespace eng
