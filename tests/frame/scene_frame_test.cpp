/*
 * Puts two small layers on the scene frame and checks what the frame does around them: the
 * listeners it registers, the space in which touches arrive, the silence after leaving, and the
 * touches it turns away. The layers record what their handlers hear, and the tests read those
 * records after sending touches through the fixture or straight to the layer's listener. The
 * refusal tests also gather the log lines tagged "touch", starting from an entered screen whose
 * opening banner has been closed.
 */
#include "frame/scene_frame.hpp"

#include "engine/base/log.hpp"
#include "engine/input/touch.hpp"
#include "engine/scene/sprite.hpp"
#include "frame/touch_gate.hpp"
#include "promotion/scene_promotion.hpp"
#include "support/game_fixture.hpp"

namespace {

// A scene built on the frame that records what its handlers hear.
class ProbeLayer : public game::SceneFrame {
public:
    bool init(eng::PhysicsWorld* world) { return initFrame(Form::WithPhysics, world); }
    bool init() override { return initFrame(Form::WithTouch); }
    std::string className() const override { return "ProbeLayer"; }

    bool buildContent() override {
        // Read before the sprite is created, because loading its picture would put a texture in
        // the cache and hide whether the cache was empty.
        cachedWhenBuilding = eng::TextureCache::instance().size();
        target = eng::Sprite::create("home.png");
        target->setPosition(200, 200);
        addChild(target);
        return true;
    }
    bool onTouchBegan(eng::Touch* touch, eng::Event*) override {
        log.push_back("began");
        lastPoint = touchPoint(touch);
        // The answer is the claim on the touch, so a press beside the target is logged as "began"
        // but not claimed.
        return hits(target.get(), lastPoint);
    }
    void onTouchEnded(eng::Touch*, eng::Event*) override { log.push_back("ended"); }
    void leave() { leaveTo(&game::SceneFrame::createPlainScene<ProbeLayer>); }

    std::shared_ptr<eng::Sprite> target;
    std::vector<std::string> log;
    eng::Vec2 lastPoint;
    // Starts at a value other than the expected 0, so the check also fails if buildContent never
    // ran.
    size_t cachedWhenBuilding = 99;
};

class SceneFrameTest : public testing_support::GameTest {};

TEST_F(SceneFrameTest, PhysicsFormRegistersItsListenersAndFramesTheScreen) {
    // Puts a texture in the cache first; without it, the 0 seen in buildContent would not show
    // that the cache had been emptied before the content was built.
    eng::TextureCache::instance().get("home.png");
    ASSERT_GT(eng::TextureCache::instance().size(), 0u);
    auto scene = game::SceneFrame::createPhysicsScene<ProbeLayer>();
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    auto* probe = dynamic_cast<ProbeLayer*>(scene->getChildren().front().get());
    ASSERT_TRUE(probe);
    EXPECT_EQ(probe->cachedWhenBuilding, 0u);
    EXPECT_EQ(probe->physicsWorld(), scene->getPhysicsWorld());
    // The probe adds no body of its own, so the one counted here comes from the making of the
    // scene.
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
    // Moving the layer makes screen and layer space differ: the press at (310, 260) less (100, 50)
    // is (210, 210), still close to the target's position.
    probe->setPosition(100, 50);
    finger_.press({310, 260});
    EXPECT_EQ(probe->lastPoint, eng::Vec2(210, 210));
    // The probe has no handler for a cancel, so "ended" in its log shows that the frame passes a
    // cancel on as an end.
    finger_.send(eng::TouchPhase::Cancelled, {310, 260});
    EXPECT_EQ(probe->log, (std::vector<std::string>{"began", "ended"}));
}

TEST_F(SceneFrameTest, LeavingSilencesTheOldSceneAtOnce) {
    start(game::SceneFrame::createPlainScene<ProbeLayer>());
    auto* probe = layer<ProbeLayer>();
    tap(eng::Vec2(200, 200));
    EXPECT_EQ(probe->log, (std::vector<std::string>{"began", "ended"}));
    // Emptied so that the last check speaks only of the tap after leaving.
    probe->log.clear();
    probe->leave();
    // Only the next scene's own listeners remain: the old layer's went first.
    EXPECT_EQ(eng::EventDispatcher::instance().listenerCount(), 2u);
    // The same point was heard before leaving, so the silence is not a miss. No time passes in
    // between: the transition still runs, and the old layer must be deaf during it, not just after
    // it.
    tap(eng::Vec2(200, 200));
    EXPECT_TRUE(probe->log.empty());
    EXPECT_TRUE(eng::Director::instance().isInTransition());
}

// A promoted screen whose handler counts what it hears; the test can hold it as its promotion
// would.
class PromotedProbe : public game::SceneFrame {
public:
    bool init() override { return initFrame(Form::WithTouch); }
    std::string className() const override { return "PromotedProbe"; }
    void onEnter() override {
        // The frame's own onEnter is handed over as a callback, so it is the promotion that runs
        // it, in its own order.
        promotion.enter([this] { game::SceneFrame::onEnter(); });
    }
    // Blocks for either of two causes: the test's own switch, or the real promotion, which
    // therefore still counts when the switch is off.
    bool promotionBlocking() const override { return held || promotion.blocked(); }
    void block() { held = true; }

    bool buildContent() override {
        auto sprite = eng::Sprite::create("home.png");
        sprite->setPosition(200, 200);
        addChild(sprite);
        // A bare pointer is enough here, since the layer holds the sprite as its child after the
        // local pointer is gone.
        target = sprite.get();
        return true;
    }
    bool onTouchBegan(eng::Touch* touch, eng::Event*) override {
        // Counted before the hit test, so a touch that misses the target counts too; 0 then means
        // that the frame kept the touch from the handler.
        ++heard;
        return hits(target, touchPoint(touch));
    }

    game::ScenePromotion promotion{*this};
    bool held = false;
    eng::Node* target = nullptr;
    int heard = 0;
};

// What the frame logs under its tag, as "<priority letter> <text>".
class TouchRefusalTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        eng::Log::setSink(
            [this](eng::LogPriority priority, std::string_view tag, std::string_view text) {
                if (tag != "touch") return;
                // Any priority but Debug becomes "?", so a refusal logged at another level fails
                // the comparison of the text.
                logged.push_back((priority == eng::LogPriority::Debug ? "D " : "? ") +
                                 std::string(text));
            });
    }
    void TearDown() override {
        // The sink captures this fixture, so it must be taken out before the fixture is destroyed.
        eng::Log::setSink({});
        GameTest::TearDown();
    }
    // Entered, with the big banner every promoted screen opens with closed again.
    PromotedProbe* enterProbe() {
        start(game::SceneFrame::createPlainScene<PromotedProbe>());
        closeBigBanner();
        // Cleared last, so that lines logged while entering or closing the banner do not count
        // against the test.
        logged.clear();
        return layer<PromotedProbe>();
    }

    std::vector<std::string> logged;
};

struct RefusalCase {
    const char* name;
    // Applied to a probe already entered. A plain function pointer, so the lambdas in the table
    // cannot capture and must work through the probe or global state.
    void (*arrange)(PromotedProbe& probe);
    game::TouchRefusal reason;
    std::vector<std::string> logged;
};

class EachRefusal : public TouchRefusalTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(EachRefusal, TheFrameTurnsTheTouchAwayBeforeTheScreenHearsIt) {
    PromotedProbe* probe = enterProbe();
    ASSERT_TRUE(probe);
    // Nothing refuses before the case is arranged, so the reason found afterwards comes from that
    // arrangement alone.
    ASSERT_EQ(probe->refusal(), game::TouchRefusal::None);
    GetParam().arrange(*probe);
    EXPECT_EQ(probe->refusal(), GetParam().reason);

    // Straight to the layer's listener, as the dispatcher would hand it: on the target, which
    // the handler claims when it hears the touch.
    eng::Touch touch(7, {200, 440});
    // A raw touch counts y from the top: on a screen 640 high, 440 is the target's y of 200.
    const bool claimed = probe->touchListener()->onTouchBegan(&touch, nullptr);
    const bool admitted = GetParam().reason == game::TouchRefusal::None;
    EXPECT_EQ(claimed, admitted);
    EXPECT_EQ(probe->heard, admitted ? 1 : 0);
    EXPECT_EQ(logged, GetParam().logged);
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, EachRefusal,
    ::testing::Values(RefusalCase{"None", [](PromotedProbe&) {}, game::TouchRefusal::None, {}},
                      RefusalCase{"GateClosed",
                                  [](PromotedProbe&) { game::touch_gate::close(); },
                                  game::TouchRefusal::GateClosed,
                                  {"D PromotedProbe refused a touch: gate closed"}},
                      RefusalCase{"CoverAbove",
                                  [](PromotedProbe& probe) {
                                      // The sprite is given no position, so the refusal rests on
                                      // its Screen cover and its place above at order 5, not on
                                      // its lying over the target.
                                      auto dialog = eng::Sprite::create("home.png");
                                      dialog->setTouchCover(eng::Node::TouchCover::Screen);
                                      probe.addChild(dialog, 5);
                                  },
                                  game::TouchRefusal::CoverAbove,
                                  {"D PromotedProbe refused a touch: a cover above"}},
                      RefusalCase{"PromotionBlock",
                                  [](PromotedProbe& probe) { probe.block(); },
                                  game::TouchRefusal::PromotionBlock,
                                  {"D PromotedProbe refused a touch: promotion blocking"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TouchRefusalTest, ARefusedPressIsLoggedOnceWhateverItsMoves) {
    PromotedProbe* probe = enterProbe();
    ASSERT_TRUE(probe);
    game::touch_gate::close();
    // One press with two moves and a release gives four events but a single line: the refusal is
    // logged for the press, not for each event.
    down({200, 200});
    move({210, 200});
    move({220, 210});
    up({220, 210});
    EXPECT_EQ(probe->heard, 0);
    EXPECT_EQ(logged, (std::vector<std::string>{"D PromotedProbe refused a touch: gate closed"}));
    // Open again, the next press reaches the screen and logs nothing.
    game::touch_gate::open();
    tap(eng::Vec2(200, 200));
    EXPECT_EQ(probe->heard, 1);
    EXPECT_EQ(logged.size(), 1u);
}

}  // namespace
