/*
 * Turns backend calls into calls of static Java methods. Each one asks the host for the method by
 * name and signature, does nothing if there is none, and otherwise makes the call and hands over
 * to host_.finish. Paths first become local Java strings, which are released again once the call
 * is over.
 */
#include "engine/audio/jni_audio_backend.hpp"

#ifdef ENG_HAS_JNI_HOST_ACTIVITY

#include "engine/files/file_utils.hpp"

namespace eng {

namespace {
// JNI signatures: no arguments, and one int, both returning void. The look-up matches the
// signature as well as the name, so a Java method with other parameters is not found.
constexpr const char* kNoArgs = "()V";
constexpr const char* kId = "(I)V";

// Ids count up from 1; the app sees them as Java ints.
jint javaId(uint32_t id) {
    // Ids up to 2147483647 keep their value and larger ones turn negative. Play, stop, pause and
    // resume all convert here, so they still name the same effect.
    return static_cast<jint>(id);
}
}  // namespace

jstring JniAudioBackend::javaPath(JNIEnv* env, const std::string& path) {
    // The app opens the file from its own packed content, where only the relative path means
    // anything; the text goes the way all text to Java goes, so CheckJNI never sees bad bytes.
    jstring s = newJavaString(env, FileUtils::instance().contentRelative(path));
    if (host_.finish(env, "NewStringUTF")) {
        if (s) env->DeleteLocalRef(s);
        return nullptr;
    }
    return s;
}

void JniAudioBackend::call(const char* name) {
    if (auto m = host_.staticMethod(name, kNoArgs)) {
        m.env->CallStaticVoidMethod(m.owner, m.id);
        host_.finish(m.env, name);
    }
}

void JniAudioBackend::callWithId(const char* name, uint32_t id) {
    if (auto m = host_.staticMethod(name, kId)) {
        m.env->CallStaticVoidMethod(m.owner, m.id, javaId(id));
        host_.finish(m.env, name);
    }
}

bool JniAudioBackend::playMusic(const std::string& path, bool loop) {
    auto m = host_.staticMethod("musicPlay", "(Ljava/lang/String;Z)V");
    // False would make AudioEngine mark the music as not playing, and pauseAll would then no
    // longer hold it.
    if (!m) return true;
    jstring file = javaPath(m.env, path);
    if (!file) return true;
    m.env->CallStaticVoidMethod(m.owner, m.id, file, jboolean(loop ? JNI_TRUE : JNI_FALSE));
    host_.finish(m.env, "musicPlay");
    // Local references otherwise last until control returns to Java or the thread detaches, and
    // the VM has limited room for them.
    m.env->DeleteLocalRef(file);
    return true;
}

void JniAudioBackend::stopMusic() {
    call("musicStop");
}

void JniAudioBackend::setMusicVolume(float volume) {
    if (auto m = host_.staticMethod("musicVolume", "(F)V")) {
        m.env->CallStaticVoidMethod(m.owner, m.id, jfloat(volume));
        host_.finish(m.env, "musicVolume");
    }
}

bool JniAudioBackend::playEffect(uint32_t id, const std::string& path, bool loop, float pitch,
                                 float pan, float gain) {
    auto m = host_.staticMethod("effectPlay", "(ILjava/lang/String;ZFFF)V");
    if (!m) return true;
    jstring file = javaPath(m.env, path);
    if (!file) return true;
    // The call is variadic, so the compiler cannot check these arguments: their order and types
    // must follow the signature above.
    m.env->CallStaticVoidMethod(m.owner, m.id, javaId(id), file,
                                jboolean(loop ? JNI_TRUE : JNI_FALSE), jfloat(pitch), jfloat(pan),
                                jfloat(gain));
    host_.finish(m.env, "effectPlay");
    m.env->DeleteLocalRef(file);
    return true;
}

void JniAudioBackend::stopEffect(uint32_t id) {
    callWithId("effectStop", id);
}

void JniAudioBackend::pauseEffect(uint32_t id) {
    callWithId("effectPause", id);
}

void JniAudioBackend::resumeEffect(uint32_t id) {
    callWithId("effectResume", id);
}

void JniAudioBackend::stopAllEffects() {
    call("effectStopAll");
}

void JniAudioBackend::pauseMusic() {
    call("musicPause");
}

void JniAudioBackend::resumeMusic() {
    call("musicResume");
}

void JniAudioBackend::pauseAllEffects() {
    call("effectPauseAll");
}

void JniAudioBackend::resumeAllEffects() {
    call("effectResumeAll");
}

}  // namespace eng

#endif
