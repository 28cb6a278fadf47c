#include "app/java_host.hpp"

#ifdef ENG_HAS_JNI_HOST_ACTIVITY
#include <memory>

#include "app/game_settings.hpp"

namespace game {

void attachJavaHost(JavaVM* vm) {
    // Lives as long as the process, like the activity it stands for.
    static std::unique_ptr<eng::JniHostActivity> activity;
    activity =
        std::make_unique<eng::JniHostActivity>(vm, GameSettings::instance().hostActivityClass);
    eng::Platform::instance().setHostActivity(activity.get());
}

}  // namespace game
#endif
