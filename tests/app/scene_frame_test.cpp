/*
 * Checks the scene frame through a probe layer: which listeners each form of scene registers, how
 * a touch reaches the layer, and that leaving a scene cuts its layer off. The probe logs the
 * touches it hears and keeps the last point and the texture cache's size while it was building,
 * and the tests read these back. It claims a touch only where its sprite is hit, so a test that
 * expects an end must press near (200, 200).
 */
#include "app/scene_frame.hpp"

#include "engine/scene/sprite.hpp"
#include "support/game_fixture.hpp"

namespace {

// A scene built on the frame that records what its handlers hear.
class ProbeLayer : public game::SceneFrame {
public:
    bool init(eng::PhysicsWorld* world) { return initFrame(Form::WithPhysics, world); }
    bool init() override { return initFrame(Form::WithTouch); }
    std::string className() const override { return "ProbeLayer"; }

    bool buildContent() override {
        // Read before the sprite is created, since its texture could enter the cache and hide
        // whether the cache had been emptied.
        cachedWhenBuilding = eng::TextureCache::instance().size();
        target = eng::Sprite::create("home.png");
        target->setPosition(200, 200);
        addChild(target);
        return true;
    }
    bool onTouchBegan(eng::Touch* touch, eng::Event*) override {
        log.push_back("began");
        lastPoint = touchPoint(touch);
        return hits(target.get(), lastPoint);
    }
    void onTouchEnded(eng::Touch*, eng::Event*) override { log.push_back("ended"); }
    void leave() { leaveTo(&game::SceneFrame::createPlainScene<ProbeLayer>); }

    std::shared_ptr<eng::Sprite> target;
    std::vector<std::string> log;
    eng::Vec2 lastPoint;
    // Starts at a value the test does not expect, so reading 0 shows that buildContent ran.
    size_t cachedWhenBuilding = 99;
};

class SceneFrameTest : public testing_support::GameTest {};

TEST_F(SceneFrameTest, PhysicsFormRegistersItsListenersAndFramesTheScreen) {
    // Puts a texture in the cache first, or the later check for 0 would prove nothing.
    eng::TextureCache::instance().get("home.png");
    ASSERT_GT(eng::TextureCache::instance().size(), 0u);
    auto scene = game::SceneFrame::createPhysicsScene<ProbeLayer>();
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    auto* probe = dynamic_cast<ProbeLayer*>(scene->getChildren().front().get());
    ASSERT_TRUE(probe);
    EXPECT_EQ(probe->cachedWhenBuilding, 0u);
    EXPECT_EQ(probe->physicsWorld(), scene->getPhysicsWorld());
    EXPECT_EQ(scene->getPhysicsWorld()->bodyCount(), 1u);
    EXPECT_TRUE(eng::Platform::instance().accelerometerEnabled());
    // Contact, acceleration and touch.
    EXPECT_EQ(eng::EventDispatcher::instance().listenerCount(), 3u);
    EXPECT_TRUE(probe->touchListener()->isSwallowTouches());
    eng::PhysicsContact contact;
    EXPECT_FALSE(probe->onContactBegin(contact));
}

TEST_F(SceneFrameTest, TouchesArriveInLayerSpaceAndCancelEndsThem) {
    start(game::SceneFrame::createPlainScene<ProbeLayer>());
    auto* probe = layer<ProbeLayer>();
    ASSERT_TRUE(probe);
    EXPECT_EQ(eng::EventDispatcher::instance().listenerCount(), 2u);
    probe->setPosition(100, 50);
    // With the layer at (100, 50) the press becomes (310 - 100, 260 - 50) = (210, 210), still on
    // the sprite, so it is claimed and its cancel is heard as an end.
    finger_.press({310, 260});
    EXPECT_EQ(probe->lastPoint, eng::Vec2(210, 210));
    finger_.send(eng::TouchPhase::Cancelled, {310, 260});
    EXPECT_EQ(probe->log, (std::vector<std::string>{"began", "ended"}));
}

TEST_F(SceneFrameTest, LeavingSilencesTheOldSceneAtOnce) {
    start(game::SceneFrame::createPlainScene<ProbeLayer>());
    auto* probe = layer<ProbeLayer>();
    tap(eng::Vec2(200, 200));
    EXPECT_EQ(probe->log, (std::vector<std::string>{"began", "ended"}));
    probe->log.clear();
    probe->leave();
    // Only the next scene's own listeners remain: the old layer's went first.
    EXPECT_EQ(eng::EventDispatcher::instance().listenerCount(), 2u);
    tap(eng::Vec2(200, 200));
    EXPECT_TRUE(probe->log.empty());
    EXPECT_TRUE(eng::Director::instance().isInTransition());
}

}  // namespace
