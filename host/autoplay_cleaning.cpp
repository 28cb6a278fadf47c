// The built-in player's way through the cleaning level: the twelve tasks in their order, each
// seen through what moves on screen. Things are carried onto their place until they stop
// following the finger (placed, or gliding home when a bar is full); the basket button and the
// toy are tapped until what they bring in has come on screen.
#include <cmath>
#include <functional>
#include <string>

#include "engine/base/game_clock.hpp"
#include "engine/scene/node.hpp"
#include "engine/scene/node_lookup.hpp"
#include "frame/node_names.hpp"
#include "frame/screen_layout.hpp"
#include "host/autoplay.hpp"
#include "host/host_session.hpp"

namespace host {

namespace {

struct CleanStage {
    enum class Kind { Items, Button, Rub, Tap, Drop } kind;
    const char* thing;   // the item prefix (+ k), the tool, or the node tapped; null for a button
    int count;           // items of a group
    const char* target;  // where it goes; for a tap, what comes in once it has worked
    // The tool button pressed, or a tool is taken from; 0 when it is taken itself.
    int button;
};
namespace room = game::nodes::level2;
constexpr CleanStage kCleanStages[] = {
    {CleanStage::Kind::Items, room::kShelfItems.prefix, room::kShelfItems.count(), room::kShelf, 0},
    {CleanStage::Kind::Items, room::kTableItems.prefix, room::kTableItems.count(), room::kTable, 0},
    {CleanStage::Kind::Button, nullptr, 0, room::kBasket, 1},
    {CleanStage::Kind::Items, room::kBasketItems.prefix, room::kBasketItems.count(), room::kBasket,
     0},
    {CleanStage::Kind::Rub, room::kWiper, 0, room::kFloorDust, 2},
    {CleanStage::Kind::Rub, room::kTowel, 0, room::kTableDust, 3},
    {CleanStage::Kind::Rub, room::kSpiderBrush, 0, room::kSpider, 4},
    {CleanStage::Kind::Rub, room::kGlue, 0, room::kToy, 0},
    {CleanStage::Kind::Tap, room::kToy, 0, room::kCotton, 0},
    {CleanStage::Kind::Drop, room::kCotton, 0, room::kPillow, 0},
    {CleanStage::Kind::Drop, room::kNeedle, 0, room::kPillow, 0},
    {CleanStage::Kind::Items, room::kVaseItems.prefix, room::kVaseItems.count(), room::kVase, 0},
};
constexpr int kCleanStageCount = int(sizeof(kCleanStages) / sizeof(kCleanStages[0]));
// The shelf's first item waits from the moment the level has come in.
constexpr double kCleanIntro = 1.0;
// A bar fills in 250 moves; well beyond that the tool is put back and taken again.
constexpr int kCleanMaxScrubs = 600;

bool nearPoint(eng::Vec2 a, eng::Vec2 b) {
    return std::fabs(a.x - b.x) <= 0.75f && std::fabs(a.y - b.y) <= 0.75f;
}
// Shown, and inside the screen rather than waiting beside it.
bool onScreen(const eng::Node* n) {
    if (!n || !n->isShown()) return false;
    const eng::Vec2 c = eng::worldCentre(*n);
    return c.x >= 0 && c.x <= game::kDesignSize.width && c.y >= 0 &&
           c.y <= game::kDesignSize.height;
}

}  // namespace

eng::Node* AutoPlayer::cleanNode(const std::string& name) const {
    // Hidden tools are not on screen to find: they are reached beside the tool panel.
    eng::Node* panel = find(game::nodes::task_level::kToolPanel);
    eng::Node* root = panel ? panel->getParent() : nullptr;
    return root ? root->getChildByName(name) : nullptr;
}

void AutoPlayer::cleaningLevel() {
    // However it was reached, this is level 2.
    playing_ = 2;
    if (scene() != cleanScene_) {
        cleanScene_ = scene();
        cleanStage_ = 0;
        cleanItem_ = 1;
    }
    if (sinceArrival() < kCleanIntro) {
        waitSeconds(kCleanIntro - sinceArrival());
        return;
    }
    cleaningTask();
}

void AutoPlayer::cleaningTask() {
    if (cleanStage_ >= kCleanStageCount) {
        // The level-complete panel is on its way.
        ++misses_;
        wait(pace_.settle);
        return;
    }
    const CleanStage& s = kCleanStages[cleanStage_];
    const std::string thing = s.kind == CleanStage::Kind::Items
                                  ? s.thing + std::to_string(cleanItem_)
                              : s.kind == CleanStage::Kind::Button ? room::kToolButtons.at(s.button)
                                                                   : s.thing;
    eng::Node* panel = cleanNode(game::nodes::task_level::kToolPanel);
    if (!panel) {
        finish("the cleaning level has no tool panel");
        return;
    }
    eng::Node* subject =
        s.kind == CleanStage::Kind::Button ? panel->getChildByName(thing) : cleanNode(thing);
    if (!subject || !cleanNode(s.target)) {
        finish("the cleaning level lacks \"" + thing + "\" or \"" + s.target + "\"");
        return;
    }
    auto later = [this] {
        // Not open yet (a chain still running, the promotion in front): again soon.
        ++misses_;
        wait(pace_.retry);
        think([this] { cleaningTask(); });
    };
    if (s.kind == CleanStage::Kind::Button || s.kind == CleanStage::Kind::Tap) {
        if (onScreen(cleanNode(s.target))) {
            ++cleanStage_;
            misses_ = 0;
            think([this] { cleaningTask(); });
            return;
        }
        if (onScreen(subject)) tap(eng::worldCentre(*subject));
        ++misses_;
        waitSeconds(1.2);
        return;
    }
    eng::Node* from =
        s.button > 0 ? panel->getChildByName(room::kToolButtons.at(s.button)) : cleanNode(thing);
    if (!onScreen(from)) {
        later();
        return;
    }
    auto lookup = [this, thing]() { return cleanNode(thing); };
    grab(
        eng::worldCentre(*from), lookup,
        [this, thing, rubbing = s.kind == CleanStage::Kind::Rub, target = std::string(s.target)](
            eng::Vec2 offset) { cleanCarry(thing, target, offset, rubbing, 0, 0); },
        later);
}

void AutoPlayer::cleanCarry(const std::string& thing, const std::string& target, eng::Vec2 offset,
                            bool rubbing, int stepIndex, int extra) {
    eng::Node* carried = cleanNode(thing);
    eng::Node* place = cleanNode(target);
    if (!carried || !place) return;
    if (!nearPoint(eng::worldCentre(*carried),
                   {session_.fingerAt().x + offset.x, session_.fingerAt().y + offset.y})) {
        // Placed, dropped or finished: it went its own way instead of following.
        release();
        const CleanStage& s = kCleanStages[cleanStage_];
        if (s.kind == CleanStage::Kind::Items && cleanItem_ < s.count) {
            ++cleanItem_;
        } else {
            ++cleanStage_;
            cleanItem_ = 1;
        }
        misses_ = 0;
        wait(pace_.settle);
        think([this] { cleaningTask(); });
        return;
    }
    const eng::Vec2 goal = eng::worldCentre(*place);
    const int limit = rubbing ? kCleanMaxScrubs : 40;
    if (stepIndex < pace_.dragSteps) {
        const eng::Vec2 at = session_.fingerAt();
        const float f = 1.0f / float(pace_.dragSteps - stepIndex);
        moveTo({at.x + (goal.x - at.x) * f, at.y + (goal.y - at.y) * f});
        think([=, this] { cleanCarry(thing, target, offset, rubbing, stepIndex + 1, 0); });
    } else if (extra < limit) {
        // A small scrub on the place, so every move is a real move.
        static const eng::Vec2 offsets[] = {{5, 0}, {0, 4}, {-5, 0}, {0, -4}};
        const eng::Vec2 o = offsets[extra % 4];
        moveTo({goal.x + o.x, goal.y + o.y});
        think([=, this] { cleanCarry(thing, target, offset, rubbing, stepIndex, extra + 1); });
    } else {
        // Not taken there: put it back and try again.
        release();
        ++misses_;
        wait(pace_.retry);
        think([this] { cleaningTask(); });
    }
}

}  // namespace host
