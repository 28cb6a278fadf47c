// The JNI face of libgame.so: JNI_OnLoad keeps the VM and registers the native methods on the
// host activity class; each native runs on the game's main thread (the first to call one) and
// hands the call to the one PhoneGame. The Java signatures are in the README ("On the phone").
#include <jni.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <string_view>

#ifdef __ANDROID__
#include <android/log.h>
#endif

#include "engine/base/log.hpp"
#include "phone/launch_environment.hpp"
#include "phone/main_thread_gate.hpp"
#include "phone/phone_game.hpp"
#include "root/java_host.hpp"

namespace {

constexpr const char* kTag = "phone";
// What nativeFrame answers when it was called off the game's thread.
constexpr jint kRefused = -2;

struct Native {
    JavaVM* vm = nullptr;
    phone::MainThreadGate gate;
    // Whether a game runs, for the one check made before the gate: a start after a stop may
    // come from a new thread.
    std::atomic<bool> live{false};
    phone::PassedSettings settings;
    // The host class's "log" method, when it has one: global reference and method.
    jclass logClass = nullptr;
    jmethodID logMethod = nullptr;
    // Made once and kept until the process ends: the Java side may hold the direct buffer over
    // its picture at any time, so that memory must never go away under it.
    phone::PhoneGame game;
    jobject picture = nullptr;  // a global reference to the direct buffer over game.picture()
};

// The first call comes from JNI_OnLoad, so the game object is built on the thread that loads the
// library. That does not settle which thread is the game's, because JNI_OnLoad never asks the
// gate.
Native& native() {
    // Never destroyed: a destructor would reset the game's services from whichever thread runs
    // the process's exit, after the VM has gone.
    static Native* n = new Native;
    return *n;
}

std::string text(JNIEnv* env, jstring s) {
    return eng::utf8FromJava(env, s);
}

// Null when the gate refuses the calling thread, and callers then drop the call. A non-null result
// says nothing about whether the game has started: a call made before nativeStart still reaches
// PhoneGame.
phone::PhoneGame* running(JNIEnv*, const char* call) {
    Native& n = native();
    return n.gate.admit(call) ? &n.game : nullptr;
}

void stopGame() {
    Native& n = native();
    n.game.stop();
    game::detachJavaHost();
    n.live = false;
}

jboolean JNICALL nativeStart(JNIEnv* env, jclass, jstring writableDir, jstring contentRoot) {
    Native& n = native();
    // A GLSurfaceView gets a new render thread whenever the activity is made again: with no
    // game running, the start's thread becomes the game's.
    if (!n.live) n.gate.claim();
    if (!n.gate.admit("nativeStart")) return JNI_FALSE;
    stopGame();
    const auto settings =
        phone::launchSettings(text(env, writableDir), text(env, contentRoot), n.settings.over());
    JavaVM* vm = n.vm;
    const std::string error = n.game.start(settings, [vm] { game::attachJavaHost(vm); });
    n.live = error.empty();
    if (error.empty()) return JNI_TRUE;
    eng::Log::write(eng::LogPriority::Error, kTag, "the game did not start: " + error);
    game::detachJavaHost();
    return JNI_FALSE;
}

void JNICALL nativeSurfaceSize(JNIEnv* env, jclass, jint width, jint height) {
    if (auto* g = running(env, "nativeSurfaceSize")) g->setSurfaceSize(width, height);
}

// Java tells three kinds of answer apart: -1 means keep running, -2 means the call was refused and
// no frame was stepped, and another value is the status to quit with, 0 when the game gave none.
jint JNICALL nativeFrame(JNIEnv*, jclass, jdouble seconds) {
    Native& n = native();
    if (!n.gate.admit("nativeFrame")) return kRefused;
    return n.game.frame(seconds);
}

// The buffer is made on the first call and reused afterwards, across restarts too, since the
// pixels stay in one block. Its capacity is 960 * 640 * 4 = 2457600 bytes.
jobject JNICALL nativePicture(JNIEnv* env, jclass) {
    Native& n = native();
    if (!n.gate.admit("nativePicture")) return nullptr;
    if (!n.picture) {
        jobject local = env->NewDirectByteBuffer(n.game.picture(), jlong(n.game.pictureBytes()));
        if (!local) {
            // A pending exception would be thrown in Java on return; cleared, the caller just gets
            // null. The cached reference stays null, so the next call tries again.
            env->ExceptionClear();
            eng::Log::write(eng::LogPriority::Error, kTag, "no direct buffer for the picture");
            return nullptr;
        }
        // A local reference ends when the native returns, so only a global one can be kept for
        // later calls.
        n.picture = env->NewGlobalRef(local);
        env->DeleteLocalRef(local);
    }
    return env->NewLocalRef(n.picture);
}

// Every pointer is handed on with its id; choosing the one finger to follow is left to PhoneGame.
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
    Native& n = native();
    if (!n.gate.admit("nativeStop")) return;
    stopGame();
    // The next activity may call from another thread: the first call, or its start, claims it.
    n.gate.reset();
}

jboolean JNICALL nativeSetting(JNIEnv* env, jclass, jstring name, jstring value) {
    Native& n = native();
    if (!n.gate.admit("nativeSetting")) return JNI_FALSE;
    const std::string key = text(env, name);
    if (n.settings.set(key, text(env, value))) return JNI_TRUE;
    eng::Log::write(eng::LogPriority::Error, kTag, "no setting " + key);
    return JNI_FALSE;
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
// Registered when the class declares it: an app built before it still loads.
const JNINativeMethod kSettingNative = {
    const_cast<char*>("nativeSetting"),
    const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;)Z"),
    reinterpret_cast<void*>(nativeSetting)};

// Every log line to the platform: the host class's static log(int priority, String tag, String
// text) when it has one and the thread can call Java, else the phone's own log, else (the
// desktop) standard error as the engine's default does.
void platformLog(eng::LogPriority priority, std::string_view tag, std::string_view line) {
    Native& n = native();
    // A line written while a line is handed to Java (an exception there, say) goes no further.
    thread_local bool handing = false;
    JNIEnv* env = nullptr;
    if (n.vm && n.logMethod && !handing &&
        n.vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_OK &&
        !env->ExceptionCheck()) {
        handing = true;
        jstring t = eng::newJavaString(env, tag);
        jstring l = t ? eng::newJavaString(env, line) : nullptr;
        if (l) env->CallStaticVoidMethod(n.logClass, n.logMethod, jint(priority), t, l);
        const bool threw = env->ExceptionCheck();
        if (threw) env->ExceptionClear();
        if (l) env->DeleteLocalRef(l);
        if (t) env->DeleteLocalRef(t);
        handing = false;
        if (l && !threw) return;
    }
#ifdef __ANDROID__
    __android_log_print(int(priority), std::string(tag).c_str(), "%.*s", int(line.size()),
                        line.data());
#else
    if (priority < eng::LogPriority::Warn) return;
    static const char kLetters[] = "??VDIWE";
    std::fprintf(stderr, "%c/%.*s: %.*s\n", kLetters[int(priority)], int(tag.size()), tag.data(),
                 int(line.size()), line.data());
#endif
}

void findLogMethod(JNIEnv* env, jclass host) {
    Native& n = native();
    jmethodID method =
        env->GetStaticMethodID(host, "log", "(ILjava/lang/String;Ljava/lang/String;)V");
    if (!method) {
        env->ExceptionClear();
        return;
    }
    n.logClass = static_cast<jclass>(env->NewGlobalRef(host));
    n.logMethod = method;
}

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
    jint status = env->RegisterNatives(host, kNatives, count);
    if (status == JNI_OK) {
        if (env->GetStaticMethodID(host, kSettingNative.name, kSettingNative.signature)) {
            status = env->RegisterNatives(host, &kSettingNative, 1);
        } else {
            env->ExceptionClear();
        }
    }
    if (status == JNI_OK && !native().logMethod) {
        findLogMethod(env, host);
        eng::Log::setSink(platformLog);
    }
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
