#pragma once

#include <SDL_mixer.h>

#include <string>

namespace eng {

// SDL_mixer's functions the SDL audio backend plays through, found in the library when the
// sound device is first opened (on the audio worker, after the first picture) rather than by the
// loader before main: the mixer brings its decoders and their libraries, some sixty of them,
// which the first picture has no use for.
struct MixerLibrary {
    decltype(&::Mix_OpenAudio) openAudio = nullptr;
    decltype(&::Mix_QuerySpec) querySpec = nullptr;
    decltype(&::Mix_AllocateChannels) allocateChannels = nullptr;
    decltype(&::Mix_ChannelFinished) channelFinished = nullptr;
    decltype(&::Mix_LoadWAV_RW) loadWavRw = nullptr;
    decltype(&::Mix_LoadMUSType_RW) loadMusicTypeRw = nullptr;
    decltype(&::Mix_QuickLoad_RAW) quickLoadRaw = nullptr;
    decltype(&::Mix_FreeChunk) freeChunk = nullptr;
    decltype(&::Mix_FreeMusic) freeMusic = nullptr;
    decltype(&::Mix_PlayChannelTimed) playChannelTimed = nullptr;
    decltype(&::Mix_PlayMusic) playMusic = nullptr;
    decltype(&::Mix_HaltChannel) haltChannel = nullptr;
    decltype(&::Mix_HaltMusic) haltMusic = nullptr;
    decltype(&::Mix_Playing) playing = nullptr;
    decltype(&::Mix_PlayingMusic) playingMusic = nullptr;
    decltype(&::Mix_Paused) paused = nullptr;
    decltype(&::Mix_PausedMusic) pausedMusic = nullptr;
    decltype(&::Mix_Pause) pause = nullptr;
    decltype(&::Mix_Resume) resume = nullptr;
    decltype(&::Mix_PauseMusic) pauseMusic = nullptr;
    decltype(&::Mix_ResumeMusic) resumeMusic = nullptr;
    decltype(&::Mix_Volume) volume = nullptr;
    decltype(&::Mix_VolumeMusic) volumeMusic = nullptr;
    decltype(&::Mix_SetPanning) setPanning = nullptr;
    decltype(&::Mix_CloseAudio) closeAudio = nullptr;
    decltype(&::Mix_Quit) quit = nullptr;

    // The name the loader knows the mixer the build was made against by (its soname).
    static const char* defaultName();
    // The library of that name, opened and searched on the first call for it from any thread
    // and kept for the process; nullptr when it cannot be opened or lacks a function, *why then
    // saying which.
    static const MixerLibrary* get(const std::string& name, std::string* why);
};

}  // namespace eng
