#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace eng {

// What actually makes sound. The engine always records every call itself (AudioEngine below),
// so a backend only has to play; the default backend is silent.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    // Paths are full paths, already resolved through the search paths. Returns false when the
    // file could not be loaded or played (the backend has recorded why).
    virtual bool playMusic(const std::string& path, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void setMusicVolume(float volume) = 0;
    // Returns false when the file could not be loaded.
    virtual bool playEffect(uint32_t id, const std::string& path, bool loop, float pitch, float pan,
                            float gain) = 0;
    virtual void stopEffect(uint32_t id) = 0;
    virtual void pauseEffect(uint32_t id) = 0;
    virtual void resumeEffect(uint32_t id) = 0;
    virtual void stopAllEffects() = 0;
    // The app left the screen and came back: the music holds where it is and carries on, and
    // every effect sounding at the pause carries on with it (not one the game paused itself).
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
};

struct AudioEvent {
    double t = 0;
    std::string op;    // "playMusic", "stopMusic", "musicVolume", "playEffect", "stopEffect", ...
    std::string path;  // the name the game asked for
    bool loop = false;
    uint32_t id = 0;
    float value = 0;  // volume for "musicVolume"
    // "playMusic" and "playEffect" of a file that plays: where the name led, relative to the
    // content root (FileUtils::contentRelative); empty when it plays nothing.
    std::string file;
    float pitch = 1, pan = 0, gain = 1;  // "playEffect"
};

struct MusicState {
    std::string path;
    bool playing = false;
    float volume = 1.0f;
};

// The game's single audio facility: one background music and any number of effects.
class AudioEngine {
public:
    static AudioEngine& instance();

    // Replaces the backend at once; a backend still opening in the background is given up.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend* backend() const { return backend_.get(); }
    // Opening a sound device can take a tenth of a second and more (longest where there is no
    // sound card, which it tries every way to find), so the window opens it on a worker thread
    // while the game runs silently. The backend comes back through the main queue and takes
    // over from there: the music asked for meanwhile starts (paused when the app is in the
    // background), as do looping effects still meant to sound; a one-shot effect asked for
    // meanwhile is dropped, for its moment has passed. Both are recorded as always. A null
    // backend (no device) leaves the game silent.
    void openBackendInBackground(std::function<std::unique_ptr<AudioBackend>()> open);
    bool backendOpening() const { return opening_ != nullptr; }
    // One-shot effects asked for while the backend was opening, since the last reset.
    int effectsDroppedBeforeOpen() const { return droppedBeforeOpen_; }

    void playBackgroundMusic(const std::string& name, bool loop);
    // Stops without unloading: the same music can start again at once.
    void stopBackgroundMusic();
    // The volume the game chose; what the backend is given is this times the duck below.
    void setBackgroundMusicVolume(float volume);
    float backgroundMusicVolume() const { return music_.volume; }
    // Lowers the music to `gain` of the chosen volume, sliding down in `fall` seconds (less when
    // it is partly down already), holds it there until `hold` seconds from now, then brings it
    // back in `rise` seconds: so that a voice is heard over it. A duck while ducked holds until
    // the later end. Every step goes to the backend's music volume and is recorded
    // ("musicVolume", the volume heard).
    void duckBackgroundMusic(float gain, double fall, double hold, double rise);
    // The hold ends now: the music rises again as the last duck said.
    void endDuck();
    // The factor the duck puts on the chosen volume now (1 when not ducked).
    float musicDuck() const;
    // Steps the duck to the game clock; the director calls it once a frame.
    void update();
    // How long the sound a name leads to plays, in seconds (soundFileSeconds); 0 when it is
    // missing, unplayable or cannot be timed. Read once a file.
    double soundSeconds(const std::string& name);
    bool isBackgroundMusicPlaying() const { return music_.playing; }

    // Returns a fresh id even when the file is missing (then nothing plays).
    uint32_t playEffect(const std::string& name, bool loop = false, float pitch = 1.0f,
                        float pan = 0.0f, float gain = 1.0f);
    void stopEffect(uint32_t id);
    void pauseEffect(uint32_t id);
    void resumeEffect(uint32_t id);
    void stopAllEffects();
    // The app's trips to the background: the music (when it plays) and the effects hold until
    // resumeAll. A second pause, or a resume without a pause, does nothing.
    void pauseAll();
    void resumeAll();
    bool paused() const { return paused_; }

    const MusicState& music() const { return music_; }
    const std::vector<AudioEvent>& events() const { return events_; }
    // Forgets the recording and the music state; keeps the backend.
    void reset();

private:
    void record(const std::string& op, const std::string& path, bool loop, uint32_t id,
                float value = 0);
    // The file a name leads to, once it is known to be there and playable; else "" after one
    // error for that name (a damaged file is named once a run, not at every play).
    std::string playableFile(const std::string& name);
    // The backend opened in the background arrives, on the main thread.
    void adoptOpened();
    void cancelOpening();

    struct Opening;
    // A looping effect asked for while the backend was opening, until it is stopped.
    struct WaitingLoop {
        uint32_t id;
        std::string file;
        float pitch, pan, gain;
        bool paused;
    };

    std::unique_ptr<AudioBackend> backend_;
    MusicState music_;
    bool musicLoop_ = false;
    std::shared_ptr<Opening> opening_;
    std::vector<WaitingLoop> waitingLoops_;
    int droppedBeforeOpen_ = 0;
    std::vector<AudioEvent> events_;
    uint32_t nextId_ = 1;
    bool paused_ = false;
    // The music was playing at the pause, and nothing has started or stopped it since.
    bool musicHeld_ = false;
    // What is wrong with each file looked at so far ("" for nothing).
    std::map<std::string, std::string> fileProblems_;
    std::map<std::string, double> fileSeconds_;
    // The duck: from fromGain_ at duckStart_ down to gain_ by fallEnd_, held until holdEnd_,
    // back to 1 by holdEnd_ + rise_. heard_ is the volume the backend was last given.
    double duckStart_ = 0, fallEnd_ = 0, holdEnd_ = 0, rise_ = 0;
    float fromGain_ = 1, gain_ = 1;
    float heard_ = 1;
    void sendMusicVolume(float heard);
};

}  // namespace eng
