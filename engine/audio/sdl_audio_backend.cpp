#include "engine/audio/sdl_audio_backend.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/audio/mixer_library.hpp"
#include "engine/audio/pitch_shift.hpp"
#include "engine/audio/sound_file.hpp"
#include "engine/base/diagnostics.hpp"
#include "engine/base/log.hpp"
#include "engine/base/main_queue.hpp"

namespace eng {

namespace {

constexpr const char* kTag = "audio";
constexpr int kMaxChannels = 64;

// Which effect id each channel is playing; 0 for none. The mixer's finished call-back runs on
// the audio thread and only ever clears an entry; only the main thread writes ids.
std::array<std::atomic<uint32_t>, kMaxChannels> channelIds;
std::atomic<bool> backendOpen{false};

// The mixer the open backend plays through: set before a backend exists, which is the only
// time the functions below are called.
std::atomic<const MixerLibrary*> openMixer{nullptr};

const MixerLibrary& mix() {
    return *openMixer.load(std::memory_order_relaxed);
}

void onChannelFinished(int channel) {
    if (channel >= 0 && channel < kMaxChannels) channelIds[channel].store(0);
}

int toMixVolume(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// SDL_RWFromFile plus the *_RW loaders look at the data itself; the loaders that take a file
// name trust the extension first and would hand WAV data named ".mp3" to the MP3 decoder. A
// refused file leaves its reason as the SDL error, where callers look for it.
SDL_RWops* openCheckedSound(const std::string& path) {
    const std::string problem = soundFileProblem(path);
    if (!problem.empty()) {
        SDL_SetError("%s", problem.c_str());
        return nullptr;
    }
    return SDL_RWFromFile(path.c_str(), "rb");
}

Mix_Chunk* loadChunkByContent(const std::string& path) {
    SDL_RWops* rw = openCheckedSound(path);
    if (!rw) return nullptr;
    return mix().loadWavRw(rw, 1);
}

Mix_Music* loadMusicByContent(const std::string& path) {
    SDL_RWops* rw = openCheckedSound(path);
    if (!rw) return nullptr;
    return mix().loadMusicTypeRw(rw, MUS_NONE, 1);
}

}  // namespace

struct SdlAudioBackend::State {
    struct Effect {
        Mix_Chunk* chunk = nullptr;
        // Pitched copies are quick-loaded from samples we own; the chunk only points at them.
        std::vector<int16_t> samples;
    };

    int channels = 0;
    int deviceChannels = 2;
    Uint16 deviceFormat = AUDIO_S16SYS;
    std::map<std::pair<std::string, int>, Effect> effects;  // key: path and pitch in 1/1000
    std::unordered_map<std::string, Mix_Music*> music;
    // When each channel was last started, to know which one to take over when all are busy.
    std::vector<uint64_t> startedAt;
    uint64_t playCount = 0;
    std::vector<bool> looping;
    // Channels pauseAllEffects held: only these carry on at resumeAllEffects.
    std::vector<bool> held;

    Mix_Chunk* effect(const std::string& path, float pitch);
    int channelOf(uint32_t id) const;
    int freeChannel();
};

Mix_Chunk* SdlAudioBackend::State::effect(const std::string& path, float pitch) {
    const int milli = static_cast<int>(std::lround(pitch * 1000.0f));
    auto key = std::make_pair(path, milli);
    if (auto it = effects.find(key); it != effects.end()) return it->second.chunk;

    if (milli == 1000) {
        Mix_Chunk* chunk = loadChunkByContent(path);
        if (!chunk) return nullptr;
        effects[key].chunk = chunk;
        return chunk;
    }
    // Pitch is approximated by resampling the decoded sound (it also changes its length), and
    // only for 16-bit output; anything else plays at its own pitch. The game itself always asks
    // for 1.0.
    Mix_Chunk* base = effect(path, 1.0f);
    if (!base) return nullptr;
    if (SDL_AUDIO_BITSIZE(deviceFormat) != 16 || milli <= 0) return base;
    const std::size_t frames = base->alen / (2u * static_cast<unsigned>(deviceChannels));
    Effect pitched;
    pitched.samples = pitchShift(reinterpret_cast<const int16_t*>(base->abuf), frames,
                                 deviceChannels, static_cast<float>(milli) / 1000.0f);
    if (pitched.samples.empty()) return base;
    pitched.chunk = mix().quickLoadRaw(reinterpret_cast<Uint8*>(pitched.samples.data()),
                                       static_cast<Uint32>(pitched.samples.size() * 2));
    if (!pitched.chunk) return base;
    return (effects[key] = std::move(pitched)).chunk;
}

int SdlAudioBackend::State::channelOf(uint32_t id) const {
    if (id == 0) return -1;
    for (int c = 0; c < channels; ++c) {
        if (channelIds[c].load() == id) return c;
    }
    return -1;
}

int SdlAudioBackend::State::freeChannel() {
    // A channel is free once its finished call-back has cleared it and the mixer agrees.
    for (int c = 0; c < channels; ++c) {
        if (channelIds[c].load() == 0 && !mix().playing(c)) return c;
    }
    // All busy: take over the oldest one-shot effect, or else the oldest loop.
    int victim = -1;
    for (int pass = 0; pass < 2 && victim < 0; ++pass) {
        for (int c = 0; c < channels; ++c) {
            if (pass == 0 && looping[c]) continue;
            if (victim < 0 || startedAt[c] < startedAt[victim]) victim = c;
        }
    }
    mix().haltChannel(victim);
    channelIds[victim].store(0);
    return victim;
}

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::open(int channels) {
    return open(channels, MixerLibrary::defaultName());
}

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::open(int channels,
                                                       const std::string& mixerLibrary) {
    channels = std::clamp(channels, 1, kMaxChannels);
    if (backendOpen.exchange(true)) {
        Log::write(LogPriority::Error, kTag, "an SDL audio backend is already open");
        return nullptr;
    }
    std::string why;
    const MixerLibrary* mixer = MixerLibrary::get(mixerLibrary, &why);
    if (!mixer) {
        // Recorded on the main thread, where engine errors are kept; the game plays on silently.
        MainQueue::instance().post(
            [why] { Diagnostics::error(why + ": the game plays silently"); });
        backendOpen = false;
        return nullptr;
    }
    openMixer = mixer;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::printf(LogPriority::Error, kTag, "cannot start SDL audio: %s", SDL_GetError());
        backendOpen = false;
        return nullptr;
    }
    if (mix().openAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::printf(LogPriority::Error, kTag, "cannot open the audio device: %s", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        backendOpen = false;
        return nullptr;
    }
    auto state = std::make_unique<State>();
    int frequency = 0;
    int deviceChannels = 0;
    mix().querySpec(&frequency, &state->deviceFormat, &deviceChannels);
    state->deviceChannels = std::max(1, deviceChannels);
    state->channels = mix().allocateChannels(channels);
    state->startedAt.assign(static_cast<std::size_t>(state->channels), 0);
    state->looping.assign(static_cast<std::size_t>(state->channels), false);
    state->held.assign(static_cast<std::size_t>(state->channels), false);
    for (auto& id : channelIds) id.store(0);
    mix().channelFinished(onChannelFinished);
    Log::printf(LogPriority::Info, kTag, "audio open: %d Hz, %d channels out, %d mixing channels",
                frequency, state->deviceChannels, state->channels);
    return std::unique_ptr<SdlAudioBackend>(new SdlAudioBackend(std::move(state)));
}

SdlAudioBackend::SdlAudioBackend(std::unique_ptr<State> state) : state_(std::move(state)) {}

SdlAudioBackend::~SdlAudioBackend() {
    mix().haltMusic();
    mix().haltChannel(-1);
    mix().channelFinished(nullptr);
    for (auto& [key, effect] : state_->effects) mix().freeChunk(effect.chunk);
    for (auto& [path, music] : state_->music) mix().freeMusic(music);
    state_.reset();
    mix().closeAudio();
    mix().quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    for (auto& id : channelIds) id.store(0);
    backendOpen = false;
}

bool SdlAudioBackend::playMusic(const std::string& path, bool loop) {
    auto it = state_->music.find(path);
    if (it == state_->music.end()) {
        Mix_Music* music = loadMusicByContent(path);
        if (!music) {
            Diagnostics::error("cannot play music \"" + path + "\": " + Mix_GetError());
            return false;
        }
        it = state_->music.emplace(path, music).first;
    }
    // Mix_PlayMusic replaces whatever was playing and starts from the beginning.
    if (mix().playMusic(it->second, loop ? -1 : 1) != 0) {
        Diagnostics::error("cannot play music \"" + path + "\": " + Mix_GetError());
        return false;
    }
    return true;
}

void SdlAudioBackend::stopMusic() {
    mix().haltMusic();
}

void SdlAudioBackend::setMusicVolume(float volume) {
    mix().volumeMusic(toMixVolume(volume));
}

bool SdlAudioBackend::playEffect(uint32_t id, const std::string& path, bool loop, float pitch,
                                 float pan, float gain) {
    Mix_Chunk* chunk = state_->effect(path, pitch);
    if (!chunk) {
        Log::printf(LogPriority::Warn, kTag, "cannot load \"%s\": %s", path.c_str(),
                    Mix_GetError());
        return false;
    }
    const int channel = state_->freeChannel();
    mix().volume(channel, toMixVolume(gain));
    // Constant loudness at the centre, the far side fading out towards the edges.
    pan = std::clamp(pan, -1.0f, 1.0f);
    const auto left = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f - pan)));
    const auto right = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f + pan)));
    mix().setPanning(channel, left, right);
    // The id goes in before the sound starts, so a sound that ends at once still clears it.
    channelIds[channel].store(id);
    state_->startedAt[static_cast<std::size_t>(channel)] = ++state_->playCount;
    state_->looping[static_cast<std::size_t>(channel)] = loop;
    state_->held[static_cast<std::size_t>(channel)] = false;
    if (mix().playChannelTimed(channel, chunk, loop ? -1 : 0, -1) < 0) {
        channelIds[channel].store(0);
        Log::printf(LogPriority::Warn, kTag, "cannot play \"%s\": %s", path.c_str(),
                    Mix_GetError());
        return false;
    }
    return true;
}

void SdlAudioBackend::stopEffect(uint32_t id) {
    const int channel = state_->channelOf(id);
    if (channel < 0) return;
    mix().haltChannel(channel);
    channelIds[channel].store(0);
}

void SdlAudioBackend::pauseEffect(uint32_t id) {
    const int channel = state_->channelOf(id);
    if (channel >= 0) mix().pause(channel);
}

void SdlAudioBackend::resumeEffect(uint32_t id) {
    const int channel = state_->channelOf(id);
    if (channel >= 0) mix().resume(channel);
}

void SdlAudioBackend::stopAllEffects() {
    mix().haltChannel(-1);
    for (int c = 0; c < state_->channels; ++c) channelIds[c].store(0);
}

void SdlAudioBackend::pauseMusic() {
    mix().pauseMusic();
}

void SdlAudioBackend::resumeMusic() {
    mix().resumeMusic();
}

void SdlAudioBackend::pauseAllEffects() {
    for (int c = 0; c < state_->channels; ++c) {
        const bool sounding = mix().playing(c) != 0 && mix().paused(c) == 0;
        state_->held[static_cast<std::size_t>(c)] = sounding;
        if (sounding) mix().pause(c);
    }
}

void SdlAudioBackend::resumeAllEffects() {
    for (int c = 0; c < state_->channels; ++c) {
        if (!state_->held[static_cast<std::size_t>(c)]) continue;
        state_->held[static_cast<std::size_t>(c)] = false;
        mix().resume(c);
    }
}

bool SdlAudioBackend::isMusicPlaying() const {
    return mix().playingMusic() != 0;
}

bool SdlAudioBackend::isMusicPaused() const {
    return mix().pausedMusic() != 0;
}

float SdlAudioBackend::musicVolume() const {
    return static_cast<float>(mix().volumeMusic(-1)) / MIX_MAX_VOLUME;
}

bool SdlAudioBackend::isEffectPlaying(uint32_t id) const {
    const int channel = state_->channelOf(id);
    return channel >= 0 && mix().playing(channel) != 0;
}

bool SdlAudioBackend::isEffectPaused(uint32_t id) const {
    const int channel = state_->channelOf(id);
    return channel >= 0 && mix().paused(channel) != 0;
}

std::size_t SdlAudioBackend::cachedEffectCount() const {
    return state_->effects.size();
}

std::size_t SdlAudioBackend::cachedMusicCount() const {
    return state_->music.size();
}

}  // namespace eng
