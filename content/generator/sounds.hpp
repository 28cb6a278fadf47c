#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace gen {

constexpr int kSampleRate = 22050;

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
