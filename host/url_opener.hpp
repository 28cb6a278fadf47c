#pragma once

#include <string>

namespace host {

// Hands a link to the desktop's opener (xdg-open) as a single argument, never through a shell.
// Returns at once; the opener runs on its own.
void openWithSystem(const std::string& url);

}  // namespace host
