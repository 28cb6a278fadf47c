/*
 * Sets up a screen's layer, decides which touches its handlers hear, and carries out the change to
 * the next scene. Set-up goes from the picture cache through the physics and touch listeners to
 * the derived screen's content. A touch that begins on the layer or on one of its covers passes
 * admits, which asks refusalFor, before the screen's code sees it; moves and ends then go straight
 * to the layer's handlers. The touch gate and the dispatcher's covers are state outside the layer,
 * so they are asked afresh at each new touch.
 */
#include "frame/scene_frame.hpp"

#include <array>

#include "engine/base/log.hpp"
#include "engine/director/director.hpp"
#include "engine/input/event_dispatcher.hpp"
#include "engine/input/touch.hpp"
#include "engine/platform/platform.hpp"
#include "engine/scene/sprite.hpp"
#include "engine/scene/texture.hpp"
#include "frame/content_files.hpp"
#include "frame/node_names.hpp"
#include "frame/scene_file.hpp"
#include "frame/screen_layout.hpp"
#include "frame/swallowing_listener.hpp"
#include "frame/touch_gate.hpp"

namespace game {

namespace {
constexpr const char* kTag = "touch";
}  // namespace

bool SceneFrame::initFrame(Form form, eng::PhysicsWorld* world) {
    if (!eng::Layer::init()) return false;
    // Each scene starts with an empty cache; the outgoing scene's nodes keep their own pictures.
    eng::TextureCache::instance().removeAllTextures();
    auto& dispatcher = eng::EventDispatcher::instance();
    if (form == Form::WithPhysics) {
        // The world is kept and edged before the content is built, so buildContent can already use
        // physicsWorld().
        setPhyWorld(world);
        auto contact = eng::EventListenerPhysicsContact::create();
        contact->onContactBegin = [this](eng::PhysicsContact& c) { return onContactBegin(c); };
        contact->onContactPreSolve = [this](eng::PhysicsContact& c,
                                            eng::PhysicsContactPreSolve& s) {
            return onContactPreSolve(c, s);
        };
        contact->onContactPostSolve = [this](eng::PhysicsContact& c,
                                             const eng::PhysicsContactPostSolve& s) {
            onContactPostSolve(c, s);
        };
        dispatcher.addEventListenerWithSceneGraphPriority(contact, this);
    }
    if (form != Form::Plain) {
        eng::Platform::instance().setAccelerometerEnabled(true);
        dispatcher.addEventListenerWithSceneGraphPriority(
            eng::EventListenerAcceleration::create(
                [this](eng::Acceleration* a, eng::Event* e) { onAcceleration(a, e); }),
            this);
        // admits comes first and short-circuits: a refused touch answers false without running
        // onTouchBegan, so a screen keeps no state for it.
        touchListener_ = addSwallowingListener(this, [this](eng::Touch* t, eng::Event* e) {
            return admits(*this) && onTouchBegan(t, e);
        });
        followTouches(*touchListener_);
    }
    return buildContent();
}

void SceneFrame::followTouches(eng::EventListenerTouchOneByOne& listener) {
    listener.onTouchMoved = [this](eng::Touch* t, eng::Event* e) { onTouchMoved(t, e); };
    listener.onTouchEnded = [this](eng::Touch* t, eng::Event* e) { onTouchEnded(t, e); };
    listener.onTouchCancelled = [this](eng::Touch* t, eng::Event* e) { onTouchCancelled(t, e); };
}

void SceneFrame::setPhyWorld(eng::PhysicsWorld* world) {
    world_ = world;
    if (!world_) return;
    const eng::Size visible = eng::Director::instance().getVisibleSize();
    auto body = eng::PhysicsBody::createEdgeBox(visible, {0.1f, 0.5f, 0.5f}, 3);
    auto edge = eng::Node::create();
    // The box is built around its node, so the node stands in the middle: a visible size of 960 by
    // 640 puts it at 480, 320 and the edges on the visible border.
    edge->setPosition(visible.width / 2, visible.height / 2);
    world_->addBody(edge.get(), body);
    addChild(edge);
}

void SceneFrame::onEnterTransitionDidFinish() {
    eng::Layer::onEnterTransitionDidFinish();
    startEntrySequence();
}

bool SceneFrame::onTouchBegan(eng::Touch*, eng::Event*) {
    return false;
}
void SceneFrame::onTouchMoved(eng::Touch*, eng::Event*) {}
void SceneFrame::onTouchEnded(eng::Touch*, eng::Event*) {}

eng::Vec2 SceneFrame::touchPoint(const eng::Touch* touch) const {
    return convertToNodeSpace(touch->getLocation());
}

bool SceneFrame::hits(const eng::Node* target, eng::Vec2 point) {
    return target && target->getBoundingBox().containsPoint(point);
}

bool SceneFrame::overlaps(const eng::Node* a, const eng::Node* b) {
    return a && b && a->getBoundingBox().intersectsRect(b->getBoundingBox());
}

bool SceneFrame::isCovered() const {
    return eng::EventDispatcher::instance().screenCoverAbove(this) != nullptr;
}

const char* refusalName(TouchRefusal reason) {
    // In the order of the reasons.
    constexpr std::array<const char*, 5> kNames{"none", "a cover above", "gate closed",
                                                "promotion blocking", "screen busy"};
    // ScreenBusy is 4, so the table must hold 5 names. A reason inserted before it fails to
    // compile until the table grows, and its name must sit at the same index.
    static_assert(kNames.size() == size_t(TouchRefusal::ScreenBusy) + 1);
    return kNames[size_t(reason)];
}

// The first reason that holds is the one logged: under a cover with the gate shut, the answer is
// CoverAbove. ownRefusal is reached only when nothing else refuses.
TouchRefusal SceneFrame::refusalFor(const eng::Node& hearer) const {
    if (eng::EventDispatcher::instance().screenCoverAbove(&hearer)) return TouchRefusal::CoverAbove;
    if (heedsTouchGate() && !touch_gate::isOpen()) return TouchRefusal::GateClosed;
    if (promotionBlocking()) return TouchRefusal::PromotionBlock;
    return ownRefusal();
}

bool SceneFrame::admits(const eng::Node& hearer) const {
    const TouchRefusal reason = refusalFor(hearer);
    if (reason == TouchRefusal::None) return true;
    eng::Log::printf(eng::LogPriority::Debug, kTag, "%s refused a touch: %s", className().c_str(),
                     refusalName(reason));
    return false;
}

void SceneFrame::openTouchGate() {
    if (!isCovered()) touch_gate::open();
}

void SceneFrame::listenOnCover(eng::Node* cover, std::function<bool(eng::Vec2)> began) {
    if (!cover) return;
    auto listener = addSwallowingListener(
        cover, [this, cover, began = std::move(began)](eng::Touch* t, eng::Event*) {
            // Only while it covers the touch: a closed popup or a touch beside the notice goes on
            // to the layer.
            if (eng::EventDispatcher::instance().coverAt(t->getLocation()) != cover) return false;
            // Asked for the cover, not the layer: the cover stands above the layer, so the layer's
            // own test would answer CoverAbove for the very touches meant for it.
            return admits(*cover) && began(touchPoint(t));
        });
    followTouches(*listener);
}

namespace {
// Node first, then its children, down the whole branch. Only the actions end; the nodes stay in
// the tree.
void stopBranch(eng::Node& node) {
    node.stopAllActions();
    for (const auto& child : node.getChildren()) stopBranch(*child);
}
}  // namespace

void SceneFrame::stopEverything() {
    stopBranch(*this);
}

void SceneFrame::animateFriend(eng::Node* character, const std::string& file,
                               eng::TimelinePtr& gestures, eng::TimelinePtr& breathing) {
    // AsBuilt for both, so neither timeline sets the character to frame 0 and pauses there.
    gestures = runTimeline(character, file, TimelineStart::AsBuilt);
    breathing = runTimeline(character, file, TimelineStart::AsBuilt);
    if (character) breathing->play("breathing", true);
}

void SceneFrame::addStretchedCover() {
    auto cover = eng::Sprite::create(pictures::kBlack);
    cover->setName(nodes::frame::kCover);
    // Anchored at its lower left corner on a height of 640, the picture rises from the top edge of
    // the 640 high screen, so none of it shows inside.
    cover->setAnchorPoint({0, 0});
    cover->setScale(9.8f, 10.0f);
    cover->setPosition(0, kDesignSize.height);
    addChild(cover, z::kCover);
}

void SceneFrame::addPlainCover() {
    auto cover = eng::Sprite::create(pictures::kBlack);
    cover->setName(nodes::frame::kCover);
    cover->setAnchorPoint({0, 1});
    cover->setScale(1.0f);
    cover->setPosition(0, kDesignSize.height);
    // Unlike the stretched one, which lies beyond the top edge, this one stands inside the screen
    // as a box over the menu's corner: it stays in the scene, drawn clear. The picture itself is
    // black, as the dims of the dialogs and popups that share it must be.
    cover->setOpacity(0);
    addChild(cover, z::kCover);
}

// On a null scene nothing is replaced, yet the listeners are already gone, so a factory should be
// known to have a scene before this is called; leaveFor checks the table first.
void SceneFrame::leaveTo(const SceneFactory& makeNext) {
    eng::EventDispatcher::instance().removeAllEventListeners();
    auto next = makeNext();
    if (next) eng::Director::instance().replaceScene(next, 0.5, eng::Color3B::black());
}

}  // namespace game
