#include "levels/task_prompt.hpp"

#include "engine/actions/composite_actions.hpp"
#include "engine/actions/instant_actions.hpp"
#include "engine/scene/node.hpp"
#include "engine/scene/node_lookup.hpp"
#include "levels/play_level.hpp"

namespace game {

namespace {
// The wait for the next reminder, on the level.
constexpr int kReminderTag = 0x9a0d;
}  // namespace

void TaskPrompt::open(sounds::SpokenLine prompt, PromptHand hand) {
    close();
    open_ = true;
    prompt_ = prompt;
    hand_ = std::move(hand);
    const unsigned opening = opening_;
    level_.whenUncovered([this, opening] {
        if (!open_ || opening != opening_) return;
        // A beat first: the chime and the cheer of the task just done, asked for meanwhile, take
        // their turns before the next task is asked for.
        level_
            .runAction(eng::Sequence::create(
                {eng::delay(kOpeningBeat), eng::call([this, opening] {
                     if (!open_ || opening != opening_) return;
                     remindIn(level_.music().speak(prompt_, level_, stillOpen(opening)) +
                              kFirstWait);
                 })}))
            ->setTag(kReminderTag);
    });
}

void TaskPrompt::progress() {
    if (!open_) return;
    hideHand();
    remindIn(kFirstWait);
}

void TaskPrompt::close() {
    if (open_) level_.stopActionByTag(kReminderTag);
    hideHand();
    open_ = false;
    ++opening_;
}

void TaskPrompt::remindIn(double seconds) {
    level_.stopActionByTag(kReminderTag);
    level_.runAction(eng::Sequence::create({eng::delay(seconds), eng::call([this] { remind(); })}))
        ->setTag(kReminderTag);
}

void TaskPrompt::remind() {
    if (!open_) return;
    if (!level_.uncovered()) {
        remindIn(kNextWait);
        return;
    }
    const double said = level_.music().speak(prompt_, level_, stillOpen(opening_));
    // A hand already shown (a tool in the hand points at its target) is left where it is.
    if (eng::Node* hand = hand_.hand; hand && !hand->isVisible()) {
        eng::Node* over = hand_.over ? hand_.over() : nullptr;
        if (over && hand->getParent())
            hand->setPosition(hand->getParent()->convertToNodeSpace(eng::worldCentre(*over)));
        hand->setVisible(true);
        handShown_ = true;
    }
    remindIn(said + kNextWait);
}

std::function<bool()> TaskPrompt::stillOpen(unsigned opening) const {
    return [this, opening] { return open_ && opening == opening_; };
}

void TaskPrompt::hideHand() {
    if (handShown_ && hand_.hand) hand_.hand->setVisible(false);
    handShown_ = false;
}

}  // namespace game
