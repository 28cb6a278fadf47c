// Working a tool on a friend until the bar is full, and what each finished task opens.
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <vector>

#include "engine/actions/composite_actions.hpp"
#include "engine/actions/instant_actions.hpp"
#include "engine/actions/node_actions.hpp"
#include "engine/particles/particle_system.hpp"
#include "frame/sound_paths.hpp"
#include "levels/care/game_play_scene_level1.hpp"

namespace game {

using namespace care;

namespace {
constexpr int kScissors = 6;
constexpr int kLastTask = 9;
}  // namespace

void GamePlaySceneLevel1::workTool(int task, eng::Vec2 point) {
    if (!toolEnabled(task) || !toolPicked(task)) return;
    const CareTask& t = kTasks[size_t(task - 1)];
    eng::Node* node = tool(task);
    if (!node) return;
    node->setPosition(point);
    touchParticle_->stopSystem();
    // Off the target the sound, the animation and the particles go on; only progress waits.
    if (!overlaps(node, target(t.target))) return;
    if (task == kScissors) {
        startCutting();
        return;
    }
    handPointer_->setVisible(false);
    if (!taskSoundPlaying_) {
        taskSoundPlaying_ = true;
        music().playEffect(t.sound, true);
        actionTimeline(t.character)->play(t.workAnimation, true);
        breathingTimeline(t.character)->gotoFrameAndPause(0);
    }
    // The first particle system of a task leads: when it has gone quiet, all start again.
    if (t.workFx[0] != Fx::None) {
        eng::ParticleSystem* lead = fx(t.workFx[0]);
        if (lead && !lead->isActive())
            for (Fx f : t.workFx) restartFx(f);
    }

    // Counted in moves: 250 of them fill the bar, the next one completes the task.
    if (progressFill_->getScaleX() < 1.0f) {
        prompt().progress();
        for (const Fade& f : t.fades) {
            if (f.look == Look::None) continue;
            eng::Node* n = look(f.look);
            n->setOpacity(uint8_t(std::clamp(int(n->getOpacity()) + f.delta, 0, 255)));
        }
        progressFill_->setScaleX(float(double(progressFill_->getScaleX()) + kProgressStep));
        progressBar_->setVisible(true);
        return;
    }
    completeTask(task);
}

void GamePlaySceneLevel1::completeTask(int task) {
    const CareTask& t = kTasks[size_t(task - 1)];
    prompt().close();
    music().stopAllEffect();
    progressFill_->setScaleX(0);
    progressBar_->setVisible(false);
    taskSoundPlaying_ = false;
    for (const FinalLook& f : t.finalLooks)
        if (f.look != Look::None) look(f.look)->setOpacity(f.opacity);
    stopFx(t.completionStop);
    music().playInTurn(sounds::kTaskDone, *this);
    burstParticle_->resetSystem();
    toolPicked_[size_t(task - 1)] = false;
    toolEnabled_[size_t(task - 1)] = false;
    restCharacter(t.character);
    runFinish(task);
}

void GamePlaySceneLevel1::startCutting() {
    prompt().close();
    handPointer_->setVisible(false);
    toolPicked_[kScissors - 1] = false;
    toolEnabled_[kScissors - 1] = false;
    // The scissors stay where they touched the hair.
    runFinish(kScissors);
}

void GamePlaySceneLevel1::runFinish(int task) {
    const CareTask& t = kTasks[size_t(task - 1)];
    eng::Node* node = tool(task);
    auto call = [](std::function<void()> fn) { return eng::call(std::move(fn)); };
    auto delay = [](double s) { return eng::delay(s); };
    std::vector<eng::FiniteActionPtr> steps;
    if (t.finish == Finish::Cut) {
        steps = {
            call([this] {
                sceneTimeline_->play("scissorMove", false);
                music().playEffect(sounds::kScissor, true);
            }),
            call([this] {
                // Whole at once over the long hair, which then fades only where it reaches
                // past the short: nothing of it shows through her face.
                eng::Node* shortHair = look(Look::Hair5);
                shortHair->setOpacity(255);
                shortHair->setVisible(true);
            }),
            call([this] { look(Look::Hair4)->runAction(eng::FadeOut::create(kCutFadeSeconds)); }),
            delay(kCutSeconds),
            call([this] { music().stopAllEffect(); }),
        };
    } else {
        sendUnderPanel(task);
        steps = {eng::MoveTo::create(kGlideSeconds, t.rest), delay(0.2)};
    }
    steps.push_back(call([this, task] { putAway(task); }));
    steps.push_back(delay(0.2));
    steps.push_back(call([this] { cheer(); }));
    switch (t.finish) {
        case Finish::OpenNext:
        case Finish::Cut:
            steps.push_back(delay(1.0));
            steps.push_back(call([this, task] { openTask(task + 1); }));
            break;
        case Finish::SwapRooms:
            // The first friend walks out and the panel turns to its second set of buttons.
            steps.push_back(delay(1.0));
            steps.push_back(call([this] { sceneTimeline_->play("catMoveOut", false); }));
            steps.push_back(delay(0.5));
            steps.push_back(call([this] { buttonsTimeline_->play("btnsCom2", false); }));
            steps.push_back(delay(1.0));
            steps.push_back(call([this, task] { openTask(task + 1); }));
            break;
        case Finish::Feeding:
            // The panel goes back where it stood before it came in; the dining room comes in.
            steps.push_back(delay(0.5));
            steps.push_back(call([this] { buttonsTimeline_->gotoFrameAndPause(0); }));
            steps.push_back(delay(0.5));
            steps.push_back(call([this] { sceneTimeline_->play("bg2Come", false); }));
            steps.push_back(delay(1.5));
            steps.push_back(call([this] { openFeeding(); }));
            break;
    }
    node->runAction(eng::Sequence::create(std::move(steps)));
}

void GamePlaySceneLevel1::openTask(int task) {
    if (task > kLastTask) return;
    buttonsTimeline_->play("btnAni" + std::to_string(task), true);
    toolEnabled_[size_t(task - 1)] = true;
    const CareTask& t = kTasks[size_t(task - 1)];
    prompt().open(t.prompt, {handPointer_, [this, t] { return toolButton(t.button); }});
}

}  // namespace game
