// The rubbing tasks: the wiper on the floor dust, the towel on the table dust, the brush on the
// spider and the glue on the broken toy, each until the bar is full.
#include <functional>
#include <vector>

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

// touchTasks offers each touch to all four tools, and rubEnabled lets through the one whose turn
// it is. Taking a tool only marks it held and stops its highlight; the work is done by rub as the
// finger moves.
void GamePlaySceneCleaning::takeRubTool(Rub r, eng::Vec2 point) {
    const RubRow& row = kRubs[size_t(r)];
    if (!rubEnabled(r)) return;
    // The glue has button 0: it is touched where it stands and its highlight runs on the level
    // timeline, paused at frame 1370. The other three are touched on their panel button and pause
    // the buttons timeline at frame 50.
    if (row.button > 0) {
        if (!hits(toolButton(row.button), point)) return;
        prompt().progress();
        music().playEffect(sounds::kPress);
        buttonsTimeline_->gotoFrameAndPause(row.pauseFrame);
        rubHeld_[size_t(r)] = true;
        // The icon is gone while the tool itself is out; finishRub and releaseRubTool both bring
        // it back.
        if (eng::Node* icon = toolButtonIcon(row.button)) icon->setVisible(false);
        // It stays where it stands until the finger first moves.
        rubTool(r)->setVisible(true);
    } else {
        if (!hits(rubTool(r), point)) return;
        prompt().progress();
        music().playEffect(sounds::kPress);
        sceneTimeline_->gotoFrameAndPause(row.pauseFrame);
        rubHeld_[size_t(r)] = true;
    }
    showPointer(row.pointer);
}

// Handles one finger move for a held tool: it follows the finger, and if it overlaps its target
// the sound and particles are started where needed and the bar grows by one step. The move that
// finds the bar already full calls finishRub instead.
void GamePlaySceneCleaning::rub(Rub r, eng::Vec2 point) {
    if (!rubEnabled(r) || !rubHeld(r)) return;
    const RubRow& row = kRubs[size_t(r)];
    eng::Node* tool = rubTool(r);
    tool->setPosition(point);
    touchParticle_->stopSystem();
    // Off the dirt the sound and the particles go on; only the progress waits.
    if (!overlaps(tool, rubTarget(r))) return;
    // Set again on each move over the toy and left in place when the glue strays off it; finishRub
    // and releaseRubTool turn it back to kGlueRest.
    if (r == Rub::Glue) tool->setRotation(kGlueTilt);
    handPointer_->setVisible(false);
    // The sound is started once and left running; without the flag each move would start another
    // copy. Whoever stops it clears the flag, so the next contact starts it again.
    if (!rubSoundOn_) {
        rubSoundOn_ = true;
        music().playEffect(row.sound, true);
    }
    eng::ParticleSystem* particle = rubParticle(r);
    // Restarted only when it has stopped, since a reset on each move would keep throwing the
    // effect back to its beginning.
    if (particle && !particle->isActive()) particle->resetSystem();
    // Counted in moves: 250 of them fill the bar, the next one finishes the task.
    if (progressFill_->getScaleX() < 1.0f) {
        prompt().progress();
        if (row.fades) {
            eng::Node* dirt = rubTarget(r);
            // One level of opacity per move: dirt that starts at 255 is at 5 after 250 moves, and
            // finishRub clears that remainder.
            dirt->setOpacity(uint8_t(int(dirt->getOpacity()) - 1));
        }
        // The fill's scale is the progress itself, from 0 to 1, with no separate counter. That is
        // why a released tool goes on from where it stopped.
        progressFill_->setScaleX(float(double(progressFill_->getScaleX()) + kProgressStep));
        progressBar_->setVisible(true);
        return;
    }
    finishRub(r);
}

// Ends the task at once for sound, bar, particles and flags, then sends the tool home in a
// sequence whose tail depends on the tool. Each tail opens the next task: floor, table dust,
// spider, glue, then the tap on the toy.
void GamePlaySceneCleaning::finishRub(Rub r) {
    const RubRow& row = kRubs[size_t(r)];
    eng::Node* tool = rubTool(r);
    if (r == Rub::Glue) tool->setRotation(kGlueRest);
    prompt().close();
    music().stopAllEffect();
    // All four tools share this bar. Left full, it would make the next tool finish on its first
    // contact.
    progressFill_->setScaleX(0);
    progressBar_->setVisible(false);
    rubSoundOn_ = false;
    if (row.fades) rubTarget(r)->setOpacity(0);
    if (eng::ParticleSystem* particle = rubParticle(r)) particle->stopSystem();
    music().playInTurn(sounds::kTaskDone, *this);
    burst();
    // With both flags down before the glide, a finger still on the screen can neither drag the
    // tool on through rub nor send it home a second time through releaseRubTool.
    rubEnabled_[size_t(r)] = false;
    rubHeld_[size_t(r)] = false;

    std::vector<eng::FiniteActionPtr> steps{eng::MoveTo::create(kGlideSeconds, row.home),
                                            delay(kGlideSeconds)};
    // For the three tools that come from a button; the glue has none and stays in view. The row is
    // copied into the closure, which runs after this method has returned.
    auto putAway = [this, r, row] {
        if (eng::Node* icon = toolButtonIcon(row.button)) icon->setVisible(true);
        rubTool(r)->setVisible(false);
    };
    switch (r) {
        case Rub::Floor:
            steps.push_back(call(putAway));
            steps.push_back(delay(0.2));
            steps.push_back(call([this] { cheer(); }));
            steps.push_back(delay(1.0));
            // Comes 1.6 s after the floor is done: 0.2 s glide, 0.2 s wait, 0.2 s before the cheer
            // and 1.0 s after it.
            steps.push_back(call([this] {
                buttonsTimeline_->play("btnAni3", true);
                rubEnabled_[size_t(Rub::TableDust)] = true;
                promptRub(Rub::TableDust);
            }));
            break;
        case Rub::TableDust:
            steps.push_back(call(putAway));
            steps.push_back(call([this] { cheer(); }));
            steps.push_back(delay(1.0));
            steps.push_back(call([this] {
                buttonsTimeline_->play("btnAni4", true);
                rubEnabled_[size_t(Rub::Spider)] = true;
                promptRub(Rub::Spider);
            }));
            break;
        case Rub::Spider:
            // The panel leaves at once and the broken toy comes in with its glue.
            steps.push_back(call(putAway));
            steps.push_back(call([this] { cheer(); }));
            steps.push_back(delay(1.0));
            steps.push_back(call([this] {
                buttonsTimeline_->gotoFrameAndPause(0);
                sceneTimeline_->play("toyScreencome", false);
            }));
            steps.push_back(delay(1.0));
            // Waits a second after the toy's screen starts to come in, so the glue is not offered
            // earlier than that.
            steps.push_back(call([this] {
                sceneTimeline_->play("glueAni", true);
                rubEnabled_[size_t(Rub::Glue)] = true;
                promptRub(Rub::Glue);
            }));
            steps.push_back(delay(1.0));
            break;
        case Rub::Glue:
            steps.push_back(call([this] { cheer(); }));
            steps.push_back(delay(1.0));
            // The toy is tapped, not dragged, so there is no tool to point at: the hand is placed
            // at kToyPointer first and the prompt gets an empty lookup.
            steps.push_back(call([this] {
                showPointer(kToyPointer);
                toyTapEnabled_ = true;
                prompt().open(kTaps[size_t(Tap::Toy)].prompt, {handPointer_, {}});
            }));
            break;
    }
    tool->runAction(eng::Sequence::create(std::move(steps)));
}

void GamePlaySceneCleaning::promptRub(Rub r) {
    // The tool on its button, or the glue where it stands.
    prompt().open(kRubs[size_t(r)].prompt, {handPointer_, [this, r] {
                                                const int button = kRubs[size_t(r)].button;
                                                return button > 0 ? toolButton(button) : rubTool(r);
                                            }});
}

// For a finger lifted before the bar is full. rubEnabled_ stays set so the tool can be taken
// again; after finishRub nothing is held and this returns at once.
void GamePlaySceneCleaning::releaseRubTool(Rub r) {
    if (!rubHeld(r)) return;
    const RubRow& row = kRubs[size_t(r)];
    // Closed until the tool is back home; the progress and the faded dirt stay for next time.
    touch_gate::close();
    rubHeld_[size_t(r)] = false;
    music().stopAllEffect();
    rubSoundOn_ = false;
    handPointer_->setVisible(false);
    if (eng::ParticleSystem* particle = rubParticle(r)) particle->stopSystem();
    eng::Node* tool = rubTool(r);
    if (r == Rub::Glue) tool->setRotation(kGlueRest);
    std::vector<eng::FiniteActionPtr> steps{eng::MoveTo::create(kGlideSeconds, row.home),
                                            delay(kGlideSeconds)};
    // A tool from the panel changes back into its icon; the glue simply stays at its home
    // position.
    if (row.button > 0) {
        steps.push_back(call([this, r, row] {
            if (eng::Node* icon = toolButtonIcon(row.button)) icon->setVisible(true);
            rubTool(r)->setVisible(false);
        }));
    }
    steps.push_back(call([this, r] { playRubHighlight(r); }));
    tool->runAction(eng::Sequence::create(std::move(steps)));
}

// Last step of releaseRubTool, which has closed the touch gate; the gate opens here, together with
// the highlight. The highlight has to run on the timeline that takeRubTool paused, hence the same
// split on the button number.
void GamePlaySceneCleaning::playRubHighlight(Rub r) {
    const RubRow& row = kRubs[size_t(r)];
    if (row.button > 0)
        buttonsTimeline_->play(row.highlight, true);
    else
        sceneTimeline_->play(row.highlight, true);
    openTouchGate();
}

}  // namespace game
