#pragma once

#include <functional>

#include "frame/sound_paths.hpp"

namespace eng {
class Node;
}

namespace game {

class PlayLevel;

// The pointing hand a prompt's reminder shows: the level's hand, and the node it is put over
// (asked at each reminder, as the thing to take changes within a task), or null to show the
// hand where it stands.
struct PromptHand {
    eng::Node* hand = nullptr;
    std::function<eng::Node*()> over;
};

// What every level says about the task open now, the same way: the task's prompt (its row's
// prompt column) a beat after the task opens, and again with the pointing hand once the child has
// made no progress for 6 s, then every 10 s after; progress starts the wait again and takes the
// reminder's hand away. Nothing is said while the level is covered.
class TaskPrompt {
public:
    static constexpr double kOpeningBeat = 1.0;
    static constexpr double kFirstWait = 6.0;
    static constexpr double kNextWait = 10.0;

    explicit TaskPrompt(PlayLevel& level) : level_(level) {}
    TaskPrompt(const TaskPrompt&) = delete;
    TaskPrompt& operator=(const TaskPrompt&) = delete;

    // A task opens, the last one (if any) closing.
    void open(sounds::SpokenLine prompt, PromptHand hand = {});
    // The child got on with the open task.
    void progress();
    // No task is open (between tasks, the level done): nothing more is said.
    void close();
    bool isOpen() const { return open_; }

private:
    void remindIn(double seconds);
    void remind();
    void hideHand();
    // Whether the task of that opening is still the open one, for a prompt waiting its turn.
    std::function<bool()> stillOpen(unsigned opening) const;

    PlayLevel& level_;
    bool open_ = false;
    // Which opening a wait belongs to: one of a task closed meanwhile does nothing.
    unsigned opening_ = 0;
    sounds::SpokenLine prompt_{nullptr};
    PromptHand hand_;
    bool handShown_ = false;
};

}  // namespace game
