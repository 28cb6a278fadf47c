#include "engine/platform/jni_host_activity.hpp"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/log.hpp"

#include "engine/audio/jni_audio_backend.hpp"
#include "engine/files/file_utils.hpp"
#include "engine/platform/platform.hpp"
#include "frame/game_settings.hpp"
#include "promotion/ad_bridge.hpp"
#include "root/java_host.hpp"

namespace {

// Everything the VM prints, -Xcheck:jni's warnings included, lands here instead of the terminal.
// Never destroyed, as the VM is never: its threads still print while the process exits, after
// static destructors have run (a string destroyed then was freed twice, in some runs).
std::mutex& vmOutputMutex() {
    static auto* mutex = new std::mutex;
    return *mutex;
}
std::string& vmOutput() {
    static auto* text = new std::string;
    return *text;
}

extern "C" jint JNICALL captureVmOutput(FILE*, const char* format, va_list args) {
    char line[2048];
    const int n = std::vsnprintf(line, sizeof line, format, args);
    std::lock_guard lock(vmOutputMutex());
    vmOutput() += line;
    return n;
}

// One VM per process: a VM cannot be created again after it has been destroyed, so it lives until
// the process ends.
JavaVM* startVm() {
    static JavaVM* vm = [] {
        std::string classPath = std::string("-Djava.class.path=") + JNI_TEST_CLASSES;
        JavaVMOption options[] = {
            {const_cast<char*>(classPath.c_str()), nullptr},
            {const_cast<char*>("-Xcheck:jni"), nullptr},
            // The sanitizers keep their signal handlers; the VM leaves the process signals alone.
            {const_cast<char*>("-Xrs"), nullptr},
            {const_cast<char*>("vfprintf"), reinterpret_cast<void*>(&captureVmOutput)},
        };
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = sizeof options / sizeof options[0];
        args.options = options;
        args.ignoreUnrecognized = JNI_FALSE;
        JavaVM* created = nullptr;
        void* env = nullptr;
        if (JNI_CreateJavaVM(&created, &env, &args) != JNI_OK) return static_cast<JavaVM*>(nullptr);
        return created;
    }();
    return vm;
}

class JniHostActivityTest : public ::testing::Test {
protected:
    void SetUp() override {
        vm_ = startVm();
        ASSERT_TRUE(vm_) << "the JVM did not start";
        ASSERT_EQ(vm_->GetEnv(reinterpret_cast<void**>(&env_), JNI_VERSION_1_6), JNI_OK);
        vmOutput().clear();
        eng::Platform::instance().reset();
    }
    void TearDown() override {
        eng::Platform::instance().reset();
        EXPECT_FALSE(env_->ExceptionCheck());
        EXPECT_EQ(vmOutput(), "") << "the VM reported a problem";
    }

    // A static method of a test class called straight through JNI, outside the code under test.
    std::string callJava(const char* cls, const char* name) {
        jclass c = env_->FindClass(cls);
        jmethodID m = env_->GetStaticMethodID(c, name, "()Ljava/lang/String;");
        auto s = static_cast<jstring>(env_->CallStaticObjectMethod(c, m));
        EXPECT_FALSE(env_->ExceptionCheck());
        const char* chars = env_->GetStringUTFChars(s, nullptr);
        std::string text = chars;
        env_->ReleaseStringUTFChars(s, chars);
        env_->DeleteLocalRef(s);
        env_->DeleteLocalRef(c);
        return text;
    }
    int partialLoads() {
        jclass c = env_->FindClass("game/host/PartialActivity");
        jint n = env_->CallStaticIntMethod(c, env_->GetStaticMethodID(c, "loads", "()I"));
        env_->DeleteLocalRef(c);
        return n;
    }
    // How many local references the current frame can still take before growing: a leak in the
    // code under test shows as a frame that ends up holding more than it started with.
    static constexpr jint kProbeFrame = 64;

    JavaVM* vm_ = nullptr;
    JNIEnv* env_ = nullptr;
};

TEST_F(JniHostActivityTest, TheAdBridgesCallsArriveInOrderWithTheirArguments) {
    eng::JniHostActivity host(vm_, "game.host.ProbeActivity");
    ASSERT_TRUE(host.hasClass());
    eng::Platform::instance().setHostActivity(&host);
    game::Root root;
    EXPECT_EQ(root.deviceId, "probe-device-7");
    root.loadAds(2);
    root.hideAds(1);
    root.showAds(2);
    root.loadAds(1);
    EXPECT_EQ(callJava("game/host/ProbeActivity", "takeCalls"),
              "getUniqueID() loadAd(2) hideAd(1) showAd(2) loadAd(1)");
    // The platform's record, which the desktop host reports, sees the same calls.
    EXPECT_EQ(eng::Platform::instance().hostCalls().size(), 5u);
}

TEST_F(JniHostActivityTest, CallsLeaveNoLocalReferenceBehind) {
    eng::JniHostActivity host(vm_, "game/host/ProbeActivity");
    ASSERT_EQ(env_->PushLocalFrame(kProbeFrame), JNI_OK);
    // Far more calls than the frame has room for: each must release what it made.
    for (int i = 0; i < 4 * kProbeFrame; ++i) {
        host.callVoid("showAd", i);
        EXPECT_EQ(host.callString("getUniqueID"), "probe-device-7");
    }
    env_->PopLocalFrame(nullptr);
    callJava("game/host/ProbeActivity", "takeCalls");
}

TEST_F(JniHostActivityTest, LinksAndTheWebViewReachTheHostClass) {
    eng::JniHostActivity host(vm_, "game/host/ProbeActivity");
    ASSERT_EQ(env_->PushLocalFrame(kProbeFrame), JNI_OK);
    host.openURL("market://details?id=org.example.game");
    host.showWebView("https://example.com/privacy.html", {151, 203, 1600, 600});
    host.hideWebView();
    // Text that is not plain ASCII arrives as it was.
    host.openURL("https://example.com/caf\xc3\xa9");
    for (int i = 0; i < 2 * kProbeFrame; ++i) host.hideWebView();
    env_->PopLocalFrame(nullptr);
    const std::string calls = callJava("game/host/ProbeActivity", "takeCalls");
    EXPECT_EQ(calls.substr(0, calls.find(" webViewHide() webViewHide() webViewHide()")),
              "openURL(market://details?id=org.example.game) "
              "webViewLoadURL(https://example.com/privacy.html) webViewSetRect(151,203,1600,600) "
              "webViewHide() openURL(https://example.com/caf\xc3\xa9)");
}

// Bytes that are no UTF-8 reached Java as other characters, and CheckJNI aborts on them.
TEST_F(JniHostActivityTest, TextReachesJavaAsTheCharactersMeantAndComesBackAsUtf8) {
    eng::JniHostActivity host(vm_, "game.host.TextProbe");
    using namespace std::string_literals;
    host.openURL(
        "a\xff"
        "b");
    host.openURL("n\0u"s);
    host.openURL("\xf0\x9f\x98\x80\xc3\xa9");
    EXPECT_EQ(callJava("game/host/TextProbe", "takeUnits"),
              "0061 fffd 0062 | 006e 0000 0075 | d83d de00 00e9");
    EXPECT_EQ(host.callString("getUniqueID"), "id\xc3\xa9\0\xf0\x9f\x98\x80\xef\xbf\xbd!"s);
}

// The app opens what it plays from its packed content, so a path goes relative to the content
// root; pitch, pan and gain each land in their own argument.
TEST_F(JniHostActivityTest, TheSoundsCallsArriveInOrderWithTheirArguments) {
    eng::FileUtils::instance().setContentRoot("/data/app/content/");
    eng::JniHostActivity host(vm_, "game.host.SoundProbe");
    eng::JniAudioBackend sound(host);
    ASSERT_EQ(env_->PushLocalFrame(kProbeFrame), JNI_OK);
    sound.playMusic("/data/app/content/sounds/bg.mp3", true);
    sound.setMusicVolume(0.25f);
    EXPECT_TRUE(sound.playEffect(7, "/data/app/content/sounds/pop.mp3", false, 1.5f, -0.75f, 0.5f));
    sound.pauseEffect(7);
    sound.resumeEffect(7);
    sound.stopEffect(7);
    sound.pauseMusic();
    sound.pauseAllEffects();
    sound.resumeMusic();
    sound.resumeAllEffects();
    sound.stopAllEffects();
    sound.stopMusic();
    // A file outside the content root goes as it is; bytes that are no UTF-8 arrive as U+FFFD.
    sound.playEffect(8, "/elsewhere/a\xff.mp3", true, 1, 0, 1);
    // Far more than the frame has room for: each path made is let go.
    for (int i = 0; i < 4 * kProbeFrame; ++i) sound.playEffect(9, "/x.mp3", false, 1, 0, 1);
    env_->PopLocalFrame(nullptr);
    eng::FileUtils::instance().reset();
    const std::string calls = callJava("game/host/SoundProbe", "takeCalls");
    EXPECT_EQ(
        calls.substr(0, calls.find(" effectPlay(9,")),
        "musicPlay(sounds/bg.mp3,true) musicVolume(0.25) "
        "effectPlay(7,sounds/pop.mp3,false,1.5,-0.75,0.5) effectPause(7) effectResume(7) "
        "effectStop(7) musicPause() effectPauseAll() musicResume() effectResumeAll() "
        "effectStopAll() musicStop() effectPlay(8,/elsewhere/a\xef\xbf\xbd.mp3,true,1.0,0.0,1.0)");
}

// The one who reads the log wants to know what the host threw.
TEST_F(JniHostActivityTest, AClearedExceptionIsLoggedByItsClass) {
    std::vector<std::string> lines;
    eng::Log::setSink([&](eng::LogPriority, std::string_view tag, std::string_view text) {
        lines.push_back(std::string(tag) + ": " + std::string(text));
    });
    eng::JniHostActivity host(vm_, "game.host.TextProbe");
    host.callVoid("showAd", 1);
    eng::Log::setSink(nullptr);
    EXPECT_FALSE(env_->ExceptionCheck());
    EXPECT_EQ(lines, std::vector<std::string>{"hostActivity: Java exception "
                                              "java.lang.UnsupportedOperationException in showAd "
                                              "(cleared)"});
}

TEST_F(JniHostActivityTest, TheAttachedHostOpensTheLinksThePlatformLetsThrough) {
    game::GameSettings::instance().hostActivityClass = "game.host.ProbeActivity";
    game::attachJavaHost(vm_);
    auto& platform = eng::Platform::instance();
    platform.openURL("https://example.com/a");
    platform.openURL("file:///etc/passwd");
    platform.openURL("market://details?id=x; rm -rf /");
    game::Root().showAds(1);
    game::detachJavaHost();
    platform.openURL("https://example.com/after");
    game::GameSettings::instance() = game::GameSettings();
    EXPECT_EQ(callJava("game/host/ProbeActivity", "takeCalls"),
              "openURL(https://example.com/a) getUniqueID() showAd(1)");
    EXPECT_EQ(platform.urlsOpened().size(), 2u);
}

TEST_F(JniHostActivityTest, AMissingMethodMakesItsCallDoNothing) {
    eng::JniHostActivity host(vm_, "game.host.PartialActivity");
    ASSERT_TRUE(host.hasClass());
    host.callVoid("hideAd", 1);
    EXPECT_FALSE(env_->ExceptionCheck());
    // A method of that name but another signature is not the one asked for.
    EXPECT_EQ(host.callString("getUniqueID"), "");
    EXPECT_FALSE(env_->ExceptionCheck());
    // A Java exception thrown by the host is cleared, and later calls still go through.
    host.callVoid("showAd", 2);
    EXPECT_FALSE(env_->ExceptionCheck());
    host.callVoid("loadAd", 2);
    host.callVoid("hideAd", 1);
    host.callVoid("loadAd", 3);
    // An older activity without the link and web view methods.
    host.openURL("https://example.com/");
    host.showWebView("https://example.com/", {0, 0, 10, 10});
    host.hideWebView();
    EXPECT_FALSE(env_->ExceptionCheck());
    // Nor any of the sound's: it plays nothing, and an effect is no engine error for that.
    eng::JniAudioBackend sound(host);
    sound.playMusic("/sounds/bg.mp3", true);
    sound.setMusicVolume(0.5f);
    EXPECT_TRUE(sound.playEffect(1, "/sounds/pop.mp3", false, 1, 0, 1));
    sound.pauseEffect(1);
    sound.resumeEffect(1);
    sound.stopEffect(1);
    sound.pauseMusic();
    sound.pauseAllEffects();
    sound.resumeMusic();
    sound.resumeAllEffects();
    sound.stopAllEffects();
    sound.stopMusic();
    EXPECT_FALSE(env_->ExceptionCheck());
    EXPECT_EQ(partialLoads(), 5);
}

TEST_F(JniHostActivityTest, AMissingClassMakesEveryCallDoNothing) {
    eng::JniHostActivity host(vm_, "game.host.NoSuchActivity");
    EXPECT_FALSE(host.hasClass());
    EXPECT_FALSE(env_->ExceptionCheck());
    host.callVoid("loadAd", 1);
    EXPECT_EQ(host.callString("getUniqueID"), "");
}

TEST_F(JniHostActivityTest, CallsFromAnotherThreadAreRefused) {
    eng::JniHostActivity host(vm_, "game.host.ProbeActivity");
    std::string answer = "unset";
    std::thread worker([&] {
        host.callVoid("loadAd", 9);
        answer = host.callString("getUniqueID");
    });
    worker.join();
    EXPECT_EQ(answer, "");
    EXPECT_EQ(callJava("game/host/ProbeActivity", "takeCalls"), "");
}

// The check that every other test ends with means something only if the VM's complaints do
// reach it.
TEST_F(JniHostActivityTest, TheVmsComplaintsAreHeard) {
    jclass c = env_->FindClass("game/host/NoSuchActivity");
    EXPECT_EQ(c, nullptr);
    // A JNI call with the exception still pending is what -Xcheck:jni warns about.
    jclass again = env_->FindClass("game/host/ProbeActivity");
    env_->ExceptionClear();
    if (again) env_->DeleteLocalRef(again);
    EXPECT_NE(vmOutput().find("WARNING"), std::string::npos) << vmOutput();
    vmOutput().clear();
}

}  // namespace
