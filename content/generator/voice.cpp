#include "voice.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace gen {

namespace {

// Does no bounds check; readWav() makes sure the bytes exist before calling it.
std::uint32_t le32(const std::string& b, size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + size_t(i)]);
    return v;
}
std::uint16_t le16(const std::string& b, size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                      static_cast<unsigned char>(b[at + 1]) << 8);
}

// A file that cannot be opened gives an empty string, which readWav() rejects.
std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Quiet lead-in and tail cut off, a few milliseconds kept so the voice does not start on a
// click, then faded at both ends and brought to the same loudness as the synthesized sounds.
std::vector<std::int16_t> tidy(std::vector<std::int16_t> s, float volume) {
    const int quiet = 400;
    auto loud = [&](std::int16_t v) { return std::abs(int(v)) > quiet; };
    auto first = std::find_if(s.begin(), s.end(), loud);
    auto last = std::find_if(s.rbegin(), s.rend(), loud).base();
    if (first >= last) return {};
    const long margin = kSampleRate / 50;
    long from = std::max(0L, long(first - s.begin()) - margin);
    long to = std::min(long(s.size()), long(last - s.begin()) + margin);
    std::vector<float> out(s.begin() + from, s.begin() + to);
    const size_t fade = kSampleRate / 100;
    for (size_t i = 0; i < fade && i < out.size(); ++i) {
        float g = float(i) / float(fade);
        out[i] *= g;
        out[out.size() - 1 - i] *= g;
    }
    float peak = 0;
    for (float v : out) peak = std::max(peak, std::abs(v));
    float gain = peak > 0 ? kSpeechPeak * volume * 32767.0f / peak : 0.0f;
    std::vector<std::int16_t> result(out.size());
    for (size_t i = 0; i < out.size(); ++i)
        result[i] = std::int16_t(std::lround(std::clamp(out[i] * gain, -32767.0f, 32767.0f)));
    return result;
}

}  // namespace

bool hasWords(const SoundEntry& entry) {
    return entry.kind == "speech" && entry.params.is_object() && entry.params.contains("words");
}

std::vector<std::int16_t> readWav(const std::string& b) {
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0)
        throw std::runtime_error("not a WAVE file");
    std::uint32_t rate = 0;
    bool pcm16mono = false;
    // The format chunk must come before the data chunk; unknown chunks are skipped.
    for (size_t at = 12; at + 8 <= b.size();) {
        std::string id = b.substr(at, 4);
        size_t size = le32(b, at + 4), body = at + 8;
        // A writer that streams may leave the data size unknown: take what is there.
        size = std::min(size, b.size() - body);
        if (id == "fmt " && size >= 16) {
            pcm16mono = le16(b, body) == 1 && le16(b, body + 2) == 1 && le16(b, body + 14) == 16;
            rate = le32(b, body + 4);
        } else if (id == "data") {
            if (!pcm16mono || rate == 0) throw std::runtime_error("not 16-bit PCM mono");
            std::vector<std::int16_t> in(size / 2);
            for (size_t i = 0; i < in.size(); ++i)
                in[i] = static_cast<std::int16_t>(le16(b, body + 2 * i));
            if (rate == kSampleRate) return in;
            // Linear interpolation: from 44100 Hz, output i reads input 2i; from 11025 Hz, output
            // 1 is the mean of inputs 0 and 1. Near the end both indices stop at the last sample.
            std::vector<std::int16_t> out(size_t(double(in.size()) * kSampleRate / rate));
            for (size_t i = 0; i < out.size(); ++i) {
                double x = double(i) * rate / kSampleRate;
                size_t k = std::min(size_t(x), in.size() - 1), k1 = std::min(k + 1, in.size() - 1);
                double t = x - double(k);
                out[i] = std::int16_t(std::lround(in[k] * (1 - t) + in[k1] * t));
            }
            return out;
        }
        // RIFF pads odd chunks to an even length: a 5-byte body advances by 6.
        at = body + size + (size & 1);
    }
    throw std::runtime_error("no sound data");
}

Speaker findSpeaker() {
    if (ExternalTool flite = findOnPath("flite")) return {Speaker::Engine::Flite, flite};
    if (ExternalTool espeak = findOnPath("espeak-ng")) return {Speaker::Engine::Espeak, espeak};
    return {};
}

namespace {

// The line said once; `stretch` above 1 is slower than the voice's own pace, below 1 faster.
std::vector<std::int16_t> say(const Speaker& speaker, const SoundEntry& entry, float stretch,
                              const std::filesystem::path& file) {
    const nlohmann::json& p = entry.params;
    const std::string words = p.at("words").get<std::string>();
    std::vector<std::string> args;
    if (speaker.engine == Speaker::Engine::Flite) {
        // slt, raised from her own 160 Hz or so to a bright 220 Hz (flite moves the pitch and
        // keeps the voice's timbre), her intonation left as it is.
        const std::string voice = p.value("voice", std::string("slt"));
        const std::string pitch = std::to_string(p.value("voicePitch", 220));
        args = {"-voice", voice,
                "--setf", "int_f0_target_mean=" + pitch,
                "--setf", "duration_stretch=" + std::to_string(stretch),
                "-t",     words,
                "-o",     file.string()};
    } else {
        // espeak-ng's clearest female voice for a listening machine, at its own pitch range.
        const std::string speed = std::to_string(int(std::lround(150 / stretch)));
        args = {"-v", "en-us+f2", "-p", "60", "-s", speed, "-w", file.string(), words};
    }
    if (!runTool(speaker.tool, args))
        throw std::runtime_error(entry.name + ": " + speaker.name() + " failed on \"" + words +
                                 "\"");
    std::vector<std::int16_t> said = tidy(readWav(readFile(file)), p.value("volume", 1.0f));
    std::filesystem::remove(file);
    if (said.empty())
        throw std::runtime_error(entry.name + ": " + speaker.name() + " said nothing");
    return said;
}

}  // namespace

std::vector<std::int16_t> speakWords(const Speaker& speaker, const SoundEntry& entry,
                                     const std::filesystem::path& scratch) {
    const float longest = entry.params.value("seconds", 1.5f);
    std::string stem = entry.name;
    std::replace(stem.begin(), stem.end(), '/', '_');
    const std::filesystem::path file = scratch / (stem + ".voice.wav");
    auto seconds = [](const std::vector<std::int16_t>& s) { return float(s.size()) / kSampleRate; };

    std::vector<std::int16_t> said = say(speaker, entry, 1.0f, file);
    if (seconds(said) <= longest) {
        // A small listener follows a slower line better: slow it, by a fifth at most (the
        // entry's "slowest"), into the time it has, a little of which is left free.
        const float slowest = entry.params.value("slowest", 1.2f);
        const float slower = std::min(slowest, 0.92f * longest / seconds(said));
        if (slower > 1.02f) {
            std::vector<std::int16_t> calm = say(speaker, entry, slower, file);
            if (seconds(calm) <= longest) return calm;
        }
        return said;
    }
    float stretch = 1.0f;
    for (int attempt = 0; attempt < 4; ++attempt) {
        stretch *= longest / seconds(said) / 1.05f;
        if (stretch < 0.58f) break;  // past a quick adult's pace a child loses the words
        said = say(speaker, entry, stretch, file);
        if (seconds(said) <= longest) return said;
    }
    const std::string words = entry.params.at("words").get<std::string>();
    throw std::runtime_error(entry.name + ": \"" + words + "\" does not fit in " +
                             std::to_string(longest) + " s; shorten it or allow more time");
}

}  // namespace gen
