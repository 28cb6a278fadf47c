#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/geometry.hpp"

namespace eng {
class Node;
class Scene;
}  // namespace eng

namespace host {

class HostSession;

// Plays the game from its first scene as a child would: it looks at what is on screen (node
// names, positions and visibility, the progress bar) and answers only with the finger and the
// back key. It never calls the game's code nor touches its stored flags, so what it proves is
// that the game can be played through its screens.
class AutoPlayer {
public:
    // How quickly it acts, in frames of 1/30 s. Rubbing a tool is always one move a frame: the
    // bar counts moves, and a person follows that easily.
    struct Pace {
        int tapHold = 2;    // a press held before the release
        int dragSteps = 8;  // moves from where a thing is taken to where it goes
        int settle = 6;     // a look around before the next decision
        int retry = 15;     // after a touch that did nothing, before trying again
    };
    static Pace headlessPace() { return {}; }
    // Slow enough to watch in the window.
    static Pace demoPace() { return {8, 24, 18, 24}; }

    // The game time after which a run that has not finished gives up.
    static constexpr double kTimeLimit = 600;

    // levels: the level numbers to play, in order; empty plays every level that exists.
    AutoPlayer(HostSession& session, std::vector<int> levels, Pace pace);

    // Once a frame, before the frame runs: at most one finger event.
    void step();
    // The headless run: a step and a frame at a time until the player is done, the game has
    // ended, or the game clock reaches the limit (whole frames: 3.5 s is exactly 105 of them).
    void playHeadless(double untilSeconds = kTimeLimit + 1);
    bool done() const { return done_; }
    // Why it stopped early; empty when it played what it was asked to (or is still playing).
    const std::string& error() const { return error_; }
    // Things worth telling the person who started it (a level skipped because it is missing).
    const std::vector<std::string>& notes() const { return notes_; }
    // The levels it saw through to their level-complete overlay, in order.
    const std::vector<int>& levelsPlayed() const { return played_; }

private:
    struct Step {
        enum class Kind { Press, Move, Release, Wait, Think, Back } kind;
        eng::Vec2 at;
        int frames = 0;
        std::function<void()> think;
    };

    // Steps queued while a thought runs go before whatever was queued after it.
    void press(eng::Vec2 p);
    void moveTo(eng::Vec2 p);
    void release();
    void wait(int frames);
    void waitSeconds(double s);
    void think(std::function<void()> fn);
    void tap(eng::Vec2 p);
    void backKey();
    void runNext();

    void decide();
    void onNewScene();
    void finish(const std::string& error = "");

    // Per-scene strategies.
    void mainMenu();
    void levelSelection();
    void levelComplete(eng::Node* overlay);
    void careLevel();

    // Care level: the task the player believes is open, and the food after the tasks.
    void careTask();
    void careRub(int task, eng::Vec2 offset, int moves);
    void careFood();
    void feedTowardsMouth(int food, eng::Vec2 offset, int stepIndex, int extra);
    // Takes what lies under p: presses, moves twice, and tells whether the node came along.
    void grab(eng::Vec2 p, std::function<eng::Node*()> lookup,
              std::function<void(eng::Vec2 offset)> grabbed, std::function<void()> missed);

    // Dress-up levels 3 and 4 (autoplay_dressup.cpp): the categories dressed so far, counted on
    // the level scene they were dressed in.
    void dressUpLevel(int level);
    void dressUpCategory();
    const void* dressScene_ = nullptr;
    int dressNext_ = 0;

    // Cleaning level 2 (autoplay_cleaning.cpp): the stage the player believes is open (0 to 11)
    // and the item of a sorting stage (1-based), counted on the level scene they were seen in.
    void cleaningLevel();
    void cleaningTask();
    void cleanCarry(const std::string& thing, const std::string& target, eng::Vec2 offset,
                    bool rubbing, int stepIndex, int extra);
    eng::Node* cleanNode(const std::string& name) const;
    const void* cleanScene_ = nullptr;
    int cleanStage_ = 0;
    int cleanItem_ = 1;

    eng::Scene* scene() const;
    eng::Node* find(const std::string& nameOrPath) const;
    bool shown(const std::string& nameOrPath) const;
    eng::Node* careRoom() const;
    double sinceArrival() const;
    int wanted() const { return pos_ < levels_.size() ? levels_[pos_] : 0; }

    HostSession& session_;
    std::vector<int> levels_;
    bool everyLevel_ = false;
    size_t pos_ = 0;
    Pace pace_;

    std::deque<Step> plan_;
    std::deque<Step>* inserting_ = nullptr;
    int waitFrames_ = 0;
    const void* lastScene_ = nullptr;
    double arrivedAt_ = 0;

    int playing_ = 0;  // the level chosen last
    int task_ = 1;     // care level: 1 to 9, then the foods
    int food_ = 1;
    int misses_ = 0;
    double overlaySeenAt_ = -1;
    std::vector<int> played_;

    bool done_ = false;
    std::string error_;
    std::vector<std::string> notes_;
};

// "1,2,3" as level numbers 1 to 4; false for anything else.
bool parseLevelList(const std::string& text, std::vector<int>& out);

}  // namespace host
