/*
 * Plays the commands of a script on a session in order. Each becomes touches, keys, frames or
 * files, and a point that names a node is looked up when its command starts. A command that fails
 * leaves its reason in a shared error string, which stops the run and is returned with the
 * script's line number.
 */
#include "host/script_runner.hpp"

#include <cmath>
#include <iostream>

#include "host/host_session.hpp"
#include "host/state_report.hpp"

namespace host {

namespace {

using Kind = ScriptCommand::Kind;
using eng::TouchPhase;

class Runner {
public:
    explicit Runner(HostSession& session) : s_(session) {}

    std::string run(const std::vector<ScriptCommand>& commands) {
        for (const auto& c : commands) {
            // Once the session has ended the remaining commands are dropped, and the result is
            // still the empty string.
            if (s_.ended()) break;
            error_.clear();
            execute(c);
            if (!error_.empty()) return "line " + std::to_string(c.line) + ": " + error_;
        }
        return "";
    }

private:
    // On failure error_ is set and out is left as it was, so a caller must return before using the
    // point.
    bool resolve(const ScriptPoint& p, eng::Vec2& out) {
        if (p.node.empty()) {
            out = p.at;
            return true;
        }
        auto centre = s_.nodeCentre(p.node);
        if (!centre) {
            error_ = "no node \"" + p.node + "\" in the running scene";
            return false;
        }
        out = *centre;
        return true;
    }

    // Each phase gets a frame of its own, so the two halves of a tap never share one.
    void touchFrame(TouchPhase phase, eng::Vec2 at) {
        s_.touch(phase, at);
        s_.frame();
    }

    void execute(const ScriptCommand& c) {
        eng::Vec2 p, q;
        switch (c.kind) {
            case Kind::Wait: {
                // Rounds to the nearest whole frame: 2.6 frames' worth plays 3, and less than half
                // a frame plays none.
                const long frames = std::lround(c.seconds / HostSession::kFrame);
                for (long i = 0; i < frames && !s_.ended(); ++i) s_.frame();
                break;
            }
            case Kind::Down:
            case Kind::Move:
            case Kind::Up:
            case Kind::Cancel:
                if (!resolve(c.p, p)) return;
                touchFrame(c.kind == Kind::Down   ? TouchPhase::Began
                           : c.kind == Kind::Move ? TouchPhase::Moved
                           : c.kind == Kind::Up   ? TouchPhase::Ended
                                                  : TouchPhase::Cancelled,
                           p);
                break;
            case Kind::Tap:
                if (!resolve(c.p, p)) return;
                touchFrame(TouchPhase::Began, p);
                touchFrame(TouchPhase::Ended, p);
                break;
            case Kind::Drag:
                // Both ends are found before the finger goes down, so a missing node leaves no
                // touch begun.
                if (!resolve(c.p, p) || !resolve(c.q, q)) return;
                touchFrame(TouchPhase::Began, p);
                for (int i = 1; i <= c.count; ++i) {
                    // With a count of 4, from x 100 to x 300, the moves go to 150, 200, 250 and
                    // 300. A count of 0 skips the loop and so the division.
                    const float f = float(i) / float(c.count);
                    touchFrame(TouchPhase::Moved, {p.x + (q.x - p.x) * f, p.y + (q.y - p.y) * f});
                }
                touchFrame(TouchPhase::Ended, q);
                break;
            case Kind::Rub: {
                if (!resolve(c.p, p) || !resolve(c.q, q)) return;
                touchFrame(TouchPhase::Began, p);
                eng::Vec2 at = p;
                for (int i = 0; i < c.count; ++i) {
                    // A count of 3 visits q, p, q and lifts at q; an even count, 0 included, lifts
                    // at p.
                    at = i % 2 == 0 ? q : p;
                    touchFrame(TouchPhase::Moved, at);
                }
                touchFrame(TouchPhase::Ended, at);
                break;
            }
            case Kind::Key:
                s_.key(static_cast<eng::KeyCode>(c.keyCode));
                s_.frame();
                break;
            case Kind::Settle:
                s_.settle(c.seconds);
                break;
            case Kind::Seed:
                s_.reseed(c.seed);
                break;
            case Kind::Snap:
                if (!s_.snapNextFrame(c.file)) error_ = "could not write the frame to " + c.file;
                break;
            case Kind::Report:
                // No script error is passed, so a report written in mid-script holds null for it.
                if (!writeStateReport(s_, c.file))
                    error_ = "could not write the report to " + c.file;
                break;
        }
    }

    HostSession& s_;
    std::string error_;
};

}  // namespace

std::string runScript(HostSession& session, const std::vector<ScriptCommand>& commands) {
    return Runner(session).run(commands);
}

}  // namespace host
