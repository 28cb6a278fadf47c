#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace gen {

constexpr int kSampleRate = 22050;

// The peak each kind of sound is normalised to, of full scale (the entry's "volume" scales it).
// The music and a spoken line over it add up to less than full scale, so a line said over the
// music at full volume never clips, and the music sits below the voice.
constexpr float kEffectPeak = 0.8f;
constexpr float kSpeechPeak = 0.58f;
constexpr float kMusicPeak = 0.38f;

// One sound of the manifest. `params` holds the kind's knobs (pitch, seconds, notes, count...).
struct SoundEntry {
    std::string name;
    std::string kind;
    nlohmann::json params = nlohmann::json::object();
};

const std::vector<std::string_view>& soundKinds();
// Mono samples at kSampleRate. Deterministic: the same entry gives the same samples. The name
// seeds the noise and a slight detune, so two entries never come out identical by accident.
// Throws std::invalid_argument on an unknown kind or a length outside what the kind allows.
std::vector<std::int16_t> synthesize(const SoundEntry& entry);
// A complete RIFF WAVE file: 16-bit PCM, mono, kSampleRate.
std::string wavFile(const std::vector<std::int16_t>& samples);

}  // namespace gen
