/*
 * Checks the geometry that scene nodes rest on, then the nodes themselves: rectangle edges and
 * transforms first, then bounding boxes, space conversion, child order and lookup, and inherited
 * opacity and visibility. Each test builds its own small tree and reads results straight back
 * without drawing. The last one also reads the shared error list.
 */
#include <string>
#include <vector>

#include "engine/actions/node_actions.hpp"
#include "engine/base/geometry.hpp"
#include "engine/scene/sprite.hpp"
#include "stage_fixture.hpp"

namespace eng {
namespace {

TEST(Geometry, EdgesBelongToTheRectangle) {
    Rect r(10, 20, 100, 50);
    struct Case {
        Vec2 p;
        bool inside;
    };
    // The rectangle spans x 10 to 110 and y 20 to 70, both ends included, so 110 is inside and
    // 110.01 is not.
    for (auto c : {Case{{10, 20}, true}, Case{{110, 70}, true}, Case{{110.01f, 70}, false},
                   Case{{9.99f, 40}, false}, Case{{60, 45}, true}}) {
        EXPECT_EQ(r.containsPoint(c.p), c.inside) << c.p.x << "," << c.p.y;
    }
    EXPECT_TRUE(r.intersectsRect(Rect(110, 70, 5, 5))) << "touching corners intersect";
    EXPECT_FALSE(r.intersectsRect(Rect(110.5f, 70, 5, 5)));
}

TEST(Geometry, TransformInverseUndoesIt) {
    auto node = Node::create();
    node->setPosition(100, 50);
    node->setRotation(30);
    // Unequal scales, one of them mirroring, need a full matrix inverse; merely turning back by 30
    // degrees would not return the point.
    node->setScale(2, -0.5f);
    AffineTransform t = node->getNodeToParentTransform();
    Vec2 p = t.inverse().apply(t.apply({7, -3}));
    EXPECT_NEAR(p.x, 7, 1e-4);
    EXPECT_NEAR(p.y, -3, 1e-4);
}

TEST(Node, BoundingBoxUsesAnchorScaleAndPosition) {
    auto node = Node::create();
    node->setContentSize({100, 40});
    node->setAnchorPoint({0.5f, 0.5f});
    node->setPosition(480, 320);
    node->setScale(2);
    // The size doubles to 200 by 80 and half of it lies before the anchor: 480 - 100 = 380 and 320
    // - 40 = 280.
    Rect box = node->getBoundingBox();
    EXPECT_FLOAT_EQ(box.origin.x, 380);
    EXPECT_FLOAT_EQ(box.origin.y, 280);
    EXPECT_FLOAT_EQ(box.size.width, 200);
    EXPECT_FLOAT_EQ(box.size.height, 80);
}

TEST(Node, RotationIsClockwiseAndSpacesConvertBothWays) {
    auto parent = Node::create();
    parent->setPosition(200, 100);
    auto child = Node::create();
    child->setRotation(90);
    parent->addChild(child);
    // Clockwise on screen with y up: the local x axis points down.
    Vec2 w = child->convertToWorldSpace({10, 0});
    // The turn takes (10, 0) to (0, -10), and the parent's position moves that to (200, 90).
    EXPECT_NEAR(w.x, 200, 1e-4);
    EXPECT_NEAR(w.y, 90, 1e-4);
    Vec2 back = child->convertToNodeSpace(w);
    EXPECT_NEAR(back.x, 10, 1e-4);
    EXPECT_NEAR(back.y, 0, 1e-4);
}

TEST(Node, EqualZOrdersKeepInsertionOrder) {
    auto root = Node::create();
    root->addChild(Node::create(), 1, "a");
    root->addChild(Node::create(), 0, "b");
    root->addChild(Node::create(), 1, "c");
    root->addChild(Node::create(), -1, "d");
    // Changing a z-order keeps the node's place of arrival among its equals.
    root->getChildByName("b")->setLocalZOrder(1);
    // "b" arrived between "a" and "c" and goes back there; treating it as newly added would put it
    // last.
    std::vector<std::string> order;
    for (auto& c : root->getChildren()) order.push_back(c->getName());
    EXPECT_EQ(order, (std::vector<std::string>{"d", "a", "b", "c"}));
}

TEST(Node, ChildrenByNamePathAndDepth) {
    auto root = Node::create();
    auto a = Node::create();
    auto b = Node::create();
    root->addChild(a, 0, "a");
    a->addChild(b, 0, "b");
    EXPECT_EQ(root->getChildByPath("a/b"), b.get());
    EXPECT_EQ(root->getChildByPath("a/missing"), nullptr);
    // Lookup by name stops at direct children, while findDescendant also searches below them.
    EXPECT_EQ(root->getChildByName("b"), nullptr);
    EXPECT_EQ(root->findDescendant("b"), b.get());
}

TEST(Node, OpacityAndVisibilityCascade) {
    auto root = Node::create();
    auto mid = Node::create();
    auto leaf = Node::create();
    root->addChild(mid);
    mid->addChild(leaf);
    mid->setOpacity(128);
    leaf->setOpacity(128);
    // 128 * 128 / 255 is about 64.25, which is shown as 64.
    EXPECT_EQ(leaf->getDisplayedOpacity(), 64);
    mid->setVisible(false);
    // isVisible gives the node's own flag; isShown also needs its ancestors to be visible.
    EXPECT_TRUE(leaf->isVisible());
    EXPECT_FALSE(leaf->isShown());
}

TEST(Sprite, MissingPictureIsAnErrorNotACrash) {
    // Errors outlive a test, so old ones are cleared before the newest is read.
    Diagnostics::clear();
    auto sprite = Sprite::create("no/such/picture.png");
    ASSERT_NE(sprite, nullptr);
    ASSERT_FALSE(Diagnostics::errors().empty());
    EXPECT_NE(Diagnostics::errors().back().message.find("no/such/picture.png"), std::string::npos);
    EXPECT_FLOAT_EQ(sprite->getAnchorPoint().x, 0.5f);
}

}  // namespace
}  // namespace eng
