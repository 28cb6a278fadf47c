// libFuzzer target for the desktop host's input-script parser: scripts are typed by hand, and a
// typo must give a clear error naming its line, never a crash or a command with wild values.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "host/input_script.hpp"

namespace {

bool wildPoint(const host::ScriptPoint& p) {
    return !std::isfinite(p.at.x) || !std::isfinite(p.at.y) || std::abs(p.at.x) > 100000 ||
           std::abs(p.at.y) > 100000;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    const host::ParsedScript script = host::parseScript(in);
    // A script that fails gives no commands at all, so none of it runs half-read.
    if (!script.error.empty() && !script.commands.empty()) std::abort();
    if (!script.error.empty() && script.error.rfind("line ", 0) != 0) std::abort();
    for (const auto& c : script.commands) {
        if (!(c.seconds >= 0 && c.seconds <= 3600)) std::abort();
        if (wildPoint(c.p) || wildPoint(c.q)) std::abort();
        if (c.count < 0 || c.count > 100000) std::abort();
        if (c.line < 1) std::abort();
    }
    return 0;
}
