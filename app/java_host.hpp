#pragma once

// The phone's glue: once the Java side has handed over its VM, the ad bridge's calls reach the
// activity class named by the settings. Only built where the JNI header exists.
#include "engine/platform/jni_host_activity.hpp"

#ifdef ENG_HAS_JNI_HOST_ACTIVITY
namespace game {

// Replaces the host activity for the rest of the process; call on the main thread.
void attachJavaHost(JavaVM* vm);

}  // namespace game
#endif
