#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "external_tool.hpp"
#include "sounds.hpp"

namespace gen {

// The program that says the spoken lines. flite's "slt" is the clearest voice Debian offers
// that suits small children (a listening machine picks every line of the game's out of the
// others); espeak-ng, less clear, stands in where flite is missing.
struct Speaker {
    enum class Engine { Flite, Espeak };
    Engine engine = Engine::Flite;
    ExternalTool tool;
    explicit operator bool() const { return bool(tool); }
    // "flite" or "espeak-ng", as the generator's line and its stamp name it.
    const char* name() const { return engine == Engine::Flite ? "flite" : "espeak-ng"; }
};

// flite when it is on PATH, else espeak-ng, else an empty speaker.
Speaker findSpeaker();

// A "speech" entry with "words" said in a warm, bright voice at a calm pace, trimmed of its
// silence and normalised to kSpeechPeak (times the entry's "volume"). The entry's "seconds" is
// the longest the line may last (the game starts the next sound after it): a short line is said
// slower where its time allows, by up to a fifth ("slowest" [1.2]: at most that much slower than
// the voice's own pace), and a line that runs long is said faster until it fits. Mono samples at
// kSampleRate. `scratch` is a directory for the synthesizer's file. Throws std::runtime_error when
// the synthesizer fails or the line cannot fit.
std::vector<std::int16_t> speakWords(const Speaker& speaker, const SoundEntry& entry,
                                     const std::filesystem::path& scratch);

// Whether the entry asks for spoken words (a "speech" entry with "words").
bool hasWords(const SoundEntry& entry);

// The samples of a 16-bit PCM mono WAVE file at any rate, resampled to kSampleRate. Throws
// std::runtime_error on anything else.
std::vector<std::int16_t> readWav(const std::string& bytes);

}  // namespace gen
