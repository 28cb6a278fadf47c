// Taking a tool from its button and letting it go before its task is done.
#include "engine/actions/composite_actions.hpp"
#include "engine/actions/instant_actions.hpp"
#include "engine/actions/node_actions.hpp"
#include "engine/particles/particle_system.hpp"
#include "frame/sound_paths.hpp"
#include "frame/touch_gate.hpp"
#include "levels/care/game_play_scene_level1.hpp"

namespace game {

using namespace care;

void GamePlaySceneLevel1::pickTool(int task, eng::Vec2 point) {
    const CareTask& t = kTasks[size_t(task - 1)];
    // "btn8" serves two tasks; only the open one answers.
    if (!hits(toolButton(t.button), point) || !toolEnabled(task)) return;
    prompt().progress();
    music().playEffect(sounds::kPress);
    buttonsTimeline_->gotoFrameAndPause(t.panelPauseFrame);
    toolPicked_[size_t(task - 1)] = true;
    if (eng::Node* icon = toolButtonIcon(t.button)) icon->setVisible(false);
    // In the finger at once, drawn over the panel it came out of.
    if (eng::Node* node = tool(task)) {
        node->setVisible(true);
        node->setPosition(point);
        if (buttonsPanel_) node->setLocalZOrder(buttonsPanel_->getLocalZOrder() + 1);
    }
    handPointer_->setVisible(true);
    handPointer_->setPosition(t.pointer);
}

void GamePlaySceneLevel1::releaseTool(int task) {
    if (!toolPicked(task)) return;
    const CareTask& t = kTasks[size_t(task - 1)];
    // Closed until the tool is back on its button.
    touch_gate::close();
    toolPicked_[size_t(task - 1)] = false;
    music().stopAllEffect();
    taskSoundPlaying_ = false;
    handPointer_->setVisible(false);
    for (Fx f : t.releaseStops) stopFx(f);
    restCharacter(t.character);
    // The progress and the faded looks stay: picked again, the work goes on where it stopped.
    eng::Node* node = tool(task);
    if (!node) return;
    sendUnderPanel(task);
    node->runAction(eng::Sequence::create({
        eng::MoveTo::create(kGlideSeconds, t.rest),
        eng::delay(kGlideSeconds),
        eng::call([this, task] { putAway(task); }),
        eng::call([this, task] { reHint(task); }),
    }));
}

void GamePlaySceneLevel1::putAway(int task) {
    const CareTask& t = kTasks[size_t(task - 1)];
    if (eng::Node* icon = toolButtonIcon(t.button)) icon->setVisible(true);
    if (eng::Node* node = tool(task)) node->setVisible(false);
}

void GamePlaySceneLevel1::sendUnderPanel(int task) {
    // Home is at the panel's edge, where a tool at rest hides behind it.
    if (eng::Node* node = tool(task)) node->setLocalZOrder(toolRestZ_[size_t(task - 1)]);
}

void GamePlaySceneLevel1::reHint(int task) {
    buttonsTimeline_->play("btnAni" + std::to_string(task), true);
    openTouchGate();
}

void GamePlaySceneLevel1::restCharacter(int character) {
    actionTimeline(character)->gotoFrameAndPause(0);
    breathingTimeline(character)->play("breathing", true);
}

}  // namespace game
