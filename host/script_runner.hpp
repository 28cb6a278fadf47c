#pragma once

#include <string>
#include <vector>

#include "host/input_script.hpp"

namespace host {

class HostSession;

// Plays commands against a running session. Returns an empty string when every command ran,
// else what stopped the script ("line N: ..."); the session stays usable either way.
std::string runScript(HostSession& session, const std::vector<ScriptCommand>& commands);

}  // namespace host
