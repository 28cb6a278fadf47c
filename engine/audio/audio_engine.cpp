/*
 * Keeps the game's sound state and passes its requests to whichever backend is installed, logging
 * them in events_. With no backend the same calls still run, so state and log read as if sound
 * were heard. A worker thread may open the device meanwhile; the finished backend returns through
 * the main queue, and music_, waitingLoops_ and heard_ let it catch up. Music volume is the chosen
 * volume times a duck factor taken from the game clock, so a slide is heard only as update is
 * called repeatedly.
 */
#include "engine/audio/audio_engine.hpp"

#include <algorithm>
#include <cmath>
#include <thread>

#include "engine/audio/sound_file.hpp"
#include "engine/base/diagnostics.hpp"
#include "engine/base/game_clock.hpp"
#include "engine/base/log.hpp"
#include "engine/base/main_queue.hpp"
#include "engine/files/file_utils.hpp"

namespace eng {

AudioEngine& AudioEngine::instance() {
    static AudioEngine* engine = new AudioEngine;  // never destroyed: see services.hpp
    return *engine;
}

// One attempt to open a device. The worker must be joined before this is destroyed, since
// destroying a joinable std::thread ends the program; the join also makes result readable from
// another thread.
struct AudioEngine::Opening {
    std::thread worker;
    std::unique_ptr<AudioBackend> result;  // written by the worker before it posts
};

// Blocks until a device still being opened is done. The new backend is given heard_ because the
// volume may have been set or ducked while there was none.
void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    cancelOpening();
    backend_ = std::move(backend);
    if (backend_) backend_->setMusicVolume(heard_);
}

void AudioEngine::openBackendInBackground(std::function<std::unique_ptr<AudioBackend>()> open) {
    // A device is process-wide: the one open now goes before another is asked for.
    setBackend(nullptr);
    auto opening = std::make_shared<Opening>();
    opening_ = opening;
    Opening* into = opening.get();  // lives until the worker is joined
    // The posted task holds only a weak handle, so a given-up attempt and its backend are freed at
    // once instead of living on until the queue runs.
    std::weak_ptr<Opening> handle = opening;
    opening->worker = std::thread([into, handle, open = std::move(open)] {
        into->result = open();
        MainQueue::instance().post([handle] {
            AudioEngine& engine = AudioEngine::instance();
            // Given up meanwhile (another backend was set): its result went with it.
            if (const auto still = handle.lock(); still && still == engine.opening_)
                engine.adoptOpened();
        });
    });
}

// The join waits for open() to return, however long that takes. The task the worker posted stays
// queued, finds its handle expired and does nothing.
void AudioEngine::cancelOpening() {
    if (!opening_) return;
    opening_->worker.join();
    opening_.reset();
    waitingLoops_.clear();
}

void AudioEngine::adoptOpened() {
    // Moving opening_ out leaves it null, so the cancelOpening inside setBackend returns at once
    // instead of joining a second time.
    const std::shared_ptr<Opening> opening = std::move(opening_);
    opening->worker.join();
    std::vector<WaitingLoop> loops;
    loops.swap(waitingLoops_);
    if (!opening->result) {
        Log::write(LogPriority::Info, "audio", "no sound device: the game plays on silently");
        return;
    }
    setBackend(std::move(opening->result));
    Log::printf(LogPriority::Info, "audio",
                "sound device open; %d effect(s) asked for before it were dropped",
                droppedBeforeOpen_);
    if (music_.playing && !music_.path.empty()) {
        const std::string full = playableFile(music_.path);
        music_.playing = !full.empty() && backend_->playMusic(full, musicLoop_);
        if (music_.playing && paused_) backend_->pauseMusic();
    }
    for (const WaitingLoop& loop : loops) {
        if (!backend_->playEffect(loop.id, loop.file, true, loop.pitch, loop.pan, loop.gain))
            continue;
        // Loops the game paused are paused one by one before pauseAllEffects, so a backend that
        // holds only what is sounding leaves them paused at resumeAllEffects.
        if (loop.paused) backend_->pauseEffect(loop.id);
    }
    if (paused_) backend_->pauseAllEffects();
}

void AudioEngine::record(const std::string& op, const std::string& path, bool loop, uint32_t id,
                         float value) {
    AudioEvent event;
    event.t = GameClock::now();
    event.op = op;
    event.path = path;
    event.loop = loop;
    event.id = id;
    event.value = value;
    events_.push_back(std::move(event));
}

std::string AudioEngine::playableFile(const std::string& name) {
    std::string full = FileUtils::instance().fullPathForFilename(name);
    if (full.empty()) {
        Diagnostics::error("missing sound file \"" + name + "\"");
        return full;
    }
    // Keyed by the full path: names that lead to the same file share one check, and its error
    // carries the first of them. Later calls reuse the entry without examining the file again.
    auto [checked, fresh] = fileProblems_.try_emplace(full);
    if (fresh) {
        checked->second = soundFileProblem(full);
        if (!checked->second.empty())
            Diagnostics::error("cannot play sound file \"" + name + "\": " + checked->second);
    }
    return checked->second.empty() ? full : std::string();
}

void AudioEngine::playBackgroundMusic(const std::string& name, bool loop) {
    record("playMusic", name, loop, 0);
    music_.path = name;
    musicLoop_ = loop;
    musicHeld_ = false;
    const std::string full = playableFile(name);
    if (full.empty()) {
        music_.playing = false;
        return;
    }
    // The mixer may still refuse what the check passed: then nothing plays, and its reason is
    // the backend's engine error.
    music_.playing = !backend_ || backend_->playMusic(full, loop);
    // events_.back() is still this call's playMusic entry because nothing has been recorded since;
    // a record call added in between would put the file on the wrong event.
    if (music_.playing) events_.back().file = FileUtils::instance().contentRelative(full);
}

void AudioEngine::stopBackgroundMusic() {
    record("stopMusic", music_.path, false, 0);
    music_.playing = false;
    musicHeld_ = false;
    if (backend_) backend_->stopMusic();
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    music_.volume = std::clamp(volume, 0.0f, 1.0f);
    sendMusicVolume(music_.volume * musicDuck());
}

void AudioEngine::sendMusicVolume(float heard) {
    heard_ = heard;
    record("musicVolume", music_.path, false, 0, heard);
    if (backend_) backend_->setMusicVolume(heard);
}

// The last phase is tested first, so each division is reached only inside its own span, where the
// divisor is above zero. With gain 0.4, fall 1, hold 3 and rise 2 from an unducked start, the
// factor is 0.7 at 0.5 s, 0.4 from 1 s to 3 s, 0.7 at 4 s and 1 from 5 s on.
float AudioEngine::musicDuck() const {
    const double now = GameClock::now();
    if (now >= holdEnd_ + rise_) return 1.0f;
    if (now >= holdEnd_) return gain_ + (1.0f - gain_) * float((now - holdEnd_) / rise_);
    if (now >= fallEnd_) return gain_;
    return fromGain_ + (gain_ - fromGain_) * float((now - duckStart_) / (fallEnd_ - duckStart_));
}

void AudioEngine::duckBackgroundMusic(float gain, double fall, double hold, double rise) {
    const double now = GameClock::now();
    const float from = musicDuck();
    gain = std::clamp(gain, 0.0f, 1.0f);
    const bool deeper = from > gain;
    // Down at the same pace whatever the start: a duck that is half down takes half the time.
    fromGain_ = deeper ? from : gain;
    duckStart_ = now;
    // To gain 0.5 with fall 2, a start at 1 takes 2 * 0.5 / 0.5 = 2 s, and a start at 0.75 takes 2
    // * 0.25 / 0.5 = 1 s.
    fallEnd_ =
        deeper && gain < 1.0f ? now + std::max(0.0, fall) * (from - gain) / (1.0f - gain) : now;
    gain_ = gain;
    // An earlier hold matters only while it still runs; once the music is rising, the old holdEnd_
    // is past and the new one wins.
    holdEnd_ = std::max(now + std::max(0.0, hold), from < 1.0f ? holdEnd_ : now);
    rise_ = std::max(0.0, rise);
    update();
}

void AudioEngine::endDuck() {
    const double now = GameClock::now();
    if (holdEnd_ <= now) return;
    // From wherever the fall has got to.
    gain_ = musicDuck();
    fromGain_ = gain_;
    fallEnd_ = now;
    holdEnd_ = now;
}

void AudioEngine::update() {
    const float heard = music_.volume * musicDuck();
    if (std::abs(heard - heard_) > 1e-4f) sendMusicVolume(heard);
}

double AudioEngine::soundSeconds(const std::string& name) {
    const std::string full = FileUtils::instance().fullPathForFilename(name);
    if (full.empty()) return 0;
    auto [timed, fresh] = fileSeconds_.try_emplace(full);
    if (fresh) timed->second = soundFileSeconds(full);
    return timed->second;
}

uint32_t AudioEngine::playEffect(const std::string& name, bool loop, float pitch, float pan,
                                 float gain) {
    uint32_t id = nextId_++;
    record("playEffect", name, loop, id);
    const size_t played = events_.size() - 1;
    events_[played].pitch = pitch;
    events_[played].pan = pan;
    events_[played].gain = gain;
    const std::string full = playableFile(name);
    if (full.empty()) return id;
    events_[played].file = FileUtils::instance().contentRelative(full);
    if (!backend_ && opening_) {
        if (loop) {
            waitingLoops_.push_back({id, full, pitch, pan, gain, false});
        } else {
            ++droppedBeforeOpen_;
        }
        return id;
    }
    if (backend_ && !backend_->playEffect(id, full, loop, pitch, pan, gain)) {
        Diagnostics::error("cannot play sound file \"" + name + "\"");
    }
    return id;
}

void AudioEngine::stopEffect(uint32_t id) {
    record("stopEffect", "", false, id);
    std::erase_if(waitingLoops_, [id](const WaitingLoop& loop) { return loop.id == id; });
    if (backend_) backend_->stopEffect(id);
}

void AudioEngine::pauseEffect(uint32_t id) {
    record("pauseEffect", "", false, id);
    for (WaitingLoop& loop : waitingLoops_) loop.paused = loop.paused || loop.id == id;
    if (backend_) backend_->pauseEffect(id);
}

void AudioEngine::resumeEffect(uint32_t id) {
    record("resumeEffect", "", false, id);
    for (WaitingLoop& loop : waitingLoops_) loop.paused = loop.paused && loop.id != id;
    if (backend_) backend_->resumeEffect(id);
}

void AudioEngine::stopAllEffects() {
    record("stopAllEffects", "", false, 0);
    waitingLoops_.clear();
    if (backend_) backend_->stopAllEffects();
}

void AudioEngine::pauseAll() {
    if (paused_) return;
    paused_ = true;
    // Remembered so that resumeAll wakes only music that was playing here; music_.playing itself
    // stays true through the pause.
    musicHeld_ = music_.playing;
    if (musicHeld_) {
        record("pauseMusic", music_.path, false, 0);
        if (backend_) backend_->pauseMusic();
    }
    record("pauseAllEffects", "", false, 0);
    if (backend_) backend_->pauseAllEffects();
}

void AudioEngine::resumeAll() {
    if (!paused_) return;
    paused_ = false;
    if (musicHeld_) {
        musicHeld_ = false;
        record("resumeMusic", music_.path, false, 0);
        if (backend_) backend_->resumeMusic();
    }
    record("resumeAllEffects", "", false, 0);
    if (backend_) backend_->resumeAllEffects();
}

// An opening under way goes on, and its backend is still adopted. Files are examined afresh, so a
// damaged one is reported again.
void AudioEngine::reset() {
    paused_ = false;
    musicHeld_ = false;
    music_ = MusicState{};
    musicLoop_ = false;
    waitingLoops_.clear();
    droppedBeforeOpen_ = 0;
    events_.clear();
    nextId_ = 1;
    fileProblems_.clear();
    fileSeconds_.clear();
    duckStart_ = fallEnd_ = holdEnd_ = rise_ = 0;
    fromGain_ = gain_ = heard_ = 1;
}

}  // namespace eng
