/*
 * Plays random input against the game and stops at the first thing that goes wrong. play()
 * launches a session if there is none, may let the built-in player go first, then calls input()
 * once per event; input() steps the game through frames(), which runs check() after each step.
 * finding_ links them: once it is set, frames() steps no further and play() ends. The random
 * choices here draw from random_, so adding, dropping or reordering a draw changes what every seed
 * plays.
 */
#include "host/monkey.hpp"

#include <cstdio>

#include "app/stored_keys.hpp"
#include "engine/base/diagnostics.hpp"
#include "engine/base/game_clock.hpp"
#include "engine/director/director.hpp"
#include "engine/input/event_dispatcher.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/screen_capture.hpp"
#include "engine/scene/draw_list.hpp"
#include "engine/scene/node_lookup.hpp"
#include "engine/scene/scene.hpp"
#include "engine/store/user_default.hpp"
#include "host/autoplay.hpp"
#include "host/host_session.hpp"
#include "promotion/promoted_scene.hpp"

namespace host {

namespace {
// Longer than any step of the game that keeps touches away on purpose.
constexpr double kStuckSeconds = 10;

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
}

// Defined here because the unique_ptr members need the complete Renderer and HostSession types to
// delete them.
Monkey::~Monkey() = default;

bool Monkey::launch() {
    // The renderer goes before the session it draws. The old session is dropped explicitly because
    // assigning a new one would construct it while the old still existed.
    renderer_.reset();
    session_.reset();
    session_ = std::make_unique<HostSession>(options_);
    ++launches_;
    // The number of errors check() passes over: at 0, any error in the list is a finding, one
    // already there at the first check included.
    errorsSeen_ = 0;
    // -1 means touches are not being refused. A time noted in the last session must not count
    // against this one.
    stuckSince_ = -1;
    if (!session_->start()) {
        finding_ = "the game did not start";
        return false;
    }
    // A camera capture waits for the next drawn frame (and keeps touches closed until then), so
    // a run that never drew would take every camera button for a lock-up.
    renderer_ = eng::Renderer::createHeadless();
    // Looks the renderer up at each call. If none could be made, the run goes on without drawing.
    session_->setDrawer([this] {
        if (!renderer_ || eng::ScreenCapture::pendingCount() == 0) return;
        renderer_->drawFrame();
        session_->countDrawnFrame();
    });
    // Every launch after the first reads the store the earlier ones wrote.
    if (!eng::UserDefault::instance().isOpen()) {
        finding_ = "the store could not be opened at launch " + std::to_string(launches_);
        return false;
    }
    return true;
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

void Monkey::input() {
    HostSession& s = *session_;
    // Out of 100: 35 taps anywhere, 30 taps on something shown, 15 drags, 7 rubs, 3 back keys and
    // 10 pauses.
    const int kind = std::uniform_int_distribution<int>(0, 99)(random_);
    if (kind < 65) {
        // A tap anywhere, or on something shown.
        const eng::Vec2 p = kind < 35 ? somewhere() : somethingShown();
        // Noted before it is played, here and in the other branches, so the input that led to a
        // finding is the last one in the list.
        inputs_.push_back(point("tap", p));
        s.touch(eng::TouchPhase::Began, p);
        frames(1);
        s.touch(eng::TouchPhase::Ended, p);
        frames(1);
    } else if (kind < 80) {
        // A drag from something shown to anywhere.
        const eng::Vec2 from = somethingShown(), to = somewhere();
        inputs_.push_back(point("drag", from) + point("", to));
        s.touch(eng::TouchPhase::Began, from);
        frames(1);
        for (int i = 1; i <= 10; ++i) {
            // Ten equal steps: from x = 100 to x = 200 the moves fall on 110, 120 and so on up to
            // 200, where the finger then lifts.
            s.touch(eng::TouchPhase::Moved, from + (to - from) * (float(i) / 10));
            frames(1);
        }
        s.touch(eng::TouchPhase::Ended, to);
        frames(1);
    } else if (kind < 87) {
        // Rubbing something shown.
        const eng::Vec2 at = somethingShown();
        inputs_.push_back(point("rub", at));
        s.touch(eng::TouchPhase::Began, at);
        frames(1);
        for (int i = 0; i < 20; ++i) {
            // Starts 8 to the left, then swings 16 from side to side; x and the release point stay
            // centred on the node.
            s.touch(eng::TouchPhase::Moved, {at.x + (i % 2 ? 8.0f : -8.0f), at.y});
            frames(1);
        }
        s.touch(eng::TouchPhase::Ended, at);
        frames(1);
    } else if (kind < 90) {
        inputs_.push_back("key back");
        s.key(eng::KeyCode::Back);
        frames(1);
    } else {
        // Half a second to three seconds at 30 frames a second.
        const int pause = std::uniform_int_distribution<int>(15, 90)(random_);
        inputs_.push_back("wait " + std::to_string(pause) + " frames");
        frames(pause);
    }
}

void Monkey::frames(int n) {
    // Tested before each step, so a long pause ends on the frame that quits or brings a finding.
    for (int i = 0; i < n && finding_.empty() && !session_->ended(); ++i) {
        session_->frame();
        check();
    }
}

void Monkey::check() {
    const auto& errors = eng::Diagnostics::errors();
    if (errors.size() > errorsSeen_) {
        // The earliest error not passed over; later ones often follow from it.
        finding_ = "engine error: " + errors[errorsSeen_].message;
        return;
    }
    auto& director = eng::Director::instance();
    const eng::Scene* scene = director.getRunningScene();
    // A promoted scene is recognised by the first child of the running scene. With no scene, no
    // children or another type this is null, and only the touch gate counts.
    const auto* promoted =
        scene && !scene->getChildren().empty()
            ? dynamic_cast<const game::PromotedScene*>(scene->getChildren().front().get())
            : nullptr;
    const bool refusing =
        !game::read(game::keys::kTouchState) || (promoted && promoted->promoBlock());
    // A screen cover (a dialog, a popup, a promotion screen, a loading overlay) or a fade
    // explains a refusing scene; nothing else does for long.
    auto& dispatcher = eng::EventDispatcher::instance();
    // The point is the middle of the 960 by 640 design space, so a cover that does not reach the
    // middle explains nothing.
    const bool explained = director.isInTransition() || dispatcher.coverAt({480, 320});
    const double now = eng::GameClock::now();
    // The refusal has to be unbroken: one frame that accepts touches or shows a cover starts the
    // count again. Refused from 20 s on the game clock, it is reported at the first frame past 30
    // s.
    if (!refusing || explained) {
        stuckSince_ = -1;
    } else if (stuckSince_ < 0) {
        stuckSince_ = now;
    } else if (now - stuckSince_ > kStuckSeconds) {
        finding_ = "locked up: touches refused for 10 s with nothing on screen to say why";
    }
}

}  // namespace host
