#pragma once

#include "host/host_options.hpp"

namespace host {

// Each returns the process's exit status: the game's own when it asked to quit, 2 when the
// script or the set-up failed, else 0.
int runHeadless(const HostOptions& options);
int runWindowed(const HostOptions& options);

}  // namespace host
