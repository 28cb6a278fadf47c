#pragma once

#include <string>
#include <vector>

namespace eng {

struct EngineError {
    double t = 0;  // game seconds when it happened
    std::string message;
};

// Every engine error of the run (missing or bad file, node, animation). Content problems never
// stop the game: they are logged, kept here for the state report, and the caller carries on
// with an empty stand-in.
class Diagnostics {
public:
    static void error(std::string message);
    static const std::vector<EngineError>& errors();
    static void clear();
};

}  // namespace eng
