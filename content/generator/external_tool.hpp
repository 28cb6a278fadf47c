#pragma once

#include <string>
#include <vector>

namespace gen {

// A program the generator hands work to (the speech synthesizer, the MP3 encoder). Optional:
// when it is missing the generator falls back to what it can make itself.
struct ExternalTool {
    std::string path;  // empty: not available
    explicit operator bool() const { return !path.empty(); }
};

// The program found on PATH by its name, or an empty tool.
ExternalTool findOnPath(const std::string& name);
// Runs the tool with these arguments, no shell in between, its output and errors silenced;
// true when it ran and exited with status 0.
bool runTool(const ExternalTool& tool, const std::vector<std::string>& args);

}  // namespace gen
