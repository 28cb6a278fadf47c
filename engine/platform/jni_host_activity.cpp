#include "engine/platform/jni_host_activity.hpp"

#ifdef ENG_HAS_JNI_HOST_ACTIVITY

#include <algorithm>

#include "engine/base/log.hpp"
#include "engine/platform/java_text.hpp"

namespace eng {

namespace {
constexpr const char* kTag = "hostActivity";
}

jstring javaString(JNIEnv* env, std::string_view text) {
    const std::u16string units = utf16FromUtf8(text);
    static_assert(sizeof(jchar) == sizeof(char16_t));
    jstring s = env->NewString(reinterpret_cast<const jchar*>(units.data()), jsize(units.size()));
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        Log::write(LogPriority::Error, kTag,
                   "no Java string for a text of " + std::to_string(text.size()) + " bytes");
        if (s) env->DeleteLocalRef(s);
        return nullptr;
    }
    return s;
}

JniHostActivity::JniHostActivity(JavaVM* vm, const std::string& className)
    : vm_(vm), className_(className), mainThread_(std::this_thread::get_id()) {
    std::replace(className_.begin(), className_.end(), '.', '/');
    JNIEnv* e = env();
    if (!e) return;
    jclass local = e->FindClass(className_.c_str());
    if (clearException(e, "FindClass " + className_) || !local) {
        Log::write(LogPriority::Error, kTag, "no host activity class " + className_);
        if (local) e->DeleteLocalRef(local);
        return;
    }
    class_ = static_cast<jclass>(e->NewGlobalRef(local));
    e->DeleteLocalRef(local);
}

JniHostActivity::~JniHostActivity() {
    if (!class_) return;
    // Off the main thread the reference is left to the VM rather than touched from there.
    if (JNIEnv* e = env()) e->DeleteGlobalRef(class_);
}

JNIEnv* JniHostActivity::env() const {
    if (!vm_) return nullptr;
    if (std::this_thread::get_id() != mainThread_) {
        Log::write(LogPriority::Error, kTag, "host activity called off the main thread");
        return nullptr;
    }
    void* e = nullptr;
    jint status = vm_->GetEnv(&e, JNI_VERSION_1_6);
    if (status == JNI_EDETACHED) {
        // The main thread stays attached from then on, as the engine's own threads do.
        status = vm_->AttachCurrentThread(reinterpret_cast<void**>(&e), nullptr);
    }
    return status == JNI_OK ? static_cast<JNIEnv*>(e) : nullptr;
}

bool JniHostActivity::clearException(JNIEnv* e, const std::string& what) const {
    if (!e->ExceptionCheck()) return false;
    e->ExceptionClear();
    Log::write(LogPriority::Warn, kTag, "Java exception in " + what + " (cleared)");
    return true;
}

jmethodID JniHostActivity::method(JNIEnv* e, const std::string& name, const char* signature) {
    const std::string key = name + signature;
    auto it = methods_.find(key);
    if (it != methods_.end()) return it->second;
    jmethodID id = e->GetStaticMethodID(class_, name.c_str(), signature);
    if (clearException(e, "GetStaticMethodID " + name)) id = nullptr;
    if (!id) Log::write(LogPriority::Warn, kTag, "host activity has no " + name + signature);
    methods_[key] = id;
    return id;
}

void JniHostActivity::callVoid(const std::string& name, int arg) {
    if (!class_) return;
    JNIEnv* e = env();
    if (!e) return;
    jmethodID id = method(e, name, kVoidSignature);
    if (!id) return;
    e->CallStaticVoidMethod(class_, id, jint(arg));
    clearException(e, name);
}

std::string JniHostActivity::callString(const std::string& name) {
    if (!class_) return {};
    JNIEnv* e = env();
    if (!e) return {};
    jmethodID id = method(e, name, kStringSignature);
    if (!id) return {};
    auto answer = static_cast<jstring>(e->CallStaticObjectMethod(class_, id));
    if (clearException(e, name) || !answer) {
        if (answer) e->DeleteLocalRef(answer);
        return {};
    }
    std::string text;
    if (const char* chars = e->GetStringUTFChars(answer, nullptr)) {
        text = chars;
        e->ReleaseStringUTFChars(answer, chars);
    } else {
        clearException(e, "GetStringUTFChars");
    }
    e->DeleteLocalRef(answer);
    return text;
}

void JniHostActivity::callText(const std::string& name, const std::string& text) {
    if (!class_) return;
    JNIEnv* e = env();
    if (!e) return;
    jmethodID id = method(e, name, kTextSignature);
    if (!id) return;
    jstring arg = javaString(e, text);
    if (!arg) return;
    e->CallStaticVoidMethod(class_, id, arg);
    clearException(e, name);
    e->DeleteLocalRef(arg);
}

JniHostActivity::StaticMethod JniHostActivity::staticMethod(const std::string& name,
                                                            const char* signature) {
    if (!class_) return {};
    JNIEnv* e = env();
    if (!e) return {};
    jmethodID id = method(e, name, signature);
    if (!id) return {};
    return {e, class_, id};
}

void JniHostActivity::openURL(const std::string& url) {
    callText("openURL", url);
}

void JniHostActivity::showWebView(const std::string& url, const PixelRect& where) {
    callText("webViewLoadURL", url);
    if (!class_) return;
    JNIEnv* e = env();
    if (!e) return;
    jmethodID id = method(e, "webViewSetRect", kRectSignature);
    if (!id) return;
    e->CallStaticVoidMethod(class_, id, jint(where.x), jint(where.y), jint(where.width),
                            jint(where.height));
    clearException(e, "webViewSetRect");
}

void JniHostActivity::hideWebView() {
    if (!class_) return;
    JNIEnv* e = env();
    if (!e) return;
    jmethodID id = method(e, "webViewHide", kNoArgSignature);
    if (!id) return;
    e->CallStaticVoidMethod(class_, id);
    clearException(e, "webViewHide");
}

}  // namespace eng

#endif
