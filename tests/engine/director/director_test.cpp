/*
 * Drives the director through scene changes and view set-up and checks what a game can observe:
 * the order of stage hooks, the moment the old scene is freed, touch blocking, the darkness of the
 * fade and the conversion of points. The Transition tests start with scene A running, queue scene
 * B and then step frames by hand, so elapsed time is a count of frames of 1/30 s. The director is
 * a single shared instance, so every test starts from a reset, either in SetUp or in its own first
 * line.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "engine/input/event_dispatcher.hpp"
#include "engine/input/event_listener.hpp"
#include "engine/scene/draw_list.hpp"
#include "engine/scene/layer.hpp"
#include "engine/scene/stage.hpp"
#include "stage_fixture.hpp"

namespace eng {
namespace {

// Kept outside the fixture so that a layer released after its test has ended still has a log to
// write to.
std::vector<std::string> hooks;

// A game layer that logs its stage hooks.
class HookLayer : public Layer {
public:
    std::string tag;
    void onEnter() override {
        Layer::onEnter();
        hooks.push_back(tag + ":enter");
    }
    void onEnterTransitionDidFinish() override {
        Layer::onEnterTransitionDidFinish();
        hooks.push_back(tag + ":entered");
    }
    void onExitTransitionDidStart() override {
        Layer::onExitTransitionDidStart();
        hooks.push_back(tag + ":exitStart");
    }
    void onExit() override {
        Layer::onExit();
        hooks.push_back(tag + ":exit");
    }
    // Logging the destructor shows when the last owner lets go, which the exit hook alone cannot
    // tell.
    ~HookLayer() override { hooks.push_back(tag + ":released"); }
};

// The scene owns the layer and the caller gets the only handle to the scene. When that handle is
// passed on as a temporary, the test keeps nothing alive, and "released" marks the moment the
// director drops the scene.
std::shared_ptr<Scene> sceneWith(const std::string& tag) {
    auto scene = Scene::create();
    auto layer = Node::make<HookLayer>();
    layer->tag = tag;
    scene->addChild(layer);
    return scene;
}

class Transition : public testing::StageTest {
protected:
    // The log is emptied before scene A is started, so A's own entries are in it when a test
    // begins. Tests that compare the whole log clear it again first.
    void SetUp() override {
        hooks.clear();
        Director::instance().reset();
        Diagnostics::clear();
        Director::instance().runWithScene(sceneWith("A"));
        frame();
    }
};

TEST_F(Transition, FadeCallsHooksInOrderAndReleasesTheOldScene) {
    hooks.clear();
    Director::instance().replaceScene(sceneWith("B"), 0.5, {0, 0, 0});
    EXPECT_TRUE(hooks.empty()) << "the change waits for the next frame";
    frame();
    EXPECT_EQ(hooks, (std::vector<std::string>{"A:exitStart", "B:enter"}));
    EXPECT_TRUE(Director::instance().isInTransition());
    // One frame has run; 13 more make 14/30 s, about 0.467 s, which is short of 0.5 s, so nothing
    // new may be logged yet. The 15th frame completes the fade.
    frames(13);
    EXPECT_EQ(hooks.size(), 2u);
    frame();  // 0.5 s after the start
    EXPECT_EQ(hooks, (std::vector<std::string>{"A:exitStart", "B:enter", "A:exit", "A:released",
                                               "B:entered"}));
    EXPECT_FALSE(Director::instance().isInTransition());
}

TEST_F(Transition, NoTouchIsDeliveredWhileTheFadeRuns) {
    // The listener sits on the incoming scene, which enters on the first frame of the fade, so its
    // silence comes from the transition and not from a node that is off stage.
    auto incoming = sceneWith("B");
    int began = 0;
    auto l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch*, Event*) {
        ++began;
        return true;
    };
    EventDispatcher::instance().addEventListenerWithSceneGraphPriority(l, incoming.get());
    Director::instance().replaceScene(incoming, 0.5, {0, 0, 0});
    for (int i = 0; i < 15; ++i) {
        frame();
        Touch t(1, {10, 10});
        EventDispatcher::instance().dispatchTouch(TouchPhase::Began, t);
        // The touch sent in the frame that ends the fade may already be heard, so the loop is left
        // before the zero check.
        if (!Director::instance().isInTransition()) break;
        EXPECT_EQ(began, 0) << "frame " << i;
    }
    Touch t(2, {10, 10});
    EventDispatcher::instance().dispatchTouch(TouchPhase::Began, t);
    EXPECT_GE(began, 1);
}

TEST_F(Transition, FadeDarkensThenRevealsWithBlackAtTheMiddle) {
    Director::instance().replaceScene(sceneWith("B"), 0.5, {0, 0, 0});
    std::vector<int> alphas;
    DrawList list;
    for (int i = 0; i < 15; ++i) {
        frame();
        Director::instance().collectFrame(list);
        int alpha = 0;
        // The fade is looked for as an untextured quad with no red; the most opaque one counts,
        // and 0 stands for a frame without any.
        for (const auto& q : list.quads())
            if (!q.texture && q.color.r == 0) alpha = std::max(alpha, int(q.color.a));
        alphas.push_back(alpha);
    }
    // Frame k is (k+1)/30 s into the fade; the middle (0.25 s) is all black.
    EXPECT_LT(alphas.front(), 64);
    // If the darkening is linear, frame 0 gives 255 * (1/30) / 0.25 = 34 and frame 6 gives 255 *
    // (7/30) / 0.25 = 238, which is why the bounds are 64 and 230 and not 0 and 255.
    int peak = *std::max_element(alphas.begin(), alphas.end());
    EXPECT_GE(peak, 230);
    // Frames 6 (0.233 s) and 7 (0.267 s) lie equally far from the middle. max_element returns the
    // first of equal values, so index 6 is expected.
    EXPECT_EQ(std::max_element(alphas.begin(), alphas.end()) - alphas.begin(), 6);
    for (size_t i = 1; i < 7; ++i) EXPECT_GE(alphas[i], alphas[i - 1]);
}

// Without a fade the two scenes never overlap: A is gone before B enters, whereas in a fade B
// enters while A is still on stage.
TEST_F(Transition, PlainReplaceSwitchesOnTheNextFrame) {
    hooks.clear();
    Director::instance().replaceScene(sceneWith("B"));
    frame();
    EXPECT_EQ(hooks, (std::vector<std::string>{"A:exitStart", "A:exit", "A:released", "B:enter",
                                               "B:entered"}));
}

// Nodes and touches, beneath the director, read its view and scenes from the stage it fills in.
TEST_F(Transition, TheStageShowsTheDirectorsViewAndScenes) {
    Director::instance().setView(std::make_unique<FrameView>("stage", Size(480, 320)));
    EXPECT_EQ(Stage::view(), Director::instance().getView());
    EXPECT_EQ(Stage::designSize(), Size(480, 320));
    // The y axis is flipped within the design height: 320 - 20 = 300.
    EXPECT_EQ(Stage::viewToWorld({10, 20}), Vec2(10, 300));
    Scene* first = Director::instance().getRunningScene();
    EXPECT_EQ(Stage::runningScenes(), std::vector<Scene*>{first});
    auto incoming = sceneWith("B");
    Director::instance().replaceScene(incoming, 0.5, {0, 0, 0});
    frame();
    // During a fade both scenes are listed, the outgoing one first.
    EXPECT_EQ(Stage::runningScenes(), (std::vector<Scene*>{first, incoming.get()}));
    Director::instance().reset();
    EXPECT_EQ(Stage::view(), nullptr);
    EXPECT_EQ(Stage::designSize(), Size(0, 0));
    EXPECT_TRUE(Stage::runningScenes().empty());
}

TEST(DirectorView, ViewPointsHaveYDownWorldPointsYUp) {
    Director::instance().reset();
    // The engine has no screen of its own: the game gives it with its view.
    EXPECT_EQ(Director::instance().getVisibleSize(), Size(0, 0));
    Director::instance().setView(std::make_unique<FrameView>("design", Size(960, 640)));
    EXPECT_FLOAT_EQ(Director::instance().getVisibleSize().width, 960);
    EXPECT_FLOAT_EQ(Director::instance().getVisibleSize().height, 640);
    Vec2 world = Director::instance().convertToWorld({100, 40});
    EXPECT_FLOAT_EQ(world.x, 100);
    EXPECT_FLOAT_EQ(world.y, 600);
    EXPECT_EQ(Director::instance().convertToView(world), Vec2(100, 40));
    Director::instance().reset();
}

TEST(DirectorView, FramePixelsComeThroughTheStretchAndTheFlip) {
    Director::instance().reset();
    // No view yet: the pixel is all there is.
    EXPECT_EQ(Director::instance().convertFrameToWorld({200, 80}), Vec2(200, 80));
    Director::instance().setView(std::make_unique<FrameView>("frame", Size(1920, 960)));
    // Until the game gives its design, the frame is shown as it is, flipped.
    EXPECT_EQ(Director::instance().getVisibleSize(), Size(1920, 960));
    EXPECT_EQ(Director::instance().convertFrameToWorld({200, 90}), Vec2(200, 870));
    Director::instance().getView()->setDesignResolutionSize(960, 640, ResolutionPolicy::ExactFit);
    // ExactFit scales each axis by itself: x is 200 / (1920 / 960) = 100; y is 90 / (960 / 640) =
    // 60 from the top, so 640 - 60 = 580 from the bottom.
    EXPECT_EQ(Director::instance().convertFrameToWorld({200, 90}), Vec2(100, 580));
    EXPECT_EQ(Director::instance().convertFrameToWorld({0, 960}), Vec2(0, 0));
    Director::instance().reset();
}

}  // namespace
}  // namespace eng
