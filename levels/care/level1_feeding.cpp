// The dining room: six foods offered one at a time, each to its own mouth, and the end of the
// level.
#include "engine/actions/composite_actions.hpp"
#include "engine/actions/instant_actions.hpp"
#include "engine/actions/node_actions.hpp"
#include "engine/particles/particle_system.hpp"
#include "frame/sound_paths.hpp"
#include "frame/touch_gate.hpp"
#include "levels/care/game_play_scene_level1.hpp"

namespace game {

using namespace care;

void GamePlaySceneLevel1::openFeeding() {
    backgroundTimeline_->play("foodAni1", true);
    foodEnabled_[0] = true;
    offerFood(1);
    // A food let go anywhere but its mouth goes back where it stood now.
    for (int k = 0; k < kFoodCount; ++k)
        if (foods_[size_t(k)]) foodHomePositions_[size_t(k)] = foods_[size_t(k)]->getPosition();
}

bool GamePlaySceneLevel1::pickFood(eng::Vec2 point) {
    for (int k = 1; k <= kFoodCount; ++k) {
        eng::Node* node = food(k);
        if (!hits(node, point) || !foodEnabled(k)) continue;
        prompt().progress();
        music().playEffect(sounds::kPress);
        node->setVisible(true);
        // Pausing ends the offer: the food holds still in the hand.
        backgroundTimeline_->gotoFrameAndPause(foodPauseFrames_[size_t(k - 1)]);
        selectedFood_ = k - 1;
        foodPicked_[size_t(k - 1)] = true;
        handPointer_->setVisible(true);
        handPointer_->setPosition(foodPointerPositions_[size_t(k - 1)]);
        return true;
    }
    return false;
}

void GamePlaySceneLevel1::dragFood(eng::Vec2 point) {
    const int k = selectedFood_ + 1;
    if (!foodEnabled(k) || !foodPicked(k)) return;
    eng::Node* node = food(k);
    if (!node) return;
    node->setPosition(point);
    touchParticle_->stopSystem();
    // Each food has its own mouth; the other friend's does not take it.
    if (!overlaps(node, mouth(k))) return;
    prompt().close();
    handPointer_->setVisible(false);
    foodPicked_[size_t(k - 1)] = false;
    foodEnabled_[size_t(k - 1)] = false;
    runAction(eng::Sequence::create({
        eng::call([this, k] { eat(k); }),
        eng::delay(kMealSeconds),
        eng::call([this, k] { afterMeal(k); }),
    }));
}

void GamePlaySceneLevel1::eat(int k) {
    const CareFood& f = kFoods[size_t(k - 1)];
    backgroundTimeline_->play("foodMove" + std::to_string(k), false);
    music().playEffect(f.eatSound);
    actionTimeline(f.eater)->play("ani1", false);
}

void GamePlaySceneLevel1::afterMeal(int k) {
    if (k < kFoodCount) {
        cheer();
        burstParticle_->resetSystem();
        foodEnabled_[size_t(k)] = true;
        backgroundTimeline_->play("foodAni" + std::to_string(k + 1), true);
        offerFood(k + 1);
        return;
    }
    runAction(eng::Sequence::create({
        eng::call([this] { music().playInTurn(sounds::kTaskDone, *this); }),
        eng::call([this] { burstParticle_->resetSystem(); }),
        eng::call([this] { cheer(); }),
        eng::delay(1.0),
        eng::call([this] { levelComplete(); }),
    }));
}

void GamePlaySceneLevel1::offerFood(int k) {
    prompt().open(kFoods[size_t(k - 1)].prompt, {handPointer_, [this, k] { return food(k); }});
}

void GamePlaySceneLevel1::releaseFood() {
    const int k = selectedFood_ + 1;
    if (!foodPicked(k)) return;
    // Still offered: only back to where it stood, and touches wait until it is there.
    foodPicked_[size_t(k - 1)] = false;
    touch_gate::close();
    handPointer_->setVisible(false);
    if (eng::Node* node = food(k))
        node->runAction(eng::MoveTo::create(kGlideSeconds, foodHomePositions_[size_t(k - 1)]));
    runAction(eng::Sequence::create({
        eng::delay(kGlideSeconds),
        eng::call([this, k] {
            backgroundTimeline_->play("foodAni" + std::to_string(k), true);
            openTouchGate();
        }),
    }));
}

}  // namespace game
