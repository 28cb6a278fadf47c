#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "root/game_session.hpp"

namespace phone {

using EnvLookup = std::function<std::optional<std::string>(const char*)>;
// The process environment: unset and empty are both nothing.
std::optional<std::string> processEnvironment(const char* name);

// The settings by the names of the variables the desktop host reads (GAME_FEED_URL,
// GAME_PRIVACY_URL, GAME_PARENTAL_GATE, GAME_STORE_LINK, GAME_HOST_ACTIVITY_CLASS), else their
// defaults; the directories are the activity's. A bad address leaves its default, with a log line.
game::LaunchSettings launchSettings(const std::string& dataDir, const std::string& contentRoot,
                                    const EnvLookup& env = processEnvironment);

// What the activity passed (nativeSetting) before the start, over the process environment: an
// app on a phone has no environment of its own to set.
class PassedSettings {
public:
    // False, and nothing kept, for a name launchSettings does not read. An empty value forgets
    // the one passed before.
    bool set(const std::string& name, const std::string& value);
    // A passed value, else the lookup's.
    EnvLookup over(EnvLookup env = processEnvironment) const;

private:
    std::map<std::string, std::string> values_;
};

// The binary name of the class whose native methods the library registers and whose static
// methods it calls: GAME_HOST_ACTIVITY_CLASS, else the app's activity.
std::string hostActivityClass(const EnvLookup& env = processEnvironment);

}  // namespace phone
