/*
 * Reads scene files into node trees and checks the result field by field, then checks what happens
 * when a file is partly or wholly unusable. A bad field costs only itself, while an unusable file
 * gives an empty node and an empty timeline that can still be run. In both cases the error list is
 * counted exactly, so a repeated or an extra report fails the test just as a lacking one does. The
 * fixture clears the reader's cache and the errors before each test, which these counts depend on.
 */
#include "csb_fixture.hpp"
#include "engine/particles/particle_system.hpp"
#include "engine/scene/progress_bar.hpp"
#include "engine/scene/sprite.hpp"
#include "support/temp_dir.hpp"

#include <fstream>

namespace eng::testing {
namespace {

using SceneReaderTest = CsbTest;

// The values are those stored in the test data file, so a change to "csb/tree.csb" has to be
// matched here. The casts to Sprite, ProgressBar and ParticleSystem also prove that the right
// class was built, as they give null for another one.
TEST_F(SceneReaderTest, BuildsTheTreeWithEveryNodeKindAndField) {
    auto root = SceneReader::createNode("csb/tree.csb");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getName(), "root");
    EXPECT_EQ(root->className(), "Node");
    EXPECT_EQ(root->getContentSize(), Size(960, 640));
    EXPECT_EQ(root->getChildrenCount(), 4u);

    auto* body = dynamic_cast<Sprite*>(root->getChildByPath("body"));
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->getFile(), "csb/red.png");
    EXPECT_EQ(body->getContentSize(), Size(8, 4));  // the picture's own size
    EXPECT_EQ(body->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(body->getPosition(), Vec2(100, 200));
    EXPECT_FLOAT_EQ(body->getScaleX(), 2);
    EXPECT_FLOAT_EQ(body->getScaleY(), 3);
    EXPECT_FLOAT_EQ(body->getRotation(), 45);
    EXPECT_EQ(body->getLocalZOrder(), 2);

    Node* arm = root->getChildByPath("body/arm");
    ASSERT_NE(arm, nullptr);
    EXPECT_EQ(arm->className(), "Node");
    EXPECT_EQ(arm->getTag(), 7);
    EXPECT_EQ(arm->getAnchorPoint(), Vec2(0, 1));
    EXPECT_EQ(arm->getPosition(), Vec2(5, 6));

    Node* ui = root->getChildByName("ui");
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(ui->className(), "Layer");
    EXPECT_FALSE(ui->isVisible());
    EXPECT_EQ(ui->getOpacity(), 128);
    EXPECT_EQ(ui->getColor(), (Color3B{10, 20, 30}));
    EXPECT_FLOAT_EQ(ui->getGlobalZOrder(), 4.5f);
    EXPECT_EQ(ui->getLocalZOrder(), -1);
    // "ui" has z order -1, so it stands before its siblings in the child list.
    EXPECT_EQ(root->getChildren().front().get(), ui);  // lowest z comes first

    auto* bar = dynamic_cast<ProgressBar*>(root->getChildByName("bar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->getPercentage(), 40);
    EXPECT_EQ(bar->getMidpoint(), Vec2(1, 0.5f));
    EXPECT_EQ(bar->getBarChangeRate(), Vec2(0, 1));
    EXPECT_FLOAT_EQ(bar->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(bar->getScaleY(), 0.5f);

    auto* sparks = dynamic_cast<ParticleSystem*>(root->getChildByName("sparks"));
    ASSERT_NE(sparks, nullptr);
    EXPECT_EQ(sparks->getFile(), "csb/spark.plist");
    EXPECT_EQ(sparks->config().maxParticles, 10);
    EXPECT_EQ(sparks->getPosition(), Vec2(1, 2));

    EXPECT_TRUE(Diagnostics::errors().empty());
}

// A file may be remembered between calls, but the nodes may not be shared: moving and removing
// nodes in one tree must leave the other as the file describes it.
TEST_F(SceneReaderTest, EachCallBuildsAFreshTree) {
    auto a = SceneReader::createNode("csb/tree.csb");
    auto b = SceneReader::createNode("csb/tree.csb");
    ASSERT_NE(a, b);
    a->getChildByPath("body/arm")->setPosition(50, 50);
    a->removeChildByName("ui");
    EXPECT_EQ(b->getChildByPath("body/arm")->getPosition(), Vec2(5, 6));
    EXPECT_NE(b->getChildByName("ui"), nullptr);
}

TEST_F(SceneReaderTest, BadFieldsAreReportedOnceAndSkippedAndTheRestLoads) {
    auto root = SceneReader::createNode("csb/bad_fields.csb");
    SceneReader::createNode("csb/bad_fields.csb");  // read once: no second report

    Node* odd = root->getChildByName("odd");
    ASSERT_NE(odd, nullptr);
    // The node with the bad fields keeps its good one, the position, and its opacity stays at 255.
    EXPECT_EQ(odd->getPosition(), Vec2(7, 8));
    EXPECT_EQ(odd->getOpacity(), 255);
    EXPECT_EQ(root->getChildByName("good")->getPosition(), Vec2(3, 4));
    EXPECT_EQ(errorsMentioning({"bad_fields.csb", "odd", "'opacity'"}), 1);
    EXPECT_EQ(errorsMentioning({"bad_fields.csb", "odd", "'colour'", "unknown"}), 1);

    // The timeline is asked for before the total is checked: two errors concern node fields and
    // three concern the timeline, which makes the five below.
    auto timeline = SceneReader::createTimeline("csb/bad_fields.csb");
    EXPECT_EQ(errorsMentioning({"bad_fields.csb", "backwards"}), 1);
    EXPECT_EQ(errorsMentioning({"bad_fields.csb", "wobble"}), 1);
    EXPECT_EQ(errorsMentioning({"bad_fields.csb", "key #1"}), 1);
    EXPECT_EQ(Diagnostics::errors().size(), 5u);
    EXPECT_TRUE(timeline->hasAnimation("ok"));
    EXPECT_FALSE(timeline->hasAnimation("backwards"));

    // The good keys of the track with a bad key still play.
    scene->addChild(root);
    root->runAction(timeline);
    timeline->play("ok", false);
    frames(5);
    EXPECT_FLOAT_EQ(root->getChildByName("good")->getRotation(), 50);
}

// One unusable file and a piece of text that its error must contain besides the file name.
struct BadFile {
    const char* file;
    const char* reason;
};

class UnusableFileTest : public CsbTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(UnusableFileTest, IsReportedWithFileAndReasonAndGivesEmptyStandIns) {
    const auto& bad = GetParam();
    auto node = SceneReader::createNode(bad.file);
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getChildrenCount(), 0u);
    EXPECT_EQ(errorsMentioning({bad.file, bad.reason}), 1);

    auto timeline = SceneReader::createTimeline(bad.file);
    ASSERT_NE(timeline, nullptr);
    scene->addChild(node);
    node->runAction(timeline);
    // On a timeline that did load, playing an unknown name is an error of its own. Here it must
    // stay silent, because the file has already been reported.
    timeline->play("loadingAni", true);
    timeline->gotoFrameAndPause(3);
    frames(3);
    EXPECT_FALSE(timeline->hasAnimation("loadingAni"));
    EXPECT_EQ(timeline->getDuration(), 0);
    // The file's problem is the one report; the stand-ins add none of their own.
    EXPECT_EQ(Diagnostics::errors().size(), 1u);
}

// One row for each way to fail: no file, text that is not JSON, a number too large to hold, a node
// type the reader does not know, and another format than "scene-1".
INSTANTIATE_TEST_SUITE_P(Files, UnusableFileTest,
                         ::testing::Values(BadFile{"csb/nowhere.csb", "not found"},
                                           BadFile{"csb/broken.csb", "not valid JSON"},
                                           BadFile{"csb/huge_number.csb", "number overflow"},
                                           BadFile{"csb/unknown_type.csb", "\"Button\""},
                                           BadFile{"csb/old_format.csb", "scene-1"}));

// A chain of nodes each named "n", each the only child of the one before, as a scene file.
std::string chainFile(const testing_support::TempDir& dir, int nodes) {
    // Opens nodes - 1 parents, writes the innermost node, then closes the parents and the file.
    // For 2 nodes the root is {"name": "n", "children": [{"name": "n"}]}. Built in a loop, so the
    // text can be far deeper than any recursion could go.
    std::string text = R"({"format": "scene-1", "root": )";
    for (int i = 1; i < nodes; ++i) text += R"({"name": "n", "children": [)";
    text += R"({"name": "n"})";
    for (int i = 1; i < nodes; ++i) text += "]}";
    text += "}";
    // The count is part of the name, so the files differ in path and their errors can be told
    // apart.
    const std::string file = dir.file("chain" + std::to_string(nodes) + ".csb");
    std::ofstream(file) << text;
    return file;
}

// Walks down while the name is "n" and there is exactly one child, so a tree that was cut off or
// branched gives a smaller number. A null node gives 0.
int chainDepth(const Node* node) {
    int depth = 0;
    for (; node && node->getName() == "n"; ++depth)
        node = node->getChildrenCount() == 1 ? node->getChildren().front().get() : nullptr;
    return depth;
}

TEST_F(SceneReaderTest, NestingIsBoundedAndADeeperFileIsReportedNotFollowed) {
    testing_support::TempDir dir;
    // The bound is on JSON levels, not nodes. The file object is one level, and 128 node objects
    // with 127 child arrays between them make 256 in all, which is just allowed. With 129 nodes it
    // is 1 + 129 + 128 = 258.
    EXPECT_EQ(chainDepth(SceneReader::createNode(chainFile(dir, 128)).get()), 128);
    EXPECT_TRUE(Diagnostics::errors().empty());

    // One past the bound, and deep enough that following it would overflow the stack.
    for (int nodes : {129, 20000}) {
        const std::string file = chainFile(dir, nodes);
        auto node = SceneReader::createNode(file);
        ASSERT_NE(node, nullptr);
        // A file that is too deep is dropped whole, not cut at the bound: the node has no
        // children.
        EXPECT_EQ(node->getChildrenCount(), 0u) << nodes;
        EXPECT_EQ(errorsMentioning({file, "nested more than 256 levels deep"}), 1) << nodes;
    }
    // The game goes on reading its other files.
    EXPECT_EQ(SceneReader::createNode("csb/tree.csb")->getChildrenCount(), 4u);
    // One error for each of the two deep files, and none from the good file read after them.
    EXPECT_EQ(Diagnostics::errors().size(), 2u);
}

// "csb/anim.csb" holds a timeline to be run on another file's tree, so asking it for nodes is an
// error even though the file itself is sound.
TEST_F(SceneReaderTest, AFileWithoutATreeGivesAnEmptyNodeAndSaysSo) {
    auto node = SceneReader::createNode("csb/anim.csb");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getChildrenCount(), 0u);
    EXPECT_EQ(errorsMentioning({"anim.csb", "no node tree"}), 1);
}

}  // namespace
}  // namespace eng::testing
