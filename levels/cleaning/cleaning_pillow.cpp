// The glued toy tapped, then the pillow stuffed with cotton and sewn with the needle; the
// needle's end brings in the vase.
#include <functional>

#include "engine/actions/composite_actions.hpp"
#include "engine/actions/instant_actions.hpp"
#include "engine/actions/node_actions.hpp"
#include "engine/particles/particle_system.hpp"
#include "frame/sound_paths.hpp"
#include "frame/touch_gate.hpp"
#include "levels/cleaning/game_play_scene_cleaning.hpp"

namespace game {

using namespace cleaning;

namespace {
using eng::call;
using eng::delay;
}  // namespace

// Called for each touch that takes no sorting item; the hit test and toyTapEnabled_, which the
// Glue case of finishRub sets, decide whether it answers. One tap closes the prompt and runs a
// single sequence on the scene: praise after 0.9 s, the pillow's close-up 1.1 s later, and the
// cotton opened another 1.1 s after that, 3.1 s in all.
void GamePlaySceneCleaning::tapToy(eng::Vec2 point) {
    if (!hits(toyTarget(), point) || !toyTapEnabled_) return;
    prompt().close();
    music().playEffect(sounds::kPress);
    handPointer_->setVisible(false);
    // Cleared before the sequence starts, so a second tap during those seconds cannot start it
    // again.
    toyTapEnabled_ = false;
    runAction(eng::Sequence::create({
        call([this] { sceneTimeline_->play("planIsOk", false); }),
        delay(0.9),
        call([this] { music().playInTurn(sounds::kTaskDone, *this); }),
        call([this] { burst(); }),
        call([this] { cheer(); }),
        delay(1.1),
        call([this] { sceneTimeline_->play("pillowScreenCome", false); }),
        delay(1.1),
        call([this] {
            sceneTimeline_->play("cottonAni", true);
            // Until this step takeStuff turns the cotton away, even if the finger lands on it
            // while the close-up comes in.
            stuffEnabled_[size_t(Stuff::Cotton)] = true;
            promptStuff(Stuff::Cotton);
        }),
    }));
}

void GamePlaySceneCleaning::takeStuff(Stuff s, eng::Vec2 point) {
    if (!hits(stuffTool(s), point) || !stuffEnabled(s)) return;
    prompt().progress();
    music().playEffect(sounds::kPress);
    // Stops the looping highlight on the tool's own frame, 1550 for the cotton and 1650 for the
    // needle, so the finger alone moves it from here.
    sceneTimeline_->gotoFrameAndPause(kStuff[size_t(s)].pauseFrame);
    stuffHeld_[size_t(s)] = true;
    showPointer(kStuffPointer);
}

// moveTasks calls this for both tools on each move; the two flags let through just the one that
// was taken.
void GamePlaySceneCleaning::carryStuff(Stuff s, eng::Vec2 point) {
    if (!stuffHeld(s) || !stuffEnabled(s)) return;
    eng::Node* tool = stuffTool(s);
    tool->setPosition(point);
    touchParticle_->stopSystem();
    // Done at its first touch of the pillow, the finger still down.
    if (!overlaps(tool, pillowTarget_)) return;
    prompt().close();
    handPointer_->setVisible(false);
    // Both flags fall before the drop begins: further moves of the same finger stop at the guard
    // above, and lifting it makes releaseStuff return early instead of gliding the tool home in
    // the middle of its animation.
    stuffEnabled_[size_t(s)] = false;
    stuffHeld_[size_t(s)] = false;
    if (s == Stuff::Cotton)
        dropCotton();
    else
        dropNeedle();
}

void GamePlaySceneCleaning::dropCotton() {
    stuffTool(Stuff::Cotton)
        ->runAction(eng::Sequence::create({
            call([this] {
                sceneTimeline_->play("cottonMove", false);
                music().playEffect(sounds::kPutInBasket);
            }),
            delay(1.0),
            call([this] {
                cheer();
                music().playInTurn(sounds::kTaskDone, *this);
            }),
            delay(1.0),
            call([this] {
                sceneTimeline_->play("needleAni", true);
                // Two seconds after the cotton touched the pillow the needle can be taken; the
                // flag and the prompt are set in the same step.
                stuffEnabled_[size_t(Stuff::Needle)] = true;
                promptStuff(Stuff::Needle);
            }),
        }));
}

// The sewing sound runs for kSewingSeconds and is then cut; three pauses of 1.0 s follow, for the
// praise, the finished pillow and the vase's screen. The Vase group so opens 5.333 + 3.0 = 8.333 s
// after the needle's touch.
void GamePlaySceneCleaning::dropNeedle() {
    // Run on the cotton too: the whole pillow's story is one sequence.
    stuffTool(Stuff::Cotton)
        ->runAction(eng::Sequence::create({
            call([this] {
                sceneTimeline_->play("needleMove", false);
                music().playEffect(sounds::kNeedle, true);
            }),
            delay(kSewingSeconds),
            // Ends the sewing, and anything else that started meanwhile.
            call([this] { music().stopAllEffect(); }),
            call([this] {
                cheer();
                music().playInTurn(sounds::kTaskDone, *this);
            }),
            delay(1.0),
            call([this] { sceneTimeline_->play("pillowDone", false); }),
            delay(1.0),
            call([this] { sceneTimeline_->play("vasdescreenCome", false); }),
            delay(1.0),
            call([this] { startGroup(Group::Vase); }),
        }));
}

void GamePlaySceneCleaning::promptStuff(Stuff s) {
    prompt().open(kStuff[size_t(s)].prompt, {handPointer_, [this, s] { return stuffTool(s); }});
}

// Acts only on a tool let go before it reached the pillow. stuffEnabled_ stays set, so the same
// tool can be taken again once it is home.
void GamePlaySceneCleaning::releaseStuff(Stuff s) {
    if (!stuffHeld(s)) return;
    const StuffRow& row = kStuff[size_t(s)];
    touch_gate::close();
    stuffHeld_[size_t(s)] = false;
    music().stopAllEffect();
    // stopAllEffect silences every effect, so the flag that says a rubbing sound is running has to
    // fall with it.
    rubSoundOn_ = false;
    handPointer_->setVisible(false);
    stuffTool(s)->runAction(eng::Sequence::create({
        eng::MoveTo::create(kGlideSeconds, row.home),
        delay(kGlideSeconds),
        call([this, row] {
            // Runs 0.4 s after the release, the glide and an equal wait. This step is what opens
            // the gate closed above, so the sequence has to reach its end.
            sceneTimeline_->play(row.highlight, true);
            openTouchGate();
        }),
    }));
}

}  // namespace game
