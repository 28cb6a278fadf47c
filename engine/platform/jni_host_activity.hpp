#pragma once

// The phone's host activity, reached over JNI. It exists only where the JNI header does (the
// phone's build, or a desktop build given a JDK's include directory); elsewhere this header
// declares nothing and the desktop host's own activity is used.
#if __has_include(<jni.h>)
#include <jni.h>

#include <map>
#include <string>
#include <string_view>
#include <thread>

#include "engine/platform/platform.hpp"

#define ENG_HAS_JNI_HOST_ACTIVITY 1

namespace eng {

// A Java string of any text, through NewStringUTF with the bytes made valid for it
// (javaModifiedUtf8); null, with an OutOfMemoryError pending, only when the VM has no room.
jstring newJavaString(JNIEnv* env, std::string_view text);
// A Java string as UTF-8 (utf8FromUtf16); empty for null, or when the VM has no room (an
// OutOfMemoryError then pending).
std::string utf8FromJava(JNIEnv* env, jstring s);
// The class name of a thrown exception ("java.lang.IllegalStateException"), asked with no
// exception pending; "(unknown)" when it cannot be told.
std::string exceptionName(JNIEnv* env, jthrowable thrown);

// Calls the static methods of the host activity class: void ones taking an int ("loadAd",
// "showAd", "hideAd": "(I)V"), text ones taking nothing ("getUniqueID":
// "()Ljava/lang/String;"), the link opener ("openURL": "(Ljava/lang/String;)V") and the web
// view's ("webViewLoadURL": "(Ljava/lang/String;)V", "webViewSetRect": "(IIII)V" with x, y,
// width and height in surface pixels from the top left, "webViewHide": "()V"). A method the
// class does not have makes its call do nothing, and no Java exception is ever left pending for
// the caller. Made and called on the main thread only.
class JniHostActivity : public HostActivity {
public:
    static constexpr const char* kVoidSignature = "(I)V";
    static constexpr const char* kStringSignature = "()Ljava/lang/String;";
    static constexpr const char* kTextSignature = "(Ljava/lang/String;)V";
    static constexpr const char* kRectSignature = "(IIII)V";
    static constexpr const char* kNoArgSignature = "()V";

    // The class by its binary name, with dots or slashes ("org.example.App" or "org/example/App").
    JniHostActivity(JavaVM* vm, const std::string& className);
    ~JniHostActivity() override;
    JniHostActivity(const JniHostActivity&) = delete;
    JniHostActivity& operator=(const JniHostActivity&) = delete;

    // False when the class could not be found: every call then does nothing.
    bool hasClass() const { return class_ != nullptr; }

    void callVoid(const std::string& method, int arg) override;
    // Empty when the method is missing, fails or answers null.
    std::string callString(const std::string& method) override;
    void showWebView(const std::string& url, const PixelRect& where) override;
    void placeWebView(const PixelRect& where) override;
    bool hasWebView() const override { return class_ != nullptr; }
    void hideWebView() override;
    // Hands one URL to "openURL"; the platform has checked it is a link the game may open.
    void openURL(const std::string& url);

    // For the other bridges over the same class (the sound): a static method by name and JNI
    // signature, with the main thread's environment to call it in; empty when there is no class,
    // no such method, or this is not the main thread. finish clears what the call threw.
    struct StaticMethod {
        JNIEnv* env = nullptr;
        jclass owner = nullptr;
        jmethodID id = nullptr;
        explicit operator bool() const { return id != nullptr; }
    };
    StaticMethod staticMethod(const std::string& name, const char* signature);
    // True when there was something to clear.
    bool finish(JNIEnv* env, const std::string& name) const { return clearException(env, name); }

private:
    // The main thread's environment; null on any other thread.
    JNIEnv* env() const;
    // Looked up once per name and signature; a miss is remembered too.
    jmethodID method(JNIEnv* env, const std::string& name, const char* signature);
    // A void method taking one string.
    void callText(const std::string& name, const std::string& text);
    // Clears a pending exception after a call; true when there was one.
    bool clearException(JNIEnv* env, const std::string& what) const;

    JavaVM* vm_ = nullptr;
    jclass class_ = nullptr;  // a global reference
    std::string className_;
    std::thread::id mainThread_;
    std::map<std::string, jmethodID> methods_;
};

}  // namespace eng
#endif
