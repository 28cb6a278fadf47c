/*
 * Writes a played session down as script text, in one of two ways. For the window, touch and key
 * queue inputs, and frame hands the oldest to the session, writes it and steps the game. A player
 * that feeds the session itself has the session report through played and framePassed instead. Use
 * one way per session: driving frame on a session that also reports to this recorder would write
 * each input twice.
 */
#include "host/input_recorder.hpp"

#include <cstdio>
#include <fstream>

#include "host/host_session.hpp"

namespace host {

InputRecorder::InputRecorder(const std::string& by, std::optional<uint32_t> seed)
    : script_("# recorded " + by + "; replays with --headless --script\n") {
    // Comes before any input, so the replay is reseeded before it plays one.
    if (seed) script_ += "seed " + std::to_string(*seed) + "\n";
}

void InputRecorder::touch(eng::TouchPhase phase, eng::Vec2 world) {
    // A finger moving faster than the frames: only where it is now matters.
    if (phase == eng::TouchPhase::Moved && !waiting_.empty() && !waiting_.back().isKey &&
        waiting_.back().phase == eng::TouchPhase::Moved) {
        // Merges only with a move at the back of the queue, so a press, release or key in between
        // keeps its place.
        waiting_.back().at = world;
        return;
    }
    Input input;
    // The session is later given this same queued input, so game and script agree on "up".
    input.phase = phase == eng::TouchPhase::Cancelled ? eng::TouchPhase::Ended : phase;
    input.at = world;
    waiting_.push_back(input);
}

void InputRecorder::key(eng::KeyCode code) {
    Input input;
    input.isKey = true;
    input.code = code;
    waiting_.push_back(input);
}

void InputRecorder::frame(HostSession& session) {
    if (waiting_.empty()) {
        // A frame that carries an input is not counted, because the replay runs that one by
        // itself. Three empty frames between inputs become "wait 0.1".
        ++idleFrames_;
    } else {
        const Input input = waiting_.front();
        waiting_.pop_front();
        if (input.isKey) {
            session.key(input.code);
        } else {
            session.touch(input.phase, input.at);
        }
        write(input);
    }
    session.frame(HostSession::kFrame);
}

void InputRecorder::played(eng::TouchPhase phase, eng::Vec2 world) {
    // Never set back to true: one doubled input spoils the whole recording.
    if (inputThisFrame_) faithful_ = false;
    inputThisFrame_ = true;
    Input input;
    input.phase = phase;
    input.at = world;
    write(input);
}

void InputRecorder::played(eng::KeyCode code) {
    if (inputThisFrame_) faithful_ = false;
    inputThisFrame_ = true;
    Input input;
    input.isKey = true;
    input.code = code;
    write(input);
}

void InputRecorder::framePassed() {
    if (!inputThisFrame_) ++idleFrames_;
    inputThisFrame_ = false;
}

namespace {
// Whole frames, written so that the replay rounds back to the same count; a script's wait is at
// most an hour, so a longer pause takes several.
std::string waitLine(int frames) {
    // 108000 frames, the 3600 seconds the script parser allows. 108030 frames give "wait 3600" and
    // "wait 1".
    constexpr int kHour = 3600 * 30;
    std::string lines;
    for (; frames > 0; frames -= kHour) {
        char line[48];
        std::snprintf(line, sizeof line, "wait %.9g\n",
                      (frames < kHour ? frames : kHour) * HostSession::kFrame);
        lines += line;
    }
    return lines;
}
}  // namespace

void InputRecorder::write(const Input& input) {
    // The pause came before this input, so it must be written first.
    if (idleFrames_ > 0) {
        script_ += waitLine(idleFrames_);
        idleFrames_ = 0;
    }
    char line[96];
    if (input.isKey) {
        script_ += input.code == eng::KeyCode::Backspace ? "key backspace\n" : "key back\n";
        return;
    }
    const char* verb = input.phase == eng::TouchPhase::Began   ? "down"
                       : input.phase == eng::TouchPhase::Moved ? "move"
                       : input.phase == eng::TouchPhase::Ended ? "up"
                                                               : "cancel";
    std::snprintf(line, sizeof line, "%s %.9g %.9g\n", verb, double(input.at.x),
                  double(input.at.y));
    script_ += line;
}

// Adds the trailing wait to a copy, so recording can go on afterwards.
std::string InputRecorder::script() const {
    return idleFrames_ > 0 ? script_ + waitLine(idleFrames_) : script_;
}

bool InputRecorder::save(const std::string& file) const {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << script();
    // Closing first flushes the file, so a failed last write shows in the result.
    out.close();
    return bool(out);
}

}  // namespace host
