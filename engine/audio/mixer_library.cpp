/*
 * Fills a table of SDL_mixer function pointers by looking each one up by name in a library opened
 * at run time. get hands load to loadedOnce, which gives callers the finished table or a null
 * pointer with the reason, so the table has to be obtained before any mixer call is made.
 */
#include "engine/audio/mixer_library.hpp"

#include "engine/base/shared_library.hpp"

namespace eng {

namespace {

LoadedTable<MixerLibrary> load(const std::string& name) {
    LoadedTable<MixerLibrary> loaded;
    SharedLibrary library = SharedLibrary::open({name});
    MixerLibrary& m = loaded.functions;
    if (library.loaded()) {
        // Each pointer is paired with its exported name by hand. A member added to MixerLibrary
        // needs a line here or it stays null, and swapping two names of the same type, such as
        // Mix_PlayingMusic and Mix_PausedMusic, would still compile.
        library.need(m.openAudio, "Mix_OpenAudio");
        library.need(m.querySpec, "Mix_QuerySpec");
        library.need(m.allocateChannels, "Mix_AllocateChannels");
        library.need(m.channelFinished, "Mix_ChannelFinished");
        library.need(m.loadWavRw, "Mix_LoadWAV_RW");
        library.need(m.loadMusicTypeRw, "Mix_LoadMUSType_RW");
        library.need(m.quickLoadRaw, "Mix_QuickLoad_RAW");
        library.need(m.freeChunk, "Mix_FreeChunk");
        library.need(m.freeMusic, "Mix_FreeMusic");
        library.need(m.playChannelTimed, "Mix_PlayChannelTimed");
        library.need(m.playMusic, "Mix_PlayMusic");
        library.need(m.haltChannel, "Mix_HaltChannel");
        library.need(m.haltMusic, "Mix_HaltMusic");
        library.need(m.playing, "Mix_Playing");
        library.need(m.playingMusic, "Mix_PlayingMusic");
        library.need(m.paused, "Mix_Paused");
        library.need(m.pausedMusic, "Mix_PausedMusic");
        library.need(m.pause, "Mix_Pause");
        library.need(m.resume, "Mix_Resume");
        library.need(m.pauseMusic, "Mix_PauseMusic");
        library.need(m.resumeMusic, "Mix_ResumeMusic");
        library.need(m.volume, "Mix_Volume");
        library.need(m.volumeMusic, "Mix_VolumeMusic");
        library.need(m.setPanning, "Mix_SetPanning");
        library.need(m.closeAudio, "Mix_CloseAudio");
        library.need(m.quit, "Mix_Quit");
    }
    loaded.complete = library.complete();
    // One missing function makes the whole table unusable, so callers need not test single
    // pointers.
    if (!loaded.complete) loaded.error = "cannot use the sound mixer library: " + library.error();
    return loaded;
}

}  // namespace

const char* MixerLibrary::defaultName() {
    return GAME_MIXER_LIBRARY;
}

const MixerLibrary* MixerLibrary::get(const std::string& name, std::string* why) {
    return loadedOnce<MixerLibrary>(name, why, load);
}

}  // namespace eng
