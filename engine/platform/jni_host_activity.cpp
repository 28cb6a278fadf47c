/*
 * Calls static methods of one Java class over JNI. The constructor finds the class and keeps it;
 * each call then checks class_, takes the environment from env, gets a cached id from method,
 * makes the call and clears what it threw with clearException. A failure at any of these steps is
 * logged or skipped and the call ends quietly, with an empty result where one is due. The free
 * functions carry strings and exception names across the boundary.
 */
#include "engine/platform/jni_host_activity.hpp"

#ifdef ENG_HAS_JNI_HOST_ACTIVITY

#include <algorithm>

#include "engine/base/log.hpp"
#include "engine/platform/java_text.hpp"

namespace eng {

namespace {
constexpr const char* kTag = "hostActivity";
}

JniHostActivity::JniHostActivity(JavaVM* vm, const std::string& className)
    : vm_(vm), className_(className), mainThread_(std::this_thread::get_id()) {
    // FindClass wants slashes, so "org.example.App" becomes "org/example/App".
    std::replace(className_.begin(), className_.end(), '.', '/');
    JNIEnv* e = env();
    if (!e) return;
    jclass local = e->FindClass(className_.c_str());
    if (clearException(e, "FindClass " + className_) || !local) {
        Log::write(LogPriority::Error, kTag, "no host activity class " + className_);
        if (local) e->DeleteLocalRef(local);
        return;
    }
    // A local reference does not outlive the native call that made it. The global one also keeps
    // the class loaded, and the ids in methods_ are valid only as long as it is.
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
    // A JNIEnv belongs to a single thread. The one allowed here is whichever thread ran the
    // constructor.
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
    jthrowable thrown = e->ExceptionOccurred();
    // Cleared before the name is asked, because exceptionName makes JNI calls that are not allowed
    // with an exception pending. The reference in thrown stays usable after the clear.
    e->ExceptionClear();
    Log::write(LogPriority::Warn, kTag,
               "Java exception " + exceptionName(e, thrown) + " in " + what + " (cleared)");
    if (thrown) e->DeleteLocalRef(thrown);
    return true;
}

std::string exceptionName(JNIEnv* e, jthrowable thrown) {
    // What the host threw is what its developer looks for in the log; the name is asked of
    // Class.getName, and a failure there is cleared too rather than left for the caller.
    std::string name = "(unknown)";
    if (!thrown) return name;
    jclass of = e->GetObjectClass(thrown);
    jclass classClass = e->FindClass("java/lang/Class");
    // Each step runs only if the one before gave a result, so a failed lookup leads straight to
    // the ExceptionCheck below with no further call made while its exception is pending.
    jmethodID getName =
        classClass ? e->GetMethodID(classClass, "getName", "()Ljava/lang/String;") : nullptr;
    auto text = getName ? static_cast<jstring>(e->CallObjectMethod(of, getName)) : nullptr;
    if (e->ExceptionCheck()) {
        e->ExceptionClear();
    } else if (text) {
        if (const char* chars = e->GetStringUTFChars(text, nullptr)) {
            name = chars;
            e->ReleaseStringUTFChars(text, chars);
        }
    }
    if (text) e->DeleteLocalRef(text);
    if (classClass) e->DeleteLocalRef(classClass);
    e->DeleteLocalRef(of);
    return name;
}

std::string utf8FromJava(JNIEnv* e, jstring s) {
    if (!s) return {};
    const jsize length = e->GetStringLength(s);
    // The UTF-16 units are read rather than GetStringUTFChars, whose modified UTF-8 would spell a
    // character beyond U+FFFF as two three-byte halves. They are not zero-terminated, hence the
    // separate length.
    const jchar* units = e->GetStringChars(s, nullptr);
    if (!units) return {};
    std::string text = utf8FromUtf16({reinterpret_cast<const char16_t*>(units), size_t(length)});
    e->ReleaseStringChars(s, units);
    return text;
}

jstring newJavaString(JNIEnv* e, std::string_view text) {
    // c_str is enough because the converted text holds no zero byte, so a NUL inside the text does
    // not cut it short.
    return e->NewStringUTF(javaModifiedUtf8(text).c_str());
}

jmethodID JniHostActivity::method(JNIEnv* e, const std::string& name, const char* signature) {
    // The signature is part of the key, so overloads of one name get entries of their own.
    const std::string key = name + signature;
    auto it = methods_.find(key);
    if (it != methods_.end()) return it->second;
    jmethodID id = e->GetStaticMethodID(class_, name.c_str(), signature);
    // A missing method makes the VM throw NoSuchMethodError, which has to go before the next JNI
    // call. The null stored below means the lookup and its warning happen once per key.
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
    // The exception is dealt with first: after a throw the returned value means nothing, and the
    // string functions must not run with one pending.
    if (clearException(e, name) || !answer) {
        if (answer) e->DeleteLocalRef(answer);
        return {};
    }
    std::string text = utf8FromJava(e, answer);
    // utf8FromJava can leave an OutOfMemoryError pending; the text is then empty and is returned
    // as such.
    clearException(e, "GetStringChars");
    e->DeleteLocalRef(answer);
    return text;
}

void JniHostActivity::callText(const std::string& name, const std::string& text) {
    if (!class_) return;
    JNIEnv* e = env();
    if (!e) return;
    jmethodID id = method(e, name, kTextSignature);
    if (!id) return;
    jstring arg = newJavaString(e, text);
    if (clearException(e, "NewStringUTF") || !arg) return;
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
    // The class reference is lent, not duplicated: the caller must not delete it or use it after
    // this object is gone, and should call finish after each call it makes.
    return {e, class_, id};
}

void JniHostActivity::openURL(const std::string& url) {
    callText("openURL", url);
}

void JniHostActivity::showWebView(const std::string& url, const PixelRect& where) {
    // The page goes first, then its place. The two calls are independent, so a class without
    // "webViewSetRect" still gets the page.
    callText("webViewLoadURL", url);
    placeWebView(where);
}

void JniHostActivity::placeWebView(const PixelRect& where) {
    if (!class_) return;
    JNIEnv* e = env();
    if (!e) return;
    jmethodID id = method(e, "webViewSetRect", kRectSignature);
    if (!id) return;
    // The arguments are variadic and unchecked, so their number, order and jint type must match
    // kRectSignature: x, y, then width and height, not a far corner.
    e->CallStaticVoidMethod(class_, id, jint(where.x), jint(where.y), jint(where.width),
                            jint(where.height));
    clearException(e, "webViewSetRect");
}

void JniHostActivity::hideWebView() {
    if (!class_) return;
    JNIEnv* e = env();
    if (!e) return;
    // callVoid cannot serve here, since it looks up the form that takes an int.
    jmethodID id = method(e, "webViewHide", kNoArgSignature);
    if (!id) return;
    e->CallStaticVoidMethod(class_, id);
    clearException(e, "webViewHide");
}

}  // namespace eng

#endif
