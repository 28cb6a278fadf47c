/*
 * Plays a headless run from start to end and turns its outcome into the exit status. A monkey run
 * takes over completely; otherwise one session is started, plays the script, and then goes on with
 * the built-in player or plain frames up to the time limit. The recording and the report come
 * last, so they cover the whole run, and a failure in one step still lets the later ones happen.
 */
#include <fstream>
#include <iostream>
#include <memory>

#include "engine/base/game_clock.hpp"
#include "engine/platform/platform.hpp"
#include "host/autoplay.hpp"
#include "host/headless_drawing.hpp"
#include "host/host_runs.hpp"
#include "host/host_session.hpp"
#include "host/input_recorder.hpp"
#include "host/input_script.hpp"
#include "host/monkey.hpp"
#include "host/script_runner.hpp"
#include "host/state_report.hpp"

namespace host {

namespace {
// Without a script or --seconds a headless run shows the start of the game and ends.
constexpr double kDefaultSeconds = 10;

// On false, out.error holds the reason, whether the file did not open or its text did not parse.
bool readScript(const std::string& file, ParsedScript& out) {
    if (file == "-") {
        out = parseScript(std::cin);
    } else {
        std::ifstream in(file);
        if (!in) {
            out.error = "cannot read the script \"" + file + "\"";
            return false;
        }
        out = parseScript(in);
    }
    return out.error.empty();
}
}  // namespace

int runMonkey(const HostOptions& options) {
    const uint32_t seed = options.seed.value_or(HostOptions::kDefaultSeed);
    Monkey monkey(options, seed);
    const bool clean = monkey.play(options.monkeyEvents, options.monkeyFrom);
    std::cerr << "game: monkey: seed " << seed << ", " << monkey.eventsPlayed() << " inputs, "
              << monkey.launches() << " launches: " << (clean ? "nothing found" : monkey.finding())
              << "\n";
    if (clean) return 0;
    // The inputs just before, to replay it by hand.
    const auto& inputs = monkey.inputs();
    // The size is unsigned, so taking 20 from a shorter list would wrap round: 50 inputs start at
    // index 30, 5 inputs at 0.
    for (size_t i = inputs.size() > 20 ? inputs.size() - 20 : 0; i < inputs.size(); ++i)
        std::cerr << "game: monkey:   " << inputs[i] << "\n";
    return 2;
}

int runHeadless(const HostOptions& options) {
    if (options.monkeyEvents > 0) return runMonkey(options);
    ParsedScript script;
    // Parsed before the session exists, so a bad script ends the run without launching the game.
    if (!options.script.empty() && !readScript(options.script, script)) {
        std::cerr << "game: " << script.error << "\n";
        return 2;
    }
    HostSession session(options);
    if (!session.start()) return 2;
    std::unique_ptr<AutoPlayer> player;
    if (options.autoplay)
        player = std::make_unique<AutoPlayer>(session, options.autoplayLevels,
                                              AutoPlayer::headlessPace());
    HeadlessDrawing drawing(session);
    InputRecorder recorder("by the built-in player", session.seed());
    if (!options.record.empty()) session.setRecorder(&recorder);

    std::string scriptError;
    if (!options.script.empty()) {
        scriptError = runScript(session, script.commands);
        if (!scriptError.empty()) std::cerr << "game: script stopped at " << scriptError << "\n";
    }
    // The player ends its run itself, or gives up at its own time limit.
    const double until = options.seconds          ? *options.seconds
                         : player                 ? AutoPlayer::kTimeLimit + 1
                         : options.script.empty() ? kDefaultSeconds
                                                  : 0;
    // Compared in whole frames so that "--seconds 3.5" runs exactly 105 of them.
    if (player) {
        player->playHeadless(until);
    } else {
        // The half frame absorbs rounding in the clock: at 104 frames 3.467 + 0.017 is below 3.5
        // and one more runs, at 105 it is not. Time the script used counts towards the limit, and
        // a limit of 0 adds no frames after it.
        while (!session.ended() && eng::GameClock::now() + HostSession::kFrame / 2 < until)
            session.frame();
    }
    int status = scriptError.empty() ? 0 : 2;
    if (player) {
        for (const auto& note : player->notes()) std::cerr << "game: autoplay: " << note << "\n";
        if (!player->error().empty()) {
            std::cerr << "game: autoplay: " << player->error() << "\n";
            status = 2;
        }
    }
    if (!options.record.empty()) {
        // The session was given the recorder's address, and the recorder, declared later, is
        // destroyed first.
        session.setRecorder(nullptr);
        if (!recorder.faithful()) {
            std::cerr << "game: the player's inputs do not replay as a script: two in one frame\n";
            status = 2;
        }
        if (!recorder.save(options.record)) {
            std::cerr << "game: cannot write the recording \"" << options.record << "\"\n";
            status = 2;
        }
    }
    if (!options.report.empty() && !writeStateReport(session, options.report, scriptError)) {
        std::cerr << "game: cannot write the report to " << options.report << "\n";
        status = 2;
    }
    // The game's own exit status counts only when nothing failed above, so a normal exit cannot
    // hide a failure.
    if (auto exit = eng::Platform::instance().exitStatus(); exit && status == 0) status = *exit;
    return status;
}

}  // namespace host
