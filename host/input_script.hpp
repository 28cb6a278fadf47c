#pragma once

#include <cstdint>
#include <istream>
#include <string>
#include <vector>

#include "engine/base/geometry.hpp"

namespace host {

// A point of a script: design coordinates, or the centre of a named node looked up when the
// command runs (the scene may have changed since the script was read).
struct ScriptPoint {
    eng::Vec2 at;
    std::string node;  // "@NAME" without the "@"; empty for a literal point
};

struct ScriptCommand {
    enum class Kind {
        Wait,
        Down,
        Move,
        Up,
        Cancel,
        Tap,
        Drag,
        Rub,
        Key,
        Snap,
        Report,
        Settle,
        Seed
    };
    Kind kind = Kind::Wait;
    int line = 0;
    double seconds = 0;
    ScriptPoint p, q;
    int count = 0;     // moves of drag and rub
    int keyCode = 0;   // 6 back, 7 backspace
    std::string file;  // snap and report
    uint32_t seed = 0;
};

struct ParsedScript {
    std::vector<ScriptCommand> commands;
    std::string error;  // "line N: ..." for the first line that could not be read
};

ParsedScript parseScript(std::istream& in);

}  // namespace host
