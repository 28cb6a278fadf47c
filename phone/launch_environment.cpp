/*
 * Fills the launch settings from the directories passed in and from named variables, read through
 * a replaceable look-up function. A variable that is unset, empty or unusable leaves the default
 * in place, so launchSettings does not fail on a bad value.
 */
#include "phone/launch_environment.hpp"

#include <cstdlib>

#include "engine/base/log.hpp"
#include "engine/platform/platform.hpp"

namespace phone {

std::optional<std::string> processEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value) return std::nullopt;
    return std::string(value);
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
    for (auto [name, url] : {std::pair{"GAME_FEED_URL", &launch.feedUrl},
                             std::pair{"GAME_PRIVACY_URL", &launch.privacyUrl}}) {
        // Each name is paired with a pointer to the field it sets, so the field is written only
        // after its value has passed the address check.
        const auto value = env(name);
        if (!value) continue;
        if (eng::Platform::isWebUrl(*value)) {
            *url = *value;
        } else {
            eng::Log::write(eng::LogPriority::Error, "phone",
                            std::string(name) + " is no http or https address: " + *value);
        }
    }
    // Only the exact text "1" turns the gate on; "true" or "yes" leaves it off, as does an unset
    // variable.
    launch.parentalGate = env("GAME_PARENTAL_GATE").value_or("") == "1";
    launch.hostActivityClass = hostActivityClass(env);
    return launch;
}

}  // namespace phone
