#pragma once

// The phone's glue: once the Java side has handed over its VM, the ad bridge's calls, the links
// the game opens, its web view and its sound reach the activity class named by the settings. Only
// built where the JNI header exists.
#include "engine/platform/jni_host_activity.hpp"

#ifdef ENG_HAS_JNI_HOST_ACTIVITY
namespace game {

// Replaces the host activity (the link opener and the sound backend too) for the rest of the
// process, or until detachJavaHost; call on the main thread.
void attachJavaHost(JavaVM* vm);
// Lets go of the activity class, on the main thread, while the VM is still there.
void detachJavaHost();

}  // namespace game
#endif
