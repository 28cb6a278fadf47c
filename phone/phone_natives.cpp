// The JNI face of libgame.so: JNI_OnLoad keeps the VM and registers the native methods on the
// host activity class; each native runs on the game's main thread (the first to call one) and
// hands the call to the one PhoneGame. The Java signatures are in the README ("On the phone").
#include <jni.h>

#include <string>

#include "app/java_host.hpp"
#include "engine/base/log.hpp"
#include "phone/launch_environment.hpp"
#include "phone/main_thread_gate.hpp"
#include "phone/phone_game.hpp"

namespace {

constexpr const char* kTag = "phone";
// What nativeFrame answers when it was called off the game's thread.
constexpr jint kRefused = -2;

struct Native {
    JavaVM* vm = nullptr;
    phone::MainThreadGate gate;
    // Made once and kept until the process ends: the Java side may hold the direct buffer over
    // its picture at any time, so that memory must never go away under it.
    phone::PhoneGame game;
    jobject picture = nullptr;  // a global reference to the direct buffer over game.picture()
};

Native& native() {
    // Never destroyed: a destructor would reset the game's services from whichever thread runs
    // the process's exit, after the VM has gone.
    static Native* n = new Native;
    return *n;
}

std::string text(JNIEnv* env, jstring s) {
    return eng::utf8FromJava(env, s);
}

phone::PhoneGame* running(JNIEnv*, const char* call) {
    Native& n = native();
    return n.gate.admit(call) ? &n.game : nullptr;
}

void stopGame() {
    native().game.stop();
    game::detachJavaHost();
}

jboolean JNICALL nativeStart(JNIEnv* env, jclass, jstring writableDir, jstring contentRoot) {
    Native& n = native();
    if (!n.gate.admit("nativeStart")) return JNI_FALSE;
    stopGame();
    const auto settings = phone::launchSettings(text(env, writableDir), text(env, contentRoot));
    JavaVM* vm = n.vm;
    const std::string error = n.game.start(settings, [vm] { game::attachJavaHost(vm); });
    if (error.empty()) return JNI_TRUE;
    eng::Log::write(eng::LogPriority::Error, kTag, "the game did not start: " + error);
    game::detachJavaHost();
    return JNI_FALSE;
}

void JNICALL nativeSurfaceSize(JNIEnv* env, jclass, jint width, jint height) {
    if (auto* g = running(env, "nativeSurfaceSize")) g->setSurfaceSize(width, height);
}

jint JNICALL nativeFrame(JNIEnv*, jclass, jdouble seconds) {
    Native& n = native();
    if (!n.gate.admit("nativeFrame")) return kRefused;
    return n.game.frame(seconds);
}

jobject JNICALL nativePicture(JNIEnv* env, jclass) {
    Native& n = native();
    if (!n.gate.admit("nativePicture")) return nullptr;
    if (!n.picture) {
        jobject local = env->NewDirectByteBuffer(n.game.picture(), jlong(n.game.pictureBytes()));
        if (!local) {
            env->ExceptionClear();
            eng::Log::write(eng::LogPriority::Error, kTag, "no direct buffer for the picture");
            return nullptr;
        }
        n.picture = env->NewGlobalRef(local);
        env->DeleteLocalRef(local);
    }
    return env->NewLocalRef(n.picture);
}

void touch(JNIEnv* env, const char* call, eng::TouchPhase phase, jint id, jfloat x, jfloat y) {
    if (auto* g = running(env, call)) g->touch(phase, id, x, y);
}
void JNICALL nativeTouchBegan(JNIEnv* env, jclass, jint id, jfloat x, jfloat y) {
    touch(env, "nativeTouchBegan", eng::TouchPhase::Began, id, x, y);
}
void JNICALL nativeTouchMoved(JNIEnv* env, jclass, jint id, jfloat x, jfloat y) {
    touch(env, "nativeTouchMoved", eng::TouchPhase::Moved, id, x, y);
}
void JNICALL nativeTouchEnded(JNIEnv* env, jclass, jint id, jfloat x, jfloat y) {
    touch(env, "nativeTouchEnded", eng::TouchPhase::Ended, id, x, y);
}
void JNICALL nativeTouchCancelled(JNIEnv* env, jclass, jint id, jfloat x, jfloat y) {
    touch(env, "nativeTouchCancelled", eng::TouchPhase::Cancelled, id, x, y);
}

void JNICALL nativeBackKey(JNIEnv* env, jclass) {
    if (auto* g = running(env, "nativeBackKey")) g->backKey();
}

void JNICALL nativeAcceleration(JNIEnv* env, jclass, jdouble x, jdouble y, jdouble z,
                                jdouble timestamp) {
    if (auto* g = running(env, "nativeAcceleration")) g->acceleration(x, y, z, timestamp);
}

void JNICALL nativeEnterBackground(JNIEnv* env, jclass) {
    if (auto* g = running(env, "nativeEnterBackground")) g->enterBackground();
}

void JNICALL nativeEnterForeground(JNIEnv* env, jclass) {
    if (auto* g = running(env, "nativeEnterForeground")) g->enterForeground();
}

void JNICALL nativeStop(JNIEnv*, jclass) {
    if (native().gate.admit("nativeStop")) stopGame();
}

jstring JNICALL nativeRunningScene(JNIEnv* env, jclass) {
    auto* g = running(env, "nativeRunningScene");
    return eng::newJavaString(env, g ? g->runningScene() : "");
}

jint JNICALL nativeScenesEntered(JNIEnv* env, jclass) {
    auto* g = running(env, "nativeScenesEntered");
    return g ? g->scenesEntered() : 0;
}

jstring JNICALL nativeStoredValue(JNIEnv* env, jclass, jstring key) {
    auto* g = running(env, "nativeStoredValue");
    if (!g) return nullptr;
    const auto value = g->storedValue(text(env, key));
    return value ? eng::newJavaString(env, *value) : nullptr;
}

// The host class's native methods: name, Java signature, function.
const JNINativeMethod kNatives[] = {
    {const_cast<char*>("nativeStart"), const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;)Z"),
     reinterpret_cast<void*>(nativeStart)},
    {const_cast<char*>("nativeSurfaceSize"), const_cast<char*>("(II)V"),
     reinterpret_cast<void*>(nativeSurfaceSize)},
    {const_cast<char*>("nativeFrame"), const_cast<char*>("(D)I"),
     reinterpret_cast<void*>(nativeFrame)},
    {const_cast<char*>("nativePicture"), const_cast<char*>("()Ljava/nio/ByteBuffer;"),
     reinterpret_cast<void*>(nativePicture)},
    {const_cast<char*>("nativeTouchBegan"), const_cast<char*>("(IFF)V"),
     reinterpret_cast<void*>(nativeTouchBegan)},
    {const_cast<char*>("nativeTouchMoved"), const_cast<char*>("(IFF)V"),
     reinterpret_cast<void*>(nativeTouchMoved)},
    {const_cast<char*>("nativeTouchEnded"), const_cast<char*>("(IFF)V"),
     reinterpret_cast<void*>(nativeTouchEnded)},
    {const_cast<char*>("nativeTouchCancelled"), const_cast<char*>("(IFF)V"),
     reinterpret_cast<void*>(nativeTouchCancelled)},
    {const_cast<char*>("nativeBackKey"), const_cast<char*>("()V"),
     reinterpret_cast<void*>(nativeBackKey)},
    {const_cast<char*>("nativeAcceleration"), const_cast<char*>("(DDDD)V"),
     reinterpret_cast<void*>(nativeAcceleration)},
    {const_cast<char*>("nativeEnterBackground"), const_cast<char*>("()V"),
     reinterpret_cast<void*>(nativeEnterBackground)},
    {const_cast<char*>("nativeEnterForeground"), const_cast<char*>("()V"),
     reinterpret_cast<void*>(nativeEnterForeground)},
    {const_cast<char*>("nativeStop"), const_cast<char*>("()V"),
     reinterpret_cast<void*>(nativeStop)},
    {const_cast<char*>("nativeRunningScene"), const_cast<char*>("()Ljava/lang/String;"),
     reinterpret_cast<void*>(nativeRunningScene)},
    {const_cast<char*>("nativeScenesEntered"), const_cast<char*>("()I"),
     reinterpret_cast<void*>(nativeScenesEntered)},
    {const_cast<char*>("nativeStoredValue"),
     const_cast<char*>("(Ljava/lang/String;)Ljava/lang/String;"),
     reinterpret_cast<void*>(nativeStoredValue)},
};

}  // namespace

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    native().vm = vm;
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
    std::string name = phone::hostActivityClass();
    for (char& c : name)
        if (c == '.') c = '/';
    jclass host = env->FindClass(name.c_str());
    if (!host) {
        env->ExceptionClear();
        eng::Log::write(eng::LogPriority::Error, kTag,
                        "no host activity class " + name + ": no native method registered");
        return JNI_ERR;
    }
    const jint count = jint(sizeof kNatives / sizeof kNatives[0]);
    const jint status = env->RegisterNatives(host, kNatives, count);
    env->DeleteLocalRef(host);
    if (status != JNI_OK) {
        env->ExceptionClear();
        eng::Log::write(eng::LogPriority::Error, kTag,
                        "the native methods of " + name + " could not be registered");
        return JNI_ERR;
    }
    return JNI_VERSION_1_6;
}

extern "C" JNIEXPORT void JNICALL JNI_OnUnload(JavaVM*, void*) {
    // The activity calls nativeStop first; an unload without it leaves the process as it is.
    native().vm = nullptr;
}
