#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/game_session.hpp"

namespace phone {

using EnvLookup = std::function<std::optional<std::string>(const char*)>;
// The process environment: unset and empty are both nothing.
std::optional<std::string> processEnvironment(const char* name);

// The settings the phone's activity does not pass, from the same variables the desktop host
// reads (GAME_FEED_URL, GAME_PRIVACY_URL, GAME_PARENTAL_GATE, GAME_HOST_ACTIVITY_CLASS), else
// their defaults; the directories are the activity's.
game::LaunchSettings launchSettings(const std::string& dataDir, const std::string& contentRoot,
                                    const EnvLookup& env = processEnvironment);

// The binary name of the class whose native methods the library registers and whose static
// methods it calls: GAME_HOST_ACTIVITY_CLASS, else the app's activity.
std::string hostActivityClass(const EnvLookup& env = processEnvironment);

}  // namespace phone
