#include "frame/scene_file.hpp"

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/base/diagnostics.hpp"
#include "engine/csb/scene_reader.hpp"
#include "engine/scene/layer.hpp"
#include "support/game_fixture.hpp"

namespace {

// Scene files of the test data: "tree.csb" builds its "body" at (100, 200); the timeline of
// "anim.csb" shows it at (0, 0) on its first frame, where "move" starts too.
class SceneFileTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        auto& files = eng::FileUtils::instance();
        files.setContentRoot(std::getenv("GAME_TEST_DATA"));
        files.clearSearchPaths();
        eng::SceneReader::purgeCache();
    }
    void TearDown() override {
        eng::SceneReader::purgeCache();
        GameTest::TearDown();
    }
};

struct StartCase {
    const char* name;
    game::TimelineStart start;
    eng::Vec2 body;
};

class TimelineStartTest : public SceneFileTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(TimelineStartTest, RunsOnTheNodeFromWhereItIsAsked) {
    eng::NodePtr root = eng::SceneReader::createNode("csb/tree.csb");
    eng::Node* body = root->getChildByName("body");
    eng::TimelinePtr timeline = game::runTimeline(root.get(), "csb/anim.csb", GetParam().start);
    EXPECT_EQ(body->getPosition(), GetParam().body);
    // Either way it runs there: a play shows its start frame on the node at once.
    body->setPosition(7, 7);
    timeline->play("move", false);
    EXPECT_EQ(body->getPosition(), eng::Vec2(0, 0));
    EXPECT_EQ(errorsText(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Starts, TimelineStartTest,
    ::testing::Values(StartCase{"OnFirstFrame", game::TimelineStart::OnFirstFrame, {0, 0}},
                      StartCase{"AsBuilt", game::TimelineStart::AsBuilt, {100, 200}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SceneFileTest, WithoutItsNodeTheTimelineIsMadeAndPlaysNothing) {
    eng::TimelinePtr timeline = game::runTimeline(nullptr, "csb/anim.csb");
    ASSERT_TRUE(timeline);
    EXPECT_TRUE(timeline->hasAnimation("move"));
    timeline->play("move", false);
    EXPECT_EQ(errorsText(), "");
}

TEST_F(SceneFileTest, ACentredFileStandsOnTheScreensCentreWithItsOwnTimeline) {
    auto parent = eng::Layer::create();
    game::SceneFile loaded = game::addCentredSceneFile(*parent, "csb/tree.csb", 7);
    ASSERT_TRUE(loaded.root);
    EXPECT_EQ(loaded.root->getParent(), parent.get());
    EXPECT_EQ(loaded.root->getLocalZOrder(), 7);
    EXPECT_EQ(loaded.root->getPosition(), eng::Vec2(480, 320));
    EXPECT_EQ(loaded.root->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));
    EXPECT_EQ(loaded.root->getNumberOfRunningActions(), 1);
    EXPECT_TRUE(loaded.timeline->hasAnimation("wave"));
    EXPECT_EQ(errorsText(), "");
}

// A node the screen needs and the file lacks is named with the file; what the screen can do
// without, and what lies below a node already missing, is looked up quietly.
TEST_F(SceneFileTest, AMissingRequiredNodeIsAnEngineErrorNamingTheFileAndTheNode) {
    eng::NodePtr root = eng::SceneReader::createNode("csb/tree.csb");
    eng::Diagnostics::clear();
    using game::NodeNeed;
    EXPECT_EQ(game::fileNode(root.get(), "body/arm", "csb/tree.csb")->getTag(), 7);
    EXPECT_EQ(game::fileNode(root.get(), "leg", "csb/tree.csb"), nullptr);
    EXPECT_EQ(game::fileNode(root.get(), "body/leg", "csb/tree.csb"), nullptr);
    EXPECT_EQ(game::fileNode(root.get(), "tail", "csb/tree.csb", NodeNeed::Optional), nullptr);
    EXPECT_EQ(game::fileNode(nullptr, "arm", "csb/tree.csb"), nullptr);
    std::vector<std::string> errors;
    for (const auto& e : eng::Diagnostics::errors()) errors.push_back(e.message);
    EXPECT_EQ(errors, (std::vector<std::string>{"csb/tree.csb: missing node leg",
                                                "csb/tree.csb: missing node body/leg"}));
    eng::Diagnostics::clear();
}

}  // namespace
