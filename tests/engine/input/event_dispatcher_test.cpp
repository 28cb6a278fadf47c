/*
 * Checks who hears a touch or key and in what order. Most tests hang listeners on nodes of the
 * fixture's scene, send touch phases straight to the dispatcher and compare the names gathered in
 * one shared log, so a single comparison covers both delivery and order. Two tables of cases
 * follow the basic rules: one for nodes that cover what lies beneath them, one for claims whose
 * listener stops being able to hear in mid-touch. A claim is the true returned from onTouchBegan,
 * and it decides who gets the later phases.
 */
#include <functional>
#include <memory>
#include <ostream>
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

    // Builds a listener that logs under the given name and answers Began with claim. A null node
    // registers it at fixed priority 1, which is heard after the scene's listeners; otherwise its
    // turn follows the node. No cancel handler is set, so tests that expect a cancel add one to
    // the returned listener.
    std::shared_ptr<EventListenerTouchOneByOne> listen(const std::string& name, bool claim,
                                                       bool swallow, Node* node) {
        auto l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        // The name is captured by value because the listener outlives this call and the argument
        // may be a temporary.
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
    // The scene owns the node; the raw pointer is good only while the node stays in it.
    Node* addNode(int z = 0) {
        auto n = Node::create();
        scene->addChild(n, z);
        return n.get();
    }
    // Runs one whole touch, so a listener that claims logs three entries and one that declines
    // logs only "began".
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
    // With equal z-order the node added later is drawn above, so "top" is asked first although its
    // listener is also registered last.
    Node* top = addNode();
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
    // The fixed listener would claim if asked, so its absence from the log shows that swallowing
    // reaches beyond the scene graph.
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
    // Each phase goes to both claimers, from the top down, before the next phase starts.
    EXPECT_EQ(heard, (std::vector<std::string>{"top:began", "bottom:began", "top:moved",
                                               "bottom:moved", "top:ended", "bottom:ended"}));
}

TEST_F(Dispatch, PriorityFollowsDrawingNotInsertion) {
    // Added first but drawn above: a higher z-order, or a higher global z-order.
    Node* high = addNode(5);
    Node* low = addNode(0);
    Node* global = addNode(-3);
    // The global z-order outranks the local one: this node has the lowest local value, -3, yet
    // comes before the node at 5.
    global->setGlobalZOrder(1);
    listen("low", false, false, low);
    listen("high", false, false, high);
    listen("global", false, false, global);
    auto fixedFirst = EventListenerTouchOneByOne::create();
    fixedFirst->onTouchBegan = [this](Touch*, Event*) {
        heard.push_back("fixed-1:began");
        return false;
    };
    // Negative fixed priorities are heard before the scene and positive ones after it, though this
    // listener is added after the scene's.
    dispatcher().addEventListenerWithFixedPriority(fixedFirst, -1);
    listen("fixed+1", false, false, nullptr);
    touch();
    EXPECT_EQ(heard, (std::vector<std::string>{"fixed-1:began", "global:began", "high:began",
                                               "low:began", "fixed+1:began"}));
}

TEST_F(Dispatch, ListenerOfANodeOffStageHearsNothing) {
    // Two ways of being off stage: one node was never added, the other is taken out without
    // cleanup. Both listeners would claim, so any delivery would show.
    auto loose = Node::create();
    Node* hidden = addNode();
    listen("loose", true, false, loose.get());
    listen("hidden", true, false, hidden);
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
        // The list is emptied while the dispatcher is going through it. The bottom listener, next
        // in turn, must be skipped, and the claim returned below must bring no move or end.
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
        // The entry is logged first, so the size is 1 only on the very first touch; without this
        // test each touch would add another "late" listener.
        if (heard.size() == 1) listen("late", false, false, node);
        return false;
    };
    dispatcher().addEventListenerWithSceneGraphPriority(l, node);
    touch();
    // "late" is registered on a node that is on stage, yet it has to wait: a touch is offered only
    // to listeners present when it began.
    EXPECT_EQ(heard.size(), 1u);
    touch();
    EXPECT_EQ(heard, (std::vector<std::string>{"first:began", "first:began", "late:began"}));
}

TEST_F(Dispatch, CleanupOfANodeDropsItsListeners) {
    auto node = Node::create();
    scene->addChild(node);
    auto l = listen("node", true, false, node.get());
    // The local pointer keeps the node alive, so it is the cleanup that unregisters the listener
    // and not the node's destruction.
    node->removeFromParent(true);
    EXPECT_FALSE(l->isRegistered());
}

// A cover and a listener beneath it, in either order of adding, with the touch on or off the
// cover: what beneath hears.
struct CoverCase {
    const char* name;
    Node::TouchCover cover;
    bool coverShown;
    bool beneathAddedLast;  // the listener beneath is added after the cover's own
    Vec2 at;                // in the view, y downward
    std::vector<std::string> heard;
};

void PrintTo(const CoverCase& c, std::ostream* os) {
    *os << c.name;
}

class CoverTest : public Dispatch, public ::testing::WithParamInterface<CoverCase> {};

TEST_P(CoverTest, OnlyTheTopmostCoverHearsWhatLandsOnIt) {
    const CoverCase& c = GetParam();
    Node* beneath = addNode(0);
    Node* cover = addNode(5);
    // The cover's rectangle: x 50..250, y 400..600 in the world (view y 40..240).
    cover->setPosition(50, 400);
    cover->setContentSize({200, 200});
    cover->setTouchCover(c.cover);
    cover->setVisible(c.coverShown);
    // The cover's listener sits on a child, which shows that the whole subtree of a cover counts
    // as the cover's own.
    auto coverChild = Node::create();
    cover->addChild(coverChild);
    if (c.beneathAddedLast) {
        // The cover's listener declines the touch, so when "beneath" stays silent the cover itself
        // has held the touch back, not a swallowing claim.
        listen("cover", false, false, coverChild.get());
        listen("beneath", true, false, beneath);
    } else {
        listen("beneath", true, false, beneath);
        listen("cover", false, false, coverChild.get());
    }
    listen("fixed", false, false, nullptr);
    Touch t(1, c.at);
    dispatcher().dispatchTouch(TouchPhase::Began, t);
    dispatcher().dispatchTouch(TouchPhase::Ended, t);
    EXPECT_EQ(heard, c.heard);
}

// Fixed-priority listeners are not of the scene: they hear after it, covered or not.
const std::vector<std::string> kAllHear{"cover:began", "beneath:began", "fixed:began",
                                        "beneath:ended"};
// Neither of these two listeners claims, so no "ended" follows.
const std::vector<std::string> kCoverHears{"cover:began", "fixed:began"};
// A hidden cover keeps nothing from anyone, and its own listener, off stage, hears nothing.
const std::vector<std::string> kCoverHidden{"beneath:began", "fixed:began", "beneath:ended"};

// "ScreenBesideIt" and "AreaBesideIt" touch the same point, (600, 140) in the world and outside
// the rectangle. A screen cover still blocks there, while an area cover lets the touch through.
// The cover's own listener hears "began" in both, because listeners are not tested against their
// node's rectangle.
INSTANTIATE_TEST_SUITE_P(
    Dispatch, CoverTest,
    ::testing::Values(
        CoverCase{"NoCover", Node::TouchCover::None, true, false, {100, 100}, kAllHear},
        CoverCase{"ScreenOnIt", Node::TouchCover::Screen, true, false, {100, 100}, kCoverHears},
        CoverCase{
            "ScreenAddedFirst", Node::TouchCover::Screen, true, true, {100, 100}, kCoverHears},
        CoverCase{"ScreenBesideIt", Node::TouchCover::Screen, true, false, {600, 500}, kCoverHears},
        CoverCase{"ScreenHidden", Node::TouchCover::Screen, false, false, {100, 100}, kCoverHidden},
        CoverCase{"AreaOnIt", Node::TouchCover::Area, true, true, {100, 100}, kCoverHears},
        CoverCase{"AreaBesideIt", Node::TouchCover::Area, true, false, {600, 500}, kAllHear}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Dispatch, TheTopmostOfTwoCoversWinsEvenOverTheOtherCoversOwnListeners) {
    Node* lower = addNode(1);
    Node* upper = addNode(2);
    lower->setTouchCover(Node::TouchCover::Screen);
    upper->setTouchCover(Node::TouchCover::Screen);
    listen("upper", false, false, upper);
    // The lower listener would claim and belongs to a cover itself, but being a cover gives no
    // right to hear what a higher one holds.
    listen("lower", true, false, lower);
    touch();
    EXPECT_EQ(heard, (std::vector<std::string>{"upper:began"}));
    EXPECT_EQ(dispatcher().screenCoverAbove(lower), upper);
    EXPECT_EQ(dispatcher().screenCoverAbove(upper), nullptr);
}

TEST_F(Dispatch, AClaimedTouchIsCancelledOnceWhenACoverComesOverIt) {
    Node* beneath = addNode(0);
    Node* cover = addNode(1);
    auto l = listen("beneath", true, false, beneath);
    l->onTouchCancelled = [this](Touch*, Event*) { heard.push_back("beneath:cancelled"); };
    Touch t(1, {100, 100});
    dispatcher().dispatchTouch(TouchPhase::Began, t);
    // The node becomes a cover between two phases. The next move turns into the cancel, and the
    // second move and the end find no claim left, so nothing more is logged.
    cover->setTouchCover(Node::TouchCover::Screen);
    t.moveTo({110, 100});
    dispatcher().dispatchTouch(TouchPhase::Moved, t);
    dispatcher().dispatchTouch(TouchPhase::Moved, t);
    dispatcher().dispatchTouch(TouchPhase::Ended, t);
    EXPECT_EQ(heard, (std::vector<std::string>{"beneath:began", "beneath:cancelled"}));
}

// What happens to the listener's node while the finger it claimed is still down, and how it is
// put back before the next touch, which it declines: a claim its listener can no longer hear
// ends (cancelled where the node is still there to be told), and the next touch starts afresh.
using ListenerNode =
    std::function<void(const NodePtr& node, const std::shared_ptr<EventListenerTouchOneByOne>& l)>;

// One way of losing a claim: midTouch runs between Began and Moved, putBack after the finger is
// lifted, and heard is the log over both touches.
struct LostClaimCase {
    const char* name;
    ListenerNode midTouch;
    ListenerNode putBack;
    std::vector<std::string> heard;
};

void PrintTo(const LostClaimCase& c, std::ostream* os) {
    *os << c.name;
}

class LostClaimTest : public Dispatch, public ::testing::WithParamInterface<LostClaimCase> {};

TEST_P(LostClaimTest, AClaimEndsWhenItsListenerCanNoLongerHear) {
    const LostClaimCase& c = GetParam();
    auto parent = Node::create();
    scene->addChild(parent);
    auto node = Node::create();
    parent->addChild(node);
    auto l = listen("node", true, false, node.get());
    bool claim = true;
    // This replaces the handler set by listen. claim is captured by reference so that the second
    // touch can be declined by the same listener.
    l->onTouchBegan = [this, &claim](Touch*, Event*) {
        heard.push_back("node:began");
        return claim;
    };
    l->onTouchCancelled = [this](Touch*, Event*) { heard.push_back("node:cancelled"); };
    Touch first(1, {100, 100});
    dispatcher().dispatchTouch(TouchPhase::Began, first);
    c.midTouch(node, l);
    first.moveTo({110, 100});
    dispatcher().dispatchTouch(TouchPhase::Moved, first);
    // The end is sent even where the claim has been lost, so a late "ended" after the cancel would
    // show in the log.
    dispatcher().dispatchTouch(TouchPhase::Ended, first);
    c.putBack(node, l);
    claim = false;
    // This touch has the same id, 1, as the first one. Since it is declined it should log only
    // "began"; a claim left over from the first touch would add "moved" and "ended".
    touch();
    EXPECT_EQ(heard, c.heard);
}

// Fills both steps of the control row, where the claim survives and the touch runs its normal
// course.
void nothing(const NodePtr&, const std::shared_ptr<EventListenerTouchOneByOne>&) {}

INSTANTIATE_TEST_SUITE_P(
    Dispatch, LostClaimTest,
    ::testing::Values(
        LostClaimCase{"NothingHappens",
                      nothing,
                      nothing,
                      {"node:began", "node:moved", "node:ended", "node:began"}},
        LostClaimCase{"NodeHidden",
                      [](const NodePtr& n, const auto&) { n->setVisible(false); },
                      [](const NodePtr& n, const auto&) { n->setVisible(true); },
                      {"node:began", "node:cancelled", "node:began"}},
        LostClaimCase{"ParentHidden",
                      [](const NodePtr& n, const auto&) { n->getParent()->setVisible(false); },
                      [](const NodePtr& n, const auto&) { n->getParent()->setVisible(true); },
                      {"node:began", "node:cancelled", "node:began"}},
        LostClaimCase{"ListenerDisabled",
                      [](const auto&, const auto& l) { l->setEnabled(false); },
                      [](const auto&, const auto& l) { l->setEnabled(true); },
                      {"node:began", "node:cancelled", "node:began"}},
        // Off the stage but kept, then put back.
        LostClaimCase{"NodeTakenOff",
                      [](const NodePtr& n, const auto&) { n->removeFromParent(false); },
                      [](const NodePtr& n, const auto&) {
                          // The node goes directly into the scene and not back under its old
                          // parent; being on stage is what counts. The test's own pointer kept it
                          // alive meanwhile.
                          Director::instance().getRunningScene()->addChild(n);
                      },
                      {"node:began", "node:cancelled", "node:began"}},
        // Removed for good, which takes its listener away unheard; then added again with the
        // same listener.
        LostClaimCase{"NodeRemoved",
                      [](const NodePtr& n, const auto&) { n->removeFromParent(); },
                      [](const NodePtr& n, const auto& l) {
                          Director::instance().getRunningScene()->addChild(n);
                          // The removal ended the registration, so the listener has to be added
                          // anew, or the final "node:began" would be missing.
                          EventDispatcher::instance().addEventListenerWithSceneGraphPriority(
                              l, n.get());
                      },
                      {"node:began", "node:began"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Only the release handler is set, so the press of Back adds nothing and the two releases give 6
// and 7. The numeric values are pinned as well as the delivery.
TEST_F(Dispatch, KeysCarryTheirCodes) {
    std::vector<int> codes;
    auto k = EventListenerKeyboard::create();
    k->onKeyReleased = [&](KeyCode c, Event*) { codes.push_back(int(c)); };
    dispatcher().addEventListenerWithSceneGraphPriority(k, scene.get());
    dispatcher().dispatchKey(KeyCode::Back, true);
    dispatcher().dispatchKey(KeyCode::Back, false);
    dispatcher().dispatchKey(KeyCode::Backspace, false);
    EXPECT_EQ(codes, (std::vector<int>{6, 7}));
}

}  // namespace
}  // namespace eng
