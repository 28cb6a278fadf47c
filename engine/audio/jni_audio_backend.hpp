#pragma once

// The phone's sound: the engine's audio calls handed to static methods of the host activity
// class, which plays them with the phone's own players. Only where the JNI header is.
#include "engine/platform/jni_host_activity.hpp"

#ifdef ENG_HAS_JNI_HOST_ACTIVITY
#include "engine/audio/audio_engine.hpp"

namespace eng {

// Each call of the engine goes to one static method, at once and on the main thread; paths go
// relative to the content root ("sounds/pop.mp3"), so the app opens them from its packed
// content. A method the class does not have plays nothing, as with the ad calls.
//
//   musicPlay(String path, boolean loop)  "(Ljava/lang/String;Z)V"
//   musicStop(), musicPause(), musicResume()  "()V"
//   musicVolume(float volume)  "(F)V", 0 to 1
//   effectPlay(int id, String path, boolean loop, float pitch, float pan, float gain)
//       "(ILjava/lang/String;ZFFF)V", pan -1 (left) to 1 (right)
//   effectStop(int id), effectPause(int id), effectResume(int id)  "(I)V"
//   effectStopAll(), effectPauseAll(), effectResumeAll()  "()V"; the resume gives back what the
//       pause held and nothing else (an effect the game had paused stays so), as SoundPool's
//       autoPause and autoResume do
// The volume goes once as the backend is set, before the game has asked for any.
class JniAudioBackend : public AudioBackend {
public:
    // The host outlives the backend: the backend goes before the host is let go.
    explicit JniAudioBackend(JniHostActivity& host) : host_(host) {}

    // True even when the app has no player for it, as for the effects.
    bool playMusic(const std::string& path, bool loop) override;
    void stopMusic() override;
    void setMusicVolume(float volume) override;
    // True even when the app has no player for it: whether the sound loads is the app's affair.
    bool playEffect(uint32_t id, const std::string& path, bool loop, float pitch, float pan,
                    float gain) override;
    void stopEffect(uint32_t id) override;
    void pauseEffect(uint32_t id) override;
    void resumeEffect(uint32_t id) override;
    void stopAllEffects() override;
    void pauseMusic() override;
    void resumeMusic() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;

private:
    void call(const char* name);
    void callWithId(const char* name, uint32_t id);
    // The path relative to the content root as a new local string; null when the VM had no room.
    jstring javaPath(JNIEnv* env, const std::string& path);

    JniHostActivity& host_;
};

}  // namespace eng
#endif
