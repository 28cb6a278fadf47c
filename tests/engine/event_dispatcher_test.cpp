/*
 * Checks in what order the shared event dispatcher offers touches and keys to listeners, and from
 * which moment a listener starts or stops being heard. Each test puts nodes on the fixture's
 * stage, attaches listeners to them, sends touches or keys through the dispatcher and compares
 * what the handlers recorded. Touch handlers append name and phase to one log as they run, so a
 * single comparison proves both who heard and in what order.
 */
#include <string>
#include <vector>

#include "engine/input/event_dispatcher.hpp"
#include "engine/input/event_listener.hpp"
#include "stage_fixture.hpp"

namespace eng {
namespace {

using testing::StageTest;

// Records what each listener hears, by name, in order.
class Dispatch : public StageTest {
protected:
    EventDispatcher& dispatcher() { return EventDispatcher::instance(); }

    // The claim value is what the began handler returns: true asks for the later phases of that
    // touch too. Without a node the listener gets fixed priority 1, which the tests expect to be
    // heard after the scene's listeners.
    std::shared_ptr<EventListenerTouchOneByOne> listen(const std::string& name, bool claim,
                                                       bool swallow, Node* node) {
        auto l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        l->onTouchBegan = [this, name, claim](Touch*, Event*) {
            heard.push_back(name + ":began");
            return claim;
        };
        l->onTouchMoved = [this, name](Touch*, Event*) { heard.push_back(name + ":moved"); };
        l->onTouchEnded = [this, name](Touch*, Event*) { heard.push_back(name + ":ended"); };
        if (node)
            dispatcher().addEventListenerWithSceneGraphPriority(l, node);
        else
            dispatcher().addEventListenerWithFixedPriority(l, 1);
        return l;
    }
    // The returned pointer owns nothing; it is good only while the scene keeps the child. Nodes
    // with equal z count as drawn in the order they were added, so the later one is on top.
    Node* addNode(int z = 0) {
        auto n = Node::create();
        scene->addChild(n, z);
        return n.get();
    }
    void touch(int id = 1) {
        Touch t(id, {100, 100});
        dispatcher().dispatchTouch(TouchPhase::Began, t);
        t.moveTo({110, 100});
        dispatcher().dispatchTouch(TouchPhase::Moved, t);
        dispatcher().dispatchTouch(TouchPhase::Ended, t);
    }

    std::vector<std::string> heard;
};

TEST_F(Dispatch, OnlyTheClaimingListenerHearsMovesAndEnd) {
    Node* bottom = addNode();
    Node* top = addNode();
    // Both nodes have z 0, so top, added later, is asked first. It declines, which leaves the
    // touch open for bottom to claim.
    listen("bottom", true, false, bottom);
    listen("top", false, false, top);
    touch();
    EXPECT_EQ(heard, (std::vector<std::string>{"top:began", "bottom:began", "bottom:moved",
                                               "bottom:ended"}));
}

TEST_F(Dispatch, SwallowingClaimHidesTheTouchFromLowerListeners) {
    Node* bottom = addNode();
    Node* top = addNode();
    listen("bottom", true, false, bottom);
    listen("top", true, true, top);
    // This one would be asked last. Its absence from the log shows that a swallowed touch is kept
    // from fixed-priority listeners as well as from lower nodes.
    listen("fixed", true, false, nullptr);
    touch();
    EXPECT_EQ(heard, (std::vector<std::string>{"top:began", "top:moved", "top:ended"}));
}

TEST_F(Dispatch, NonSwallowingClaimLetsOthersClaimToo) {
    Node* bottom = addNode();
    Node* top = addNode();
    listen("bottom", true, false, bottom);
    listen("top", true, false, top);
    touch();
    EXPECT_EQ(heard, (std::vector<std::string>{"top:began", "bottom:began", "top:moved",
                                               "bottom:moved", "top:ended", "bottom:ended"}));
}

TEST_F(Dispatch, PriorityFollowsDrawingNotInsertion) {
    // Added first but drawn above: a higher z-order, or a higher global z-order.
    Node* high = addNode(5);
    Node* low = addNode(0);
    Node* global = addNode(-3);
    global->setGlobalZOrder(1);
    // The listeners are added in exactly the reverse of the order expected for them. global has
    // the lowest local z, -3, yet comes first because its global z-order of 1 outranks local z.
    listen("low", false, false, low);
    listen("high", false, false, high);
    listen("global", false, false, global);
    auto fixedFirst = EventListenerTouchOneByOne::create();
    fixedFirst->onTouchBegan = [this](Touch*, Event*) {
        heard.push_back("fixed-1:began");
        return false;
    };
    // A negative fixed priority is heard before the whole scene and a positive one after it, so -1
    // and +1 frame the three nodes.
    dispatcher().addEventListenerWithFixedPriority(fixedFirst, -1);
    listen("fixed+1", false, false, nullptr);
    touch();
    EXPECT_EQ(heard, (std::vector<std::string>{"fixed-1:began", "global:began", "high:began",
                                               "low:began", "fixed+1:began"}));
}

TEST_F(Dispatch, ListenerOfANodeOffStageHearsNothing) {
    auto loose = Node::create();
    Node* hidden = addNode();
    listen("loose", true, false, loose.get());
    listen("hidden", true, false, hidden);
    // Passing false removes the node without the cleanup that a later test asks for with true. The
    // listener must stay silent merely because its node is off the stage.
    hidden->removeFromParent(false);
    touch();
    EXPECT_TRUE(heard.empty());
}

TEST_F(Dispatch, RemovingAllListenersInsideAHandlerTakesEffectAtOnce) {
    Node* bottom = addNode();
    Node* top = addNode();
    listen("bottom", true, false, bottom);
    auto l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [this](Touch*, Event*) {
        heard.push_back("top:began");
        // bottom is still waiting for its turn in this very dispatch, so its missing entry shows
        // that removal does not wait for the touch to finish.
        dispatcher().removeAllEventListeners();
        return true;
    };
    dispatcher().addEventListenerWithSceneGraphPriority(l, top);
    touch();
    touch(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"top:began"}));
    EXPECT_FALSE(l->isRegistered());
}

TEST_F(Dispatch, ListenerAddedInsideAHandlerHearsTheNextTouch) {
    Node* node = addNode();
    auto l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [this, node](Touch*, Event*) {
        heard.push_back("first:began");
        // The log holds one entry only during the first touch, so the late listener is added once,
        // not again on the second touch.
        if (heard.size() == 1) listen("late", false, false, node);
        return false;
    };
    dispatcher().addEventListenerWithSceneGraphPriority(l, node);
    touch();
    EXPECT_EQ(heard.size(), 1u);
    touch();
    EXPECT_EQ(heard, (std::vector<std::string>{"first:began", "first:began", "late:began"}));
}

TEST_F(Dispatch, CleanupOfANodeDropsItsListeners) {
    auto node = Node::create();
    scene->addChild(node);
    auto l = listen("node", true, false, node.get());
    node->removeFromParent(true);
    EXPECT_FALSE(l->isRegistered());
}

TEST_F(Dispatch, KeysCarryTheirCodes) {
    std::vector<int> codes;
    auto k = EventListenerKeyboard::create();
    // Only releases are recorded, so the press of Back adds nothing and the two releases give 6
    // for Back and 7 for Backspace.
    k->onKeyReleased = [&](KeyCode c, Event*) { codes.push_back(int(c)); };
    dispatcher().addEventListenerWithSceneGraphPriority(k, scene.get());
    dispatcher().dispatchKey(KeyCode::Back, true);
    dispatcher().dispatchKey(KeyCode::Back, false);
    dispatcher().dispatchKey(KeyCode::Backspace, false);
    EXPECT_EQ(codes, (std::vector<int>{6, 7}));
}

}  // namespace
}  // namespace eng
