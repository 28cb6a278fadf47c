#include "root/java_host.hpp"

#ifdef ENG_HAS_JNI_HOST_ACTIVITY
#include <memory>

#include "engine/audio/audio_engine.hpp"
#include "engine/audio/jni_audio_backend.hpp"
#include "frame/game_settings.hpp"

namespace game {

namespace {
// Lives as long as the process, like the activity it stands for, unless detached.
std::unique_ptr<eng::JniHostActivity>& heldActivity() {
    static auto* activity =
        new std::unique_ptr<eng::JniHostActivity>;  // never destroyed: see services.hpp
    return *activity;
}
}  // namespace

void attachJavaHost(JavaVM* vm) {
    auto& activity = heldActivity();
    activity =
        std::make_unique<eng::JniHostActivity>(vm, GameSettings::instance().hostActivityClass);
    auto& platform = eng::Platform::instance();
    platform.setHostActivity(activity.get());
    eng::JniHostActivity* host = activity.get();
    platform.setUrlOpener([host](const std::string& url) { host->openURL(url); });
    eng::AudioEngine::instance().setBackend(std::make_unique<eng::JniAudioBackend>(*host));
}

void detachJavaHost() {
    auto& platform = eng::Platform::instance();
    if (heldActivity()) {
        platform.setHostActivity(nullptr);
        platform.setUrlOpener(nullptr);
        // The sound calls the activity: it goes first.
        eng::AudioEngine::instance().setBackend(nullptr);
    }
    heldActivity().reset();
}

}  // namespace game
#endif
