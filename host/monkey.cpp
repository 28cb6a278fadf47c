#include "host/monkey.hpp"

#include <cstdio>

#include "engine/base/diagnostics.hpp"
#include "engine/base/game_clock.hpp"
#include "engine/director/director.hpp"
#include "engine/input/event_dispatcher.hpp"
#include "engine/scene/draw_list.hpp"
#include "engine/scene/node_lookup.hpp"
#include "engine/scene/scene.hpp"
#include "engine/store/user_default.hpp"
#include "host/autoplay.hpp"
#include "host/drawn_cover.hpp"
#include "host/headless_drawing.hpp"
#include "host/host_session.hpp"

namespace host {

namespace {
// Longer than any step of the game that keeps touches away on purpose.
constexpr double kStuckSeconds = 10;
// A second of game time: often enough to pin a damaged store to the inputs just before it, rare
// enough that reading the file back costs little of the run.
constexpr int kFramesPerStoreCheck = 30;

std::string nodeName(const eng::Node& node) {
    return node.getName().empty() ? node.className() : node.getName();
}

// An empty verb leaves a leading space, so a drag's second point can be joined on: "drag 1.0 2.0"
// and " 3.0 4.0".
std::string point(const char* verb, eng::Vec2 p) {
    char line[64];
    std::snprintf(line, sizeof line, "%s %.1f %.1f", verb, double(p.x), double(p.y));
    return line;
}
}  // namespace

Monkey::Monkey(const HostOptions& options, uint32_t seed) : options_(options), random_(seed) {
    options_.headless = true;
    // Every launch draws the game's own chances (the gate's questions) from the same seed.
    options_.seed = seed;
}

// Defined here because the unique_ptr members need the complete Renderer and HostSession types to
// delete them.
Monkey::~Monkey() = default;

bool Monkey::launch() {
    drawing_.reset();
    session_.reset();
    session_ = std::make_unique<HostSession>(options_);
    // Drawn as the headless host draws, so that a capture the game asks for completes.
    drawing_ = std::make_unique<HeadlessDrawing>(*session_);
    ++launches_;
    errorsSeen_ = 0;
    stuckSince_ = -1;
    if (!session_->start()) {
        finding_ = "the game did not start";
        return false;
    }
    // Every launch after the first reads the store the earlier ones wrote.
    if (!eng::UserDefault::instance().isOpen()) {
        finding_ = "the store could not be opened at launch " + std::to_string(launches_);
        return false;
    }
    checkStore();
    return finding_.empty();
}

bool Monkey::play(int events, double fromSeconds) {
    if (!session_ && !launch()) return false;
    if (fromSeconds > 0) {
        AutoPlayer player(*session_, {}, AutoPlayer::headlessPace());
        player.playHeadless(fromSeconds);
        // The player may stop in the middle of a press. Lifting the finger where it is keeps the
        // first random touch from starting on top of a held one.
        if (session_->fingerDown()) session_->touch(eng::TouchPhase::Ended, session_->fingerAt());
        frames(1);
    }
    for (int i = 0; i < events && finding_.empty(); ++i) {
        // A quit is not a finding: the game starts again and the remaining events go on. A failed
        // launch has set finding_, so the result is false.
        if (session_->ended() && !launch()) break;
        input();
        ++eventsPlayed_;
    }
    return finding_.empty();
}

eng::Vec2 Monkey::somewhere() {
    std::uniform_real_distribution<float> x(0, 960), y(0, 640);
    // Braces fix the order of evaluation, x before y; a plain function call's arguments would not,
    // and a seed could then give other points.
    return {x(random_), y(random_)};
}

eng::Vec2 Monkey::somethingShown() {
    std::vector<eng::Node*> order;
    if (auto* scene = eng::Director::instance().getRunningScene())
        eng::collectDrawOrder(*scene, order);
    std::vector<eng::Node*> named;
    for (eng::Node* n : order)
        if (!n->getName().empty() && n->isShown()) named.push_back(n);
    // Also guards the range below, where size() - 1 would wrap round to a huge number for an empty
    // list.
    if (named.empty()) return somewhere();
    std::uniform_int_distribution<size_t> pick(0, named.size() - 1);
    return eng::worldCentre(*named[pick(random_)]);
}

void Monkey::touch(eng::TouchPhase phase, eng::Vec2 p) {
    // What the child sees on top there is all that may hear it; a claim taken back by a cover
    // that came over it is told so, which is not hearing.
    const eng::Node* cover = drawnCoverAt(p);
    std::string strayed;
    auto& dispatcher = eng::EventDispatcher::instance();
    dispatcher.setTouchWitness([&](const eng::Node& heard, eng::TouchPhase as) {
        if (!cover || as == eng::TouchPhase::Cancelled || heard.isInBranchOf(cover)) return;
        if (strayed.empty()) strayed = nodeName(heard) + " beneath " + nodeName(*cover);
    });
    session_->touch(phase, p);
    dispatcher.setTouchWitness({});
    if (!strayed.empty() && finding_.empty())
        finding_ = "a touch reached what the cover drawn on top hides: " + strayed;
}

void Monkey::input() {
    const int kind = std::uniform_int_distribution<int>(0, 99)(random_);
    if (kind < 65) {
        // A tap anywhere, or on something shown.
        const eng::Vec2 p = kind < 35 ? somewhere() : somethingShown();
        inputs_.push_back(point("tap", p));
        touch(eng::TouchPhase::Began, p);
        frames(1);
        touch(eng::TouchPhase::Ended, p);
        frames(1);
    } else if (kind < 80) {
        // A drag from something shown to anywhere.
        const eng::Vec2 from = somethingShown(), to = somewhere();
        inputs_.push_back(point("drag", from) + point("", to));
        touch(eng::TouchPhase::Began, from);
        frames(1);
        for (int i = 1; i <= 10; ++i) {
            touch(eng::TouchPhase::Moved, from + (to - from) * (float(i) / 10));
            frames(1);
        }
        touch(eng::TouchPhase::Ended, to);
        frames(1);
    } else if (kind < 87) {
        // Rubbing something shown.
        const eng::Vec2 at = somethingShown();
        inputs_.push_back(point("rub", at));
        touch(eng::TouchPhase::Began, at);
        frames(1);
        for (int i = 0; i < 20; ++i) {
            touch(eng::TouchPhase::Moved, {at.x + (i % 2 ? 8.0f : -8.0f), at.y});
            frames(1);
        }
        touch(eng::TouchPhase::Ended, at);
        frames(1);
    } else if (kind < 90) {
        inputs_.push_back("key back");
        session_->key(eng::KeyCode::Back);
        frames(1);
    } else {
        const int pause = std::uniform_int_distribution<int>(15, 90)(random_);
        inputs_.push_back("wait " + std::to_string(pause) + " frames");
        frames(pause);
    }
}

void Monkey::frames(int n) {
    for (int i = 0; i < n && finding_.empty() && !session_->ended(); ++i) {
        session_->frame();
        if (frameHook_) frameHook_();
        check();
    }
}

void Monkey::checkStore() {
    framesSinceStoreCheck_ = 0;
    // A data directory gone from under the game shows as the store's engine error, not as a
    // file that cannot be read.
    eng::UserDefault::instance().checkFile();
    const std::string wrong = eng::UserDefault::instance().verifyFile();
    if (!wrong.empty()) finding_ = "store damaged: " + wrong;
}

void Monkey::check() {
    if (++framesSinceStoreCheck_ >= kFramesPerStoreCheck) {
        checkStore();
        if (!finding_.empty()) return;
    }
    const auto& errors = eng::Diagnostics::errors();
    if (errors.size() > errorsSeen_) {
        finding_ = "engine error: " + errors[errorsSeen_].message;
        return;
    }
    auto& director = eng::Director::instance();
    const eng::Scene* scene = director.getRunningScene();
    const bool gateOpen = game::GameSession::touchGateOpen();
    const bool refusing = !gateOpen || game::GameSession::promotionBlocking();
    // A screen cover (a dialog, a popup, a promotion screen, a loading overlay) or a fade
    // explains a refusing scene; nothing else does for long.
    auto& dispatcher = eng::EventDispatcher::instance();
    const bool explained = director.isInTransition() || dispatcher.coverAt({480, 320});
    const double now = eng::GameClock::now();
    if (!refusing || explained) {
        stuckSince_ = -1;
    } else if (stuckSince_ < 0) {
        stuckSince_ = now;
    } else if (now - stuckSince_ > kStuckSeconds) {
        finding_ = "locked up: touches refused for 10 s with nothing on screen to say why (" +
                   sceneLayerName(scene) + ", " +
                   (gateOpen ? "blocked by its promotion" : "touch gate closed") + ")";
    }
}

}  // namespace host
