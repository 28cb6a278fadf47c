#include "engine/audio/mixer_library.hpp"

#include <map>
#include <mutex>

#include "engine/base/shared_library.hpp"

namespace eng {

namespace {

struct Loaded {
    MixerLibrary functions;
    bool complete = false;
    std::string error;
};

Loaded load(const std::string& name) {
    Loaded loaded;
    SharedLibrary library = SharedLibrary::open({name});
    MixerLibrary& m = loaded.functions;
    bool complete = library.loaded();
    auto find = [&library, &complete](auto& function, const char* name) {
        complete = library.find(function, name) && complete;
    };
    if (complete) {
        find(m.openAudio, "Mix_OpenAudio");
        find(m.querySpec, "Mix_QuerySpec");
        find(m.allocateChannels, "Mix_AllocateChannels");
        find(m.channelFinished, "Mix_ChannelFinished");
        find(m.loadWavRw, "Mix_LoadWAV_RW");
        find(m.loadMusicTypeRw, "Mix_LoadMUSType_RW");
        find(m.quickLoadRaw, "Mix_QuickLoad_RAW");
        find(m.freeChunk, "Mix_FreeChunk");
        find(m.freeMusic, "Mix_FreeMusic");
        find(m.playChannelTimed, "Mix_PlayChannelTimed");
        find(m.playMusic, "Mix_PlayMusic");
        find(m.haltChannel, "Mix_HaltChannel");
        find(m.haltMusic, "Mix_HaltMusic");
        find(m.playing, "Mix_Playing");
        find(m.playingMusic, "Mix_PlayingMusic");
        find(m.paused, "Mix_Paused");
        find(m.pausedMusic, "Mix_PausedMusic");
        find(m.pause, "Mix_Pause");
        find(m.resume, "Mix_Resume");
        find(m.pauseMusic, "Mix_PauseMusic");
        find(m.resumeMusic, "Mix_ResumeMusic");
        find(m.volume, "Mix_Volume");
        find(m.volumeMusic, "Mix_VolumeMusic");
        find(m.setPanning, "Mix_SetPanning");
        find(m.closeAudio, "Mix_CloseAudio");
        find(m.quit, "Mix_Quit");
    }
    loaded.complete = complete;
    if (!complete) loaded.error = "cannot use the sound mixer library: " + library.error();
    return loaded;
}

}  // namespace

const char* MixerLibrary::defaultName() {
    return GAME_MIXER_LIBRARY;
}

const MixerLibrary* MixerLibrary::get(const std::string& name, std::string* why) {
    static std::mutex mutex;
    static auto* tables = new std::map<std::string, Loaded>;  // never destroyed: kept open
    std::lock_guard lock(mutex);
    auto it = tables->find(name);
    if (it == tables->end()) it = tables->emplace(name, load(name)).first;
    if (!it->second.complete && why) *why = it->second.error;
    return it->second.complete ? &it->second.functions : nullptr;
}

}  // namespace eng
