// The four sorting groups (shelf, dresser, basket, vase): items dragged one after another onto
// one place, and the basket button that calls the basket in.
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
// Builds timeline names that count from 1: "itemAni" and 1 give "itemAni1".
std::string numbered(const char* prefix, int k) {
    return prefix + std::to_string(k);
}
}  // namespace

// Opens a group with only its first item available; afterPlace opens the others one by one. Home
// positions are read here, so the items have to be standing in place by the time this is called.
void GamePlaySceneCleaning::startGroup(Group g) {
    SortingGroup& group = groups_[size_t(g)];
    sceneTimeline_->play(numbered(kGroups[size_t(g)].highlight, 1), true);
    group.available[0] = true;
    // A released item goes back to where it stood when its group began.
    for (int k = 0; k < group.count; ++k)
        if (group.items[size_t(k)])
            group.homePositions[size_t(k)] = group.items[size_t(k)]->getPosition();
    // The hand goes to the item waiting to be taken.
    prompt().open(kGroups[size_t(g)].prompt, {handPointer_, [this, g]() -> eng::Node* {
                                                  // Looked up anew at each call, so the one prompt
                                                  // opened here follows the group from item to item.
                                                  const SortingGroup& waiting = groups_[size_t(g)];
                                                  for (int k = 0; k < waiting.count; ++k)
                                                      if (waiting.available[size_t(k)])
                                                          return waiting.items[size_t(k)];
                                                  // The case between placing an item and afterPlace
                                                  // opening the next, when none is available.
                                                  return nullptr;
                                              }});
}

// Returns true only if an item was taken, which makes touchTasks stop looking. Items out of turn
// are skipped even when hit, since one item per group is available at a time.
bool GamePlaySceneCleaning::takeItem(Group g, eng::Vec2 point) {
    const GroupRow& row = kGroups[size_t(g)];
    SortingGroup& group = groups_[size_t(g)];
    for (int k = 0; k < group.count; ++k) {
        eng::Node* item = group.items[size_t(k)];
        if (!hits(item, point) || !group.available[size_t(k)]) continue;
        prompt().progress();
        music().playEffect(sounds::kPress);
        if (row.showOnTake) item->setVisible(true);
        // Pausing ends the highlight: the item holds still in the hand.
        sceneTimeline_->gotoFrameAndPause(group.pauseFrames[size_t(k)]);
        // carryItem, releaseItem and afterPlace all find their item through this index; it keeps
        // its value after the item is placed or let go.
        group.selected = k;
        group.held[size_t(k)] = true;
        showPointer(row.pointer);
        return true;
    }
    return false;
}

// Called for all four groups on each move. A group with nothing in hand stops at the flags of its
// selected entry, which is 0 before anything has been taken.
void GamePlaySceneCleaning::carryItem(Group g, eng::Vec2 point) {
    const GroupRow& row = kGroups[size_t(g)];
    SortingGroup& group = groups_[size_t(g)];
    const int k = group.selected;
    if (!group.available[size_t(k)] || !group.held[size_t(k)]) return;
    eng::Node* item = group.items[size_t(k)];
    item->setPosition(point);
    touchParticle_->stopSystem();
    if (!overlaps(item, group.target)) return;
    // Placed at the first touch of its place, the finger still down; the animation shows it
    // settling there.
    prompt().progress();
    handPointer_->setVisible(false);
    // Both flags fall at once, so more moves cannot place the item twice and lifting the finger
    // does not send it home. The selected index stays, because afterPlace needs it a second later.
    group.held[size_t(k)] = false;
    group.available[size_t(k)] = false;
    runAction(eng::Sequence::create({
        call([this, k, row] {
            sceneTimeline_->play(numbered(row.place, k + 1), false);
            music().playEffect(row.placeSound);
        }),
        delay(1.0),
        call([this, g] { afterPlace(g); }),
    }));
}

// Opens the next item or ends the group. In a group of three, k = 0 makes entry 1 available and
// loops highlight 2; k = 2 gives 3 < 3, which is false, so endGroup runs.
void GamePlaySceneCleaning::afterPlace(Group g) {
    SortingGroup& group = groups_[size_t(g)];
    const int k = group.selected;
    if (k + 1 < group.count) {
        cheer();
        burst();
        group.available[size_t(k + 1)] = true;
        // Entry k + 1 is item k + 2 in the timeline's names, which count from 1.
        sceneTimeline_->play(numbered(kGroups[size_t(g)].highlight, k + 2), true);
        return;
    }
    endGroup(g);
}

// Closes the group's prompt and builds one sequence: the praise shared by all groups, then a tail
// that opens what follows. Shelf leads to the table, table to the basket button, basket to the
// floor wiper, and vase to the end of the level.
void GamePlaySceneCleaning::endGroup(Group g) {
    prompt().close();
    std::vector<eng::FiniteActionPtr> steps{
        call([this] { music().playInTurn(sounds::kTaskDone, *this); }),
        call([this] { burst(); }),
        call([this] { cheer(); }),
    };
    switch (g) {
        case Group::Shelf:
            steps.push_back(delay(1.0));
            steps.push_back(call([this] { startGroup(Group::Table); }));
            break;
        case Group::Table:
            // The tool panel comes in and its first button, the basket, starts to call.
            steps.push_back(delay(1.0));
            steps.push_back(call([this] { buttonsTimeline_->play("btnsCome", false); }));
            steps.push_back(delay(1.3));
            // The button answers from here on, 2.3 s after the group ended: 1.0 s for the praise
            // and 1.3 s for the panel to come in.
            steps.push_back(call([this] {
                buttonsTimeline_->play("btnAni1", true);
                basketButtonEnabled_ = true;
                prompt().open(kTaps[size_t(Tap::BasketButton)].prompt,
                              {handPointer_, [this] { return toolButton(1); }});
            }));
            break;
        case Group::Basket:
            steps.push_back(delay(1.0));
            steps.push_back(call([this] { sceneTimeline_->play("basketGo", false); }));
            steps.push_back(delay(1.0));
            steps.push_back(call([this] {
                buttonsTimeline_->play("btnAni2", true);
                // The floor is the first rubbing task; from here finishRub carries the chain on.
                rubEnabled_[size_t(Rub::Floor)] = true;
                promptRub(Rub::Floor);
            }));
            break;
        case Group::Vase:
            steps.push_back(delay(0.7));
            steps.push_back(call([this] { sceneTimeline_->play("vaseDone", false); }));
            steps.push_back(delay(1.0));
            steps.push_back(call([this] { levelComplete(); }));
            break;
    }
    runAction(eng::Sequence::create(std::move(steps)));
}

// Only an item let go before it touched its place is still held. It stays available, so it can be
// taken again after the glide.
void GamePlaySceneCleaning::releaseItem(Group g) {
    SortingGroup& group = groups_[size_t(g)];
    const int k = group.selected;
    if (!group.held[size_t(k)]) return;
    // Still waiting to be placed: back where it stood, and touches wait until it is there.
    group.held[size_t(k)] = false;
    touch_gate::close();
    handPointer_->setVisible(false);
    if (eng::Node* item = group.items[size_t(k)])
        item->runAction(eng::MoveTo::create(kGlideSeconds, group.homePositions[size_t(k)]));
    // Made now and captured by value, as the callback runs after this method has returned.
    const std::string highlight = numbered(kGroups[size_t(g)].highlight, k + 1);
    // The wait runs on the scene and not on the item, for the same 0.2 s as the glide, so the gate
    // opens again even if there is no item node.
    runAction(eng::Sequence::create({
        delay(kGlideSeconds),
        call([this, highlight] {
            sceneTimeline_->play(highlight, true);
            openTouchGate();
        }),
    }));
}

void GamePlaySceneCleaning::pressBasketButton(eng::Vec2 point) {
    if (!hits(toolButton(1), point) || !basketButtonEnabled_) return;
    prompt().close();
    music().playEffect(sounds::kPress);
    buttonsTimeline_->gotoFrameAndPause(kPanelRestFrame);
    handPointer_->setVisible(false);
    // One press is enough: cleared at once, so the button stays silent while the basket comes in.
    basketButtonEnabled_ = false;
    // The group starts a second after the basket sets out, and startGroup reads the home positions
    // at that moment; started earlier, it would record wherever the items stood then.
    runAction(eng::Sequence::create({
        call([this] { sceneTimeline_->play("basketCome", false); }),
        delay(1.0),
        call([this] { startGroup(Group::Basket); }),
        delay(1.0),
    }));
}

}  // namespace game
