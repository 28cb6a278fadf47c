#pragma once

#include <functional>
#include <memory>

#include "engine/csb/timeline.hpp"
#include "engine/input/event_listener.hpp"
#include "engine/scene/layer.hpp"
#include "engine/scene/scene.hpp"
#include "frame/music.hpp"

namespace game {

// Why a screen turns a touch away as it begins.
enum class TouchRefusal {
    None,
    CoverAbove,      // a dialog, a popup, a promotion screen or the level-complete panel
    GateClosed,      // the touch gate is shut (frame/touch_gate.hpp)
    PromotionBlock,  // a promotion screen of the scene's own has not yet let it go
    ScreenBusy,      // the screen's own state: its entry sequence, a popup on its way
};
// How the log names a reason.
const char* refusalName(TouchRefusal reason);

// What every screen of the game shares: one game layer inside an engine scene, a fixed set-up
// order, the swallowing one-by-one touch listener, the touch conventions and the way a scene is
// left. A scene class derives from it, states its form, and adds its content in buildContent().
class SceneFrame : public eng::Layer {
public:
    enum class Form {
        Plain,        // no listeners (the loading scene)
        WithTouch,    // acceleration and touch listeners
        WithPhysics,  // physics world, contact, acceleration and touch listeners
    };

    // The plain factory form: a scene holding a fresh T as its only child.
    template <class T>
    static std::shared_ptr<eng::Scene> createPlainScene() {
        auto scene = eng::Scene::create();
        if (auto layer = eng::Node::make<T>()) scene->addChild(layer);
        return scene;
    }
    // The physics form: the layer is given the scene's world.
    template <class T>
    static std::shared_ptr<eng::Scene> createPhysicsScene() {
        auto scene = eng::Scene::createWithPhysics();
        if (auto layer = eng::Node::make<T>(scene->getPhysicsWorld())) scene->addChild(layer);
        return scene;
    }

    Music& music() { return music_; }
    eng::EventListenerTouchOneByOne* touchListener() const { return touchListener_.get(); }
    eng::PhysicsWorld* physicsWorld() const { return world_; }

    // The touch's world point in this layer's space. Every layer of the game takes a touch's world
    // point from Touch::getLocation() alone, so that the view's y-down points are turned round in
    // one place.
    eng::Vec2 touchPoint(const eng::Touch* touch) const;
    // Bounding boxes in their parents' spaces; edges count.
    static bool hits(const eng::Node* target, eng::Vec2 point);
    static bool overlaps(const eng::Node* a, const eng::Node* b);

    // Whether a dialog, a popup, a promotion screen or the level-complete panel covers the scene
    // now: what it covers hears no touch (the engine keeps them away).
    bool isCovered() const;
    // Whether the promotion the screen installs on entry (promotion/scene_promotion.hpp), on the
    // screens that have one, holds back its touches now: the big banner from entry until it is
    // closed, the more-apps screen while it is open. Screens without one are never held.
    virtual bool promotionBlocking() const { return false; }
    // Whether what the screen's entry put over it still covers it (on the screens whose
    // promotion shows the loading overlay and the big banner on entry); what the screen says to
    // the child waits for this to end.
    virtual bool entryCovering() const { return promotionBlocking(); }
    // Why a touch beginning on the layer now is refused, or None. The frame's listeners ask it
    // before a touch reaches the screen's handlers, and log the reason at Debug when they turn
    // the touch away, so the screens themselves never test the gate or their blocks.
    TouchRefusal refusal() const { return refusalFor(*this); }
    // Opens the touch gate after the scene's own uninterrupted step, unless a cover closed it
    // meanwhile: the cover opens it again when it goes.
    void openTouchGate();

    // The screen's own entry sequence starts once the fade in has finished.
    void onEnterTransitionDidFinish() override;

    // The game's layer handlers. Cancelled touches end like released ones.
    virtual bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    virtual void onTouchMoved(eng::Touch* touch, eng::Event* event);
    virtual void onTouchEnded(eng::Touch* touch, eng::Event* event);
    void onTouchCancelled(eng::Touch* touch, eng::Event* event) { onTouchEnded(touch, event); }
    // Tilting changes nothing, and no contact is ever processed.
    virtual void onAcceleration(eng::Acceleration*, eng::Event*) {}
    bool onContactBegin(eng::PhysicsContact&) { return false; }
    bool onContactPreSolve(eng::PhysicsContact&, eng::PhysicsContactPreSolve&) { return false; }
    void onContactPostSolve(eng::PhysicsContact&, const eng::PhysicsContactPostSolve&) {}

protected:
    // Whether the screen takes no touch while the gate is shut; the main menu does not heed it.
    virtual bool heedsTouchGate() const { return true; }
    // What the screen adds to the frame's reasons, asked last.
    virtual TouchRefusal ownRefusal() const { return TouchRefusal::None; }
    // What the screen sets going once it is fully on the stage; nothing unless it says.
    virtual void startEntrySequence() {}

    // Steps 1 to 5 of every set-up, then buildContent(). False only when the layer base fails.
    bool initFrame(Form form, eng::PhysicsWorld* world = nullptr);
    virtual bool buildContent() = 0;

    // The edge box that frames a physics scene, on a plain node at the centre of the screen.
    void setPhyWorld(eng::PhysicsWorld* world);
    // The cover picture over the top edge: level selection and the levels use the stretched form,
    // the main menu the plain one.
    void addStretchedCover();
    void addPlainCover();
    // A part of this scene that covers the rest (a notice, a popup) hears its own touches: began
    // gets the point in this layer's space and tells whether the part claims the touch; moves
    // and ends go to the layer's own handlers.
    void listenOnCover(eng::Node* cover, std::function<bool(eng::Vec2)> began);
    // Everything this scene set running stops: its delayed chains, timelines and polls.
    void stopEverything();
    // A friend's two timelines of the same file, one for gestures and one for breathing, which
    // loops from now on. The timelines are made even when the scene file lacks the friend.
    static void animateFriend(eng::Node* character, const std::string& file,
                              eng::TimelinePtr& gestures, eng::TimelinePtr& breathing);

public:
    // Every listener of the game goes, then the next scene is made (its set-up registers its own
    // listeners, so it must come after) and comes in through the half-second fade. The game goes
    // from screen to screen through the router (frame/scene_router.hpp), which leaves this way.
    using SceneFactory = std::function<std::shared_ptr<eng::Scene>()>;
    static void leaveTo(const SceneFactory& makeNext);

private:
    // For the layer, or a part of it that covers the rest and hears its own touches: a cover
    // counts only when it stands above that part.
    TouchRefusal refusalFor(const eng::Node& hearer) const;
    // False, with the reason logged, when the touch that begins on the hearer is refused.
    bool admits(const eng::Node& hearer) const;
    // Moves and ends of a touch the listener claimed go to the layer's own handlers.
    void followTouches(eng::EventListenerTouchOneByOne& listener);

    Music music_;
    std::shared_ptr<eng::EventListenerTouchOneByOne> touchListener_;
    eng::PhysicsWorld* world_ = nullptr;
};

}  // namespace game
