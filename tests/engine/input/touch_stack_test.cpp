// The cover that hears a touch is the one whose drawn parts are on top, whatever the global
// z-order of the cover's own node or the order the covers were added in.
#include <ostream>
#include <string>
#include <vector>

#include "engine/input/event_dispatcher.hpp"
#include "engine/input/event_listener.hpp"
#include "engine/input/touch_stack.hpp"
#include "engine/scene/layer.hpp"
#include "stage_fixture.hpp"

namespace eng {
namespace {

using testing::StageTest;

// Two screen covers side by side in the scene, "first" added before "second", each a layer
// node holding one part that draws.
struct LayerShape {
    float nodeZ = 0;  // the cover's own global z-order
    float partZ = 0;  // its part's
    bool partShown = true;
    uint8_t partOpacity = 255;
};

struct StackCase {
    const char* name;
    LayerShape first, second;
    const char* topmost;
};

void PrintTo(const StackCase& c, std::ostream* os) {
    *os << c.name;
}

class TouchStackTest : public StageTest, public ::testing::WithParamInterface<StackCase> {
protected:
    Node* addCover(const char* name, const LayerShape& shape) {
        auto cover = Node::create();
        cover->setName(name);
        cover->setGlobalZOrder(shape.nodeZ);
        cover->setTouchCover(Node::TouchCover::Screen);
        // A plain coloured panel: a part that draws.
        auto part = LayerColor::create({255, 255, 255, 255});
        part->setContentSize({100, 100});
        part->setGlobalZOrder(shape.partZ);
        part->setVisible(shape.partShown);
        part->setOpacity(shape.partOpacity);
        cover->addChild(part);
        scene->addChild(cover);
        return cover.get();
    }
};

TEST_P(TouchStackTest, TheCoverDrawnOnTopHearsTheTouch) {
    const StackCase& c = GetParam();
    Node* first = addCover("first", c.first);
    Node* second = addCover("second", c.second);
    std::vector<std::string> heard;
    for (Node* n : {first, second}) {
        auto l = EventListenerTouchOneByOne::create();
        l->onTouchBegan = [&heard, n](Touch*, Event*) {
            heard.push_back(n->getName());
            return true;
        };
        EventDispatcher::instance().addEventListenerWithSceneGraphPriority(l, n);
    }
    const TouchStack stack = TouchStack::ofRunningScenes();
    ASSERT_NE(stack.coverAt({50, 50}), nullptr);
    EXPECT_EQ(stack.coverAt({50, 50})->getName(), c.topmost);
    Touch t(1, {50, 590});
    EventDispatcher::instance().dispatchTouch(TouchPhase::Began, t);
    EXPECT_EQ(heard, std::vector<std::string>{c.topmost});
    // The one beneath is covered by the one on top, never the other way round.
    Node* top = std::string(c.topmost) == "first" ? first : second;
    Node* beneath = top == first ? second : first;
    EXPECT_EQ(stack.screenCoverAbove(beneath), top);
    EXPECT_EQ(stack.screenCoverAbove(top), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Covers, TouchStackTest,
    ::testing::Values(
        StackCase{"SameZTheLaterIsOnTop", {}, {}, "second"},
        // A dialog layer sorted high whose panel is drawn low, under another layer's panel.
        StackCase{"ThePartNotTheLayerNodeCounts", {10, 2}, {0, 5}, "second"},
        StackCase{"AddedLaterButDrawnBeneath", {0, 3}, {0, 0}, "first"},
        StackCase{"AHiddenPartRaisesNothing", {0, 3}, {0, 5, false}, "first"},
        StackCase{"ATransparentPartRaisesNothing", {0, 3}, {0, 5, true, 0}, "first"},
        // A layer with nothing shown covers from where its own node is drawn.
        StackCase{"ANodeAloneStandsWhereItIs", {0, 3}, {4, 0, false}, "second"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(StageTest, ANestedCoverWinsOnlyWhileItReachesAsHighAsItsOuterOne) {
    auto outer = Node::create();
    outer->setTouchCover(Node::TouchCover::Screen);
    auto inner = LayerColor::create({0, 0, 0, 255});
    inner->setTouchCover(Node::TouchCover::Screen);
    inner->setGlobalZOrder(3);
    auto outerPart = LayerColor::create({0, 0, 0, 255});
    outerPart->setGlobalZOrder(1);
    outer->addChild(inner);
    outer->addChild(outerPart);
    scene->addChild(outer);
    EXPECT_EQ(TouchStack::ofRunningScenes().coverAt({1, 1}), inner.get());
    outerPart->setGlobalZOrder(5);
    EXPECT_EQ(TouchStack::ofRunningScenes().coverAt({1, 1}), outer.get());
}

TEST_F(StageTest, AnAreaCoverOnTopLeavesTheRestToTheCoverBeneath) {
    auto screen = Node::create();
    screen->setTouchCover(Node::TouchCover::Screen);
    auto area = Node::create();
    area->setTouchCover(Node::TouchCover::Area);
    area->setPosition(100, 100);
    area->setContentSize({50, 50});
    area->setGlobalZOrder(9);
    scene->addChild(screen, 5);
    scene->addChild(area, 0);
    const TouchStack stack = TouchStack::ofRunningScenes();
    EXPECT_EQ(stack.coverAt({120, 120}), area.get());
    EXPECT_EQ(stack.coverAt({300, 300}), screen.get());
}

}  // namespace
}  // namespace eng
