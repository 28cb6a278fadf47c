/*
 * Plays the game by itself, sending finger and key events through the session, spread over the
 * frames. A queue of small steps, plan_, drives it: when it runs empty, decide picks what to do
 * from the overlay or scene in view, and the handlers plan presses, moves, waits and thoughts. A
 * thought runs between events and may insert further steps ahead of the rest, which is how a drag
 * reacts to what its last move did. A new scene throws the plan away, and after finish a step does
 * nothing. Call step before each frame, as playHeadless does.
 */
#include "host/autoplay.hpp"

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "engine/base/game_clock.hpp"
#include "engine/director/director.hpp"
#include "engine/input/touch.hpp"
#include "engine/scene/node.hpp"
#include "engine/scene/node_lookup.hpp"
#include "engine/scene/scene.hpp"
#include "frame/node_names.hpp"
#include "host/host_session.hpp"

namespace host {

namespace {

constexpr int kLastLevel = 4;
// Beyond this many touches that led nowhere on one scene the player says what it was waiting
// for instead of touching on until the time limit.
constexpr int kMaxMisses = 240;

// The care level's tasks as the child sees them: which button gives which tool, and where on
// the friends it is used.
struct CareTask {
    const char* tool;
    int button;
    const char* target;
};
namespace nodes = game::nodes;
namespace care = game::nodes::level1;
// The row number plus one is the task number, which is not always the button: task 9, the last
// row, uses button 8 again, as task 8 does. The rows stand in the order careTask works through
// them.
constexpr CareTask kCareTasks[] = {
    {care::kShampoo, 1, care::kHead},     {care::kShower, 2, care::kHead},
    {care::kTowel, 3, care::kHead},       {care::kBrush, 4, care::kTeeth},
    {care::kComb, 5, care::kSecondHead},  {care::kScissor, 6, care::kSecondHead},
    {care::kDryer, 7, care::kSecondHead}, {care::kSpray, 8, care::kSecondHead},
    {care::kBrushEar, 8, care::kEar},
};
// Must equal the number of rows in kCareTasks: careTask tests task_ against it before reading row
// task_ - 1, so a larger count would read past the table and a smaller one would skip its last
// tasks.
constexpr int kCareTaskCount = 9;
constexpr int kFoodCount = 6;

// A small scrub around a point, so every move is a real move.
eng::Vec2 scrub(eng::Vec2 centre, int i) {
    static const eng::Vec2 offsets[] = {{5, 0}, {0, 4}, {-5, 0}, {0, -4}};
    const eng::Vec2 o = offsets[i % 4];
    return {centre.x + o.x, centre.y + o.y};
}

bool near(eng::Vec2 a, eng::Vec2 b, float tolerance = 0.75f) {
    return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance;
}

eng::Vec2 plus(eng::Vec2 a, eng::Vec2 b) {
    return {a.x + b.x, a.y + b.y};
}
eng::Vec2 minus(eng::Vec2 a, eng::Vec2 b) {
    return {a.x - b.x, a.y - b.y};
}

}  // namespace

// Takes "1,3,4" as 1, 3 and 4 in that order, repeats allowed. On false, out may hold the numbers
// before the bad item: "2,9" leaves 2.
bool parseLevelList(const std::string& text, std::vector<int>& out) {
    out.clear();
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        char* end = nullptr;
        const long n = std::strtol(item.c_str(), &end, 10);
        if (item.empty() || *end != '\0' || n < 1 || n > kLastLevel) return false;
        out.push_back(int(n));
    }
    // getline gives no empty item after a last comma, so "1,2," has to be caught here. Testing out
    // first keeps back() off an empty text.
    return !out.empty() && text.back() != ',';
}

AutoPlayer::AutoPlayer(HostSession& session, std::vector<int> levels, Pace pace)
    : session_(session), levels_(std::move(levels)), pace_(pace) {
    if (levels_.empty()) {
        everyLevel_ = true;
        for (int n = 1; n <= kLastLevel; ++n) levels_.push_back(n);
    }
}

// ---- the finger -------------------------------------------------------------------------

void AutoPlayer::press(eng::Vec2 p) {
    (inserting_ ? *inserting_ : plan_).push_back({Step::Kind::Press, p, 0, {}});
}
void AutoPlayer::moveTo(eng::Vec2 p) {
    (inserting_ ? *inserting_ : plan_).push_back({Step::Kind::Move, p, 0, {}});
}
void AutoPlayer::release() {
    (inserting_ ? *inserting_ : plan_).push_back({Step::Kind::Release, {}, 0, {}});
}
void AutoPlayer::wait(int frames) {
    (inserting_ ? *inserting_ : plan_).push_back({Step::Kind::Wait, {}, frames, {}});
}
void AutoPlayer::waitSeconds(double s) {
    wait(int(std::lround(s / HostSession::kFrame)));
}
void AutoPlayer::think(std::function<void()> fn) {
    (inserting_ ? *inserting_ : plan_).push_back({Step::Kind::Think, {}, 0, std::move(fn)});
}
void AutoPlayer::backKey() {
    (inserting_ ? *inserting_ : plan_).push_back({Step::Kind::Back, {}, 0, {}});
}
void AutoPlayer::tap(eng::Vec2 p) {
    press(p);
    wait(pace_.tapHold);
    release();
}

void AutoPlayer::step() {
    if (done_) return;
    // Tested before the fade, so that a transition that never ends still stops the run.
    if (eng::GameClock::now() >= kTimeLimit) {
        std::ostringstream why;
        why << "gave up after " << kTimeLimit << " s of game time on the scene \""
            << sceneLayerName(scene()) << "\"";
        finish(why.str());
        return;
    }
    // A fade delivers no touches: let it pass, and start afresh on whatever comes in.
    if (eng::Director::instance().isInTransition()) return;
    if (scene() != lastScene_) onNewScene();
    if (waitFrames_ > 0) {
        --waitFrames_;
        return;
    }
    runNext();
}

void AutoPlayer::playHeadless(double untilSeconds) {
    // The half frame absorbs rounding in the clock: when now is a hair short of untilSeconds, the
    // loop stops instead of running one frame too many. Each step comes before its frame, so that
    // frame already sees the touch it sent.
    while (!session_.ended() && eng::GameClock::now() + HostSession::kFrame / 2 < untilSeconds) {
        step();
        if (done()) break;
        session_.frame();
    }
}

void AutoPlayer::runNext() {
    // Thoughts take no time; the loop ends at the first finger event or wait.
    for (int guard = 0; guard < 64 && !done_; ++guard) {
        // A handler can plan a wait that rounds to 0 frames, as when a tiny rest is left of the
        // menu's 3 s. The plan is then soon empty again and decide runs anew; the limit of 64
        // rounds hands over to the next frame, when the clock has moved.
        if (plan_.empty()) decide();
        if (plan_.empty()) return;
        Step s = std::move(plan_.front());
        plan_.pop_front();
        switch (s.kind) {
            case Step::Kind::Press:
                session_.touch(eng::TouchPhase::Began, s.at);
                return;
            case Step::Kind::Move:
                if (session_.fingerDown()) session_.touch(eng::TouchPhase::Moved, s.at);
                return;
            case Step::Kind::Release:
                if (session_.fingerDown())
                    session_.touch(eng::TouchPhase::Ended, session_.fingerAt());
                return;
            case Step::Kind::Back:
                session_.key(eng::KeyCode::Back);
                return;
            case Step::Kind::Wait:
                if (s.frames > 0) {
                    // This frame is the first of the wait: of wait(3), one passes here and two in
                    // step, and the plan goes on with the fourth.
                    waitFrames_ = s.frames - 1;
                    return;
                }
                break;
            case Step::Kind::Think: {
                // While inserting_ is set, press, wait and the others add to this list instead of
                // to the end of plan_. It then goes in front of what is left: with a wait planned
                // after a thought that taps, the order is press, hold, release, wait.
                std::deque<Step> added;
                inserting_ = &added;
                s.think();
                inserting_ = nullptr;
                plan_.insert(plan_.begin(), added.begin(), added.end());
                break;
            }
        }
    }
}

void AutoPlayer::finish(const std::string& error) {
    // Sent straight to the session, as a planned release would no longer run. Steps added by the
    // thought that called this may still land in plan_, but done_ keeps them from running.
    if (session_.fingerDown()) session_.touch(eng::TouchPhase::Ended, session_.fingerAt());
    plan_.clear();
    done_ = true;
    error_ = error;
}

// ---- looking at the screen ----------------------------------------------------------------

eng::Scene* AutoPlayer::scene() const {
    return eng::Director::instance().getRunningScene();
}

eng::Node* AutoPlayer::find(const std::string& nameOrPath) const {
    return eng::findNodeByPath(scene(), nameOrPath);
}

bool AutoPlayer::shown(const std::string& nameOrPath) const {
    const eng::Node* n = find(nameOrPath);
    return n && n->isShown();
}

eng::Node* AutoPlayer::careRoom() const {
    // The dining room is hidden until it comes in, and a hidden node is not on screen to find:
    // it is reached beside the tool panel instead.
    eng::Node* panel = find(nodes::task_level::kToolPanel);
    return panel && panel->getParent() ? panel->getParent()->getChildByName(care::kDiningRoom)
                                       : nullptr;
}

double AutoPlayer::sinceArrival() const {
    return eng::GameClock::now() - arrivedAt_;
}

void AutoPlayer::onNewScene() {
    // What belongs to one scene starts over; playing_, played_ and pos_ stay, because the list of
    // levels runs across scenes. overlaySeenAt_ of -1 lets the next level-complete panel be
    // counted.
    lastScene_ = scene();
    arrivedAt_ = eng::GameClock::now();
    plan_.clear();
    waitFrames_ = 0;
    misses_ = 0;
    overlaySeenAt_ = -1;
    task_ = 1;
    food_ = 1;
    // A finger still down belonged to the scene that went.
    if (session_.fingerDown()) session_.touch(eng::TouchPhase::Cancelled, session_.fingerAt());
}

void AutoPlayer::decide() {
    if (misses_ > kMaxMisses) {
        finish("nothing on the scene \"" + sceneLayerName(scene()) + "\" answered for too long");
        return;
    }
    // What covers the scene comes first: the reward panel, the big banner, the ad's wait.
    if (eng::Node* overlay = find(nodes::level_up::kPanel); overlay && overlay->isShown()) {
        levelComplete(overlay);
        return;
    }
    if (eng::Node* banner = find(nodes::big_banner::kLayer)) {
        eng::Node* cross = banner->findDescendant(nodes::big_banner::kClose);
        if (banner->isShown() && cross && cross->isShown()) {
            waitSeconds(0.6);
            // The tap is worked out after the wait with the nodes looked up again, since the
            // banner may have gone meanwhile. Its press, hold and release go in ahead of the 2.2 s
            // wait planned below.
            think([this] {
                if (eng::Node* b = find(nodes::big_banner::kLayer))
                    if (eng::Node* c = b->findDescendant(nodes::big_banner::kClose);
                        c && c->isShown())
                        tap(eng::worldCentre(*c));
            });
            // The scene notices the closed banner at its next 2 s poll.
            waitSeconds(2.2);
            return;
        }
    }
    if (shown(nodes::ad_loading::kBackdrop)) {
        wait(pace_.settle);
        return;
    }
    const std::string name = sceneLayerName(scene());
    if (name == "MainMenu") {
        mainMenu();
    } else if (name == "GamePlayScenceSelection") {
        levelSelection();
    } else if (name == "GamePlaySceneLevel1") {
        careLevel();
    } else if (name == "GamePlaySceneCleaning") {
        cleaningLevel();
    } else if (name == "GamePlaySceneLevel3" || name == "GamePlaySceneLevel4") {
        dressUpLevel(name == "GamePlaySceneLevel3" ? 3 : 4);
    } else if (name == "Splash" || name == "Scene" || name.empty()) {
        wait(pace_.settle);
    } else {
        finish("there is no way to play the scene \"" + name + "\" yet");
    }
}

// ---- the front scenes ---------------------------------------------------------------------

void AutoPlayer::mainMenu() {
    // The buttons come in during the first 2.9 s.
    if (sinceArrival() < 3.0) {
        waitSeconds(3.0 - sinceArrival());
        return;
    }
    if (eng::Node* ok = find(nodes::main_menu::kCookieOk); ok && ok->isShown()) {
        tap(eng::worldCentre(*ok));
        waitSeconds(1.3);
        return;
    }
    eng::Node* play = find(nodes::main_menu::kPlay);
    if (!play) {
        finish("the main menu has no Play button");
        return;
    }
    tap(eng::worldCentre(*play));
    ++misses_;
    waitSeconds(3.0);
}

void AutoPlayer::levelSelection() {
    if (wanted() == 0) {
        finish();
        return;
    }
    if (sinceArrival() < 3.8) {
        waitSeconds(3.8 - sinceArrival());
        return;
    }
    eng::Node* button = find(std::string(nodes::selection::kButtons) + "/" +
                             nodes::selection::kLevelButtons.at(wanted()));
    if (!button) {
        finish("level selection has no button for level " + std::to_string(wanted()));
        return;
    }
    playing_ = wanted();
    tap(eng::worldCentre(*button));
    ++misses_;
    waitSeconds(2.5);
}

void AutoPlayer::levelComplete(eng::Node* overlay) {
    // decide comes here repeatedly while the panel is up; noting the time of the first look makes
    // the level count once. pos_ moves on only for the level that was wanted, so another one
    // played on the way is listed in played_ without using up a place in the list.
    if (overlaySeenAt_ < 0) {
        overlaySeenAt_ = eng::GameClock::now();
        played_.push_back(playing_);
        if (playing_ == wanted()) ++pos_;
    }
    // The panel's buttons answer once the reward has arrived.
    const double since = eng::GameClock::now() - overlaySeenAt_;
    if (since < 2.2) {
        waitSeconds(2.2 - since);
        return;
    }
    if (wanted() == 0) {
        finish();
        return;
    }
    eng::Node* next = overlay->getChildByName(nodes::level_up::kNext);
    eng::Node* home = overlay->getChildByName(nodes::level_up::kHome);
    // Next serves only when the wanted level directly follows: after 1 with 2 wanted it is tapped,
    // with 3 wanted the way is through home.
    if (wanted() == playing_ + 1 && next && next->isShown()) {
        playing_ = wanted();
        tap(eng::worldCentre(*next));
    } else if (home) {
        tap(eng::worldCentre(*home));
    } else {
        finish("the level-complete panel has neither next nor home");
        return;
    }
    ++misses_;
    waitSeconds(2.0);
}

// ---- the care level ------------------------------------------------------------------------

void AutoPlayer::careLevel() {
    // However it was reached, this is level 1.
    playing_ = 1;
    // The first task opens 1.3 s after the level has come in.
    if (sinceArrival() < 1.5) {
        waitSeconds(1.5 - sinceArrival());
        return;
    }
    careTask();
}

void AutoPlayer::grab(eng::Vec2 p, std::function<eng::Node*()> lookup,
                      std::function<void(eng::Vec2)> grabbed, std::function<void()> missed) {
    // Any jump the tool makes to reach the finger at the first move is left out: only the stretch
    // between the two points is measured, (6, 6). A tool that stayed where it was shows (0, 0) and
    // counts as missed.
    const eng::Vec2 first = plus(p, {3, 3});
    const eng::Vec2 second = plus(p, {9, 9});
    auto before = std::make_shared<eng::Vec2>();
    press(p);
    wait(pace_.tapHold);
    moveTo(first);
    think([=, this] {
        if (eng::Node* n = lookup()) *before = eng::worldCentre(*n);
        moveTo(second);
        think([=, this] {
            eng::Node* n = lookup();
            // Taken: it moved exactly as the finger did.
            if (n && n->isShown() &&
                near(minus(eng::worldCentre(*n), *before), minus(second, first))) {
                // The gap between finger and tool, which stays the same while the tool follows;
                // careRub and feedTowardsMouth use it to tell when the tool or food has let go.
                grabbed(minus(eng::worldCentre(*n), second));
            } else {
                release();
                missed();
            }
        });
    });
}

void AutoPlayer::careTask() {
    if (task_ > kCareTaskCount) {
        careFood();
        return;
    }
    const CareTask& t = kCareTasks[task_ - 1];
    eng::Node* panel = find(nodes::task_level::kToolPanel);
    eng::Node* root = panel ? panel->getParent() : nullptr;
    eng::Node* button = panel ? panel->getChildByName(care::kToolButtons.at(t.button)) : nullptr;
    if (!button || !root->getChildByName(t.tool) || !root->getChildByName(t.target)) {
        finish("the care level lacks the button, tool or target of task " + std::to_string(task_));
        return;
    }
    const int task = task_;
    // Looked up by name at each call, because the thoughts that use it run on later frames, when a
    // node kept from now might be gone.
    auto tool = [this, name = std::string(t.tool)]() -> eng::Node* {
        eng::Node* p = find(nodes::task_level::kToolPanel);
        return p && p->getParent() ? p->getParent()->getChildByName(name) : nullptr;
    };
    grab(
        eng::worldCentre(*button), tool,
        [this, task](eng::Vec2 offset) {
            eng::Node* p = find(nodes::task_level::kToolPanel);
            eng::Node* target =
                p ? p->getParent()->getChildByName(kCareTasks[task - 1].target) : nullptr;
            if (!target) return;
            const eng::Vec2 from = session_.fingerAt();
            const eng::Vec2 to = eng::worldCentre(*target);
            // Equal strides along a straight line, one move a frame: with 4 steps the finger is at
            // 1/4, 1/2, 3/4 and all of the way. The target's place is read once here; careRub
            // reads it again for each move.
            for (int i = 1; i <= pace_.dragSteps; ++i) {
                const float f = float(i) / float(pace_.dragSteps);
                moveTo({from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f});
            }
            think([this, task, offset] { careRub(task, offset, 0); });
        },
        [this] {
            // Not open yet (the intro, a task finishing, the promotion in front): again soon.
            ++misses_;
            wait(pace_.retry);
            think([this] { careTask(); });
        });
}

void AutoPlayer::careRub(int task, eng::Vec2 offset, int moves) {
    eng::Node* p = find(nodes::task_level::kToolPanel);
    eng::Node* root = p ? p->getParent() : nullptr;
    eng::Node* tool = root ? root->getChildByName(kCareTasks[task - 1].tool) : nullptr;
    eng::Node* target = root ? root->getChildByName(kCareTasks[task - 1].target) : nullptr;
    if (!tool || !target) return;
    const bool following = near(eng::worldCentre(*tool), plus(session_.fingerAt(), offset));
    if (!following) {
        // The bar filled (or the scissors cut): the tool has gone its own way.
        release();
        task_ = task + 1;
        misses_ = 0;
        wait(pace_.settle);
        think([this] { careTask(); });
        return;
    }
    // Still following after 901 scrubs, moves 0 to 900: let go and take up the same task again, as
    // task_ has not changed.
    if (moves > 900) {
        release();
        wait(pace_.retry);
        think([this] { careTask(); });
        return;
    }
    moveTo(scrub(eng::worldCentre(*target), moves));
    think([this, task, offset, moves] { careRub(task, offset, moves + 1); });
}

void AutoPlayer::careFood() {
    if (food_ > kFoodCount) {
        // The level-complete panel is on its way.
        ++misses_;
        // With no thought planned after it, the plan runs empty and decide looks for the panel
        // again.
        wait(pace_.settle);
        return;
    }
    const int food = food_;
    auto lookup = [this, food]() -> eng::Node* {
        eng::Node* room = careRoom();
        return room ? room->getChildByName(care::kFoods.at(food)) : nullptr;
    };
    eng::Node* item = lookup();
    eng::Node* room = careRoom();
    // An item found proves the room was found too, so room is not null here. Foods count from 1
    // and mouths from 0: food 6 goes with mouth entry 5.
    if (!item || !room->getChildByName(care::kMouths.at(food - 1))) {
        finish("the care level lacks food " + std::to_string(food) + " or its mouth");
        return;
    }
    if (!room->isShown()) {
        // The dining room is still coming in.
        ++misses_;
        wait(pace_.retry);
        return;
    }
    grab(
        eng::worldCentre(*item), lookup,
        [this, food](eng::Vec2 offset) { feedTowardsMouth(food, offset, 0, 0); },
        [this] {
            ++misses_;
            wait(pace_.retry);
            think([this] { careFood(); });
        });
}

void AutoPlayer::feedTowardsMouth(int food, eng::Vec2 offset, int stepIndex, int extra) {
    eng::Node* room = careRoom();
    eng::Node* item = room ? room->getChildByName(care::kFoods.at(food)) : nullptr;
    eng::Node* mouth = room ? room->getChildByName(care::kMouths.at(food - 1)) : nullptr;
    if (!item || !mouth) return;
    if (!near(eng::worldCentre(*item), plus(session_.fingerAt(), offset))) {
        // Eaten: it went into the mouth instead of following.
        release();
        food_ = food + 1;
        misses_ = 0;
        wait(pace_.settle);
        think([this] { careFood(); });
        return;
    }
    const eng::Vec2 goal = eng::worldCentre(*mouth);
    if (stepIndex < pace_.dragSteps) {
        const eng::Vec2 at = session_.fingerAt();
        // A share of what is left, not of the whole: with 4 steps 1/4, 1/3, 1/2 and 1, which from
        // 0 to a resting mouth at 100 gives 25, 50, 75 and 100. The goal is read anew each time,
        // so the last step lands on a mouth that has moved.
        const float f = 1.0f / float(pace_.dragSteps - stepIndex);
        moveTo({at.x + (goal.x - at.x) * f, at.y + (goal.y - at.y) * f});
        think([=, this] { feedTowardsMouth(food, offset, stepIndex + 1, 0); });
    } else if (extra < 40) {
        // stepIndex stays at dragSteps, so extra alone counts now, up to 40 scrubs at the mouth.
        moveTo(scrub(goal, extra));
        think([=, this] { feedTowardsMouth(food, offset, stepIndex, extra + 1); });
    } else {
        // Not taken at the mouth: put it back and offer it again.
        release();
        ++misses_;
        wait(pace_.retry);
        think([this] { careFood(); });
    }
}

}  // namespace host
