#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/audio_engine.hpp"

namespace eng {

// Plays through SDL_mixer. Files are recognised by their bytes, not their names: the game asks
// for ".mp3" names while the content holds WAV data under them. Loaded music and effects stay
// cached by path for the life of the backend, so replaying a sound never touches the disk.
//
// SDL_mixer is process-wide, so only one backend can be open at a time.
class SdlAudioBackend : public AudioBackend {
public:
    static constexpr int kDefaultChannels = 32;

    // Opens the audio device (44.1 kHz stereo). Returns nullptr, after logging why, when the
    // device cannot be opened or another backend is already open.
    static std::unique_ptr<SdlAudioBackend> open(int channels = kDefaultChannels);
    // The same through the mixer library of that name (as the loader knows it) rather than the
    // build's own; a library that cannot be used is an engine error (recorded through the main
    // queue) and gives nullptr. SDL_mixer is opened when a backend first is, not by the loader.
    static std::unique_ptr<SdlAudioBackend> open(int channels, const std::string& mixerLibrary);
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    bool playMusic(const std::string& path, bool loop) override;
    void stopMusic() override;
    void setMusicVolume(float volume) override;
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

    // What the mixer is doing right now, for the host's state report and for tests.
    bool isMusicPlaying() const;
    bool isMusicPaused() const;
    float musicVolume() const;
    // True while the effect holds a channel, paused or not.
    bool isEffectPlaying(uint32_t id) const;
    bool isEffectPaused(uint32_t id) const;
    std::size_t cachedEffectCount() const;
    std::size_t cachedMusicCount() const;

private:
    struct State;
    explicit SdlAudioBackend(std::unique_ptr<State> state);

    std::unique_ptr<State> state_;
};

}  // namespace eng
