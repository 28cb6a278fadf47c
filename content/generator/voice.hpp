#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "external_tool.hpp"
#include "sounds.hpp"

namespace gen {

// A "speech" entry with "words" said by espeak-ng in a bright, child-friendly voice, trimmed of
// its silence and normalised like every synthesized sound. The entry's "seconds" is the longest
// the line may last (the game starts the next sound after it): a line that runs longer is said
// faster until it fits. Mono samples at kSampleRate. `scratch` is a directory for the
// synthesizer's file. Throws std::runtime_error when espeak-ng fails or the line cannot fit.
std::vector<std::int16_t> speakWords(const ExternalTool& espeak, const SoundEntry& entry,
                                     const std::filesystem::path& scratch);

// Whether the entry asks for spoken words (a "speech" entry with "words").
bool hasWords(const SoundEntry& entry);

// The samples of a 16-bit PCM mono WAVE file at any rate, resampled to kSampleRate. Throws
// std::runtime_error on anything else.
std::vector<std::int16_t> readWav(const std::string& bytes);

}  // namespace gen
