/*
 * Turns named text values into the game's launch settings. They are read through an EnvLookup, a
 * function from a name to optional text, so sources can be layered: PassedSettings::over puts its
 * own values in front of another lookup, and launchSettings reads through whichever it is given. A
 * link with no value keeps its default.
 */
#include "phone/launch_environment.hpp"

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "engine/base/log.hpp"
#include "engine/platform/platform.hpp"

namespace phone {

std::optional<std::string> processEnvironment(const char* name) {
    const char* value = std::getenv(name);
    // A variable set to nothing counts as unset, so an empty GAME_FEED_URL keeps the default
    // instead of being checked as an address.
    if (!value || !*value) return std::nullopt;
    return std::string(value);
}

bool PassedSettings::set(const std::string& name, const std::string& value) {
    static const char* const kNames[] = {"GAME_FEED_URL", "GAME_PRIVACY_URL", "GAME_PARENTAL_GATE",
                                         "GAME_STORE_LINK"};
    // Names off the list are refused with false and nothing is stored; GAME_HOST_ACTIVITY_CLASS is
    // one of these.
    if (std::find(std::begin(kNames), std::end(kNames), name) == std::end(kNames)) return false;
    if (value.empty()) {
        // Erasing, rather than storing empty text, lets the lookup fall through to the underlying
        // environment again.
        values_.erase(name);
    } else {
        values_[name] = value;
    }
    return true;
}

EnvLookup PassedSettings::over(EnvLookup env) const {
    // The values are copied into the function, so it may outlive this object, and later calls to
    // set do not change it.
    return [values = values_, env = std::move(env)](const char* name) {
        const auto it = values.find(name);
        return it != values.end() ? std::optional<std::string>(it->second) : env(name);
    };
}

std::string hostActivityClass(const EnvLookup& env) {
    return env("GAME_HOST_ACTIVITY_CLASS").value_or(game::GameSettings::kDefaultHostActivityClass);
}

game::LaunchSettings launchSettings(const std::string& dataDir, const std::string& contentRoot,
                                    const EnvLookup& env) {
    game::LaunchSettings launch;
    launch.dataDir = dataDir;
    launch.contentRoot = contentRoot;
    // The desktop refuses a bad address on its command line; here nobody would see that, so the
    // default stands and the log says why.
    struct Link {
        const char* name;
        std::string* value;
        bool (*valid)(const std::string&);
        const char* what;
    };
    const Link links[] = {
        {"GAME_FEED_URL", &launch.feedUrl, eng::Platform::isWebUrl, "http or https address"},
        {"GAME_PRIVACY_URL", &launch.privacyUrl, eng::Platform::isWebUrl, "http or https address"},
        {"GAME_STORE_LINK", &launch.storeLink, eng::Platform::isOpenableUrl,
         "market, http or https link"},
    };
    for (const Link& link : links) {
        const auto value = env(link.name);
        if (!value) continue;
        if (link.valid(*value)) {
            *link.value = *value;
        } else {
            eng::Log::write(eng::LogPriority::Error, "phone",
                            std::string(link.name) + " is no " + link.what + ": " + *value);
        }
    }
    // Just the exact text "1" turns the gate on; "true" or no value leaves it off.
    launch.parentalGate = env("GAME_PARENTAL_GATE").value_or("") == "1";
    launch.hostActivityClass = hostActivityClass(env);
    return launch;
}

}  // namespace phone
