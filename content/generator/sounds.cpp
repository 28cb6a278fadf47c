#include "sounds.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace gen {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kTwoPi = 2 * kPi;
constexpr float kDt = 1.0f / kSampleRate;

// Xorshift generator: a state of zero would stay zero for good, so the seed must be non-zero,
// which hashName() ensures.
struct Noise {
    std::uint32_t state;
    float next() {  // -1..1
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Uses the low 16 bits: 0 maps to -1 and 65535 to exactly 1, so unit() can return 1
        // itself.
        return static_cast<float>(state & 0xffffu) / 32767.5f - 1.0f;
    }
    float unit() { return (next() + 1) / 2; }
};

// FNV-1a over the bytes. The cast stops characters above 127 from sign-extending, which would make
// the hash depend on the platform's char.
std::uint32_t hashName(std::string_view s) {
    std::uint32_t h = 2166136261u;
    for (char c : s) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h ? h : 1u;
}

// A resonant band-pass (state-variable filter): the basis of hiss and vowel formants.
struct BandPass {
    // Filter memory carried from sample to sample, so independent streams need their own
    // instances.
    float low = 0, band = 0;
    float run(float in, float freq, float q) {
        // The cap, 4851 Hz at this sample rate, holds the coefficient near 1.27; this kind of
        // filter becomes unstable when it grows too large.
        float f = 2 * std::sin(kPi * std::min(freq, kSampleRate * 0.22f) / kSampleRate);
        float high = in - low - band / q;
        band += f * high;
        low += f * band;
        return band;
    }
};

float semitone(float base, float steps) {
    return base * std::pow(2.0f, steps / 12.0f);
}

// Gentle attack and release so no sound starts or ends with a click.
float envelope(float t, float length, float attack, float release) {
    if (t < 0 || t > length) return 0;
    // Linear ramps: with a 0.02 s attack, t = 0.01 gives 0.5. A zero attack or release switches
    // that ramp off instead of dividing by zero.
    float a = attack > 0 ? std::min(1.0f, t / attack) : 1.0f;
    float r = release > 0 ? std::min(1.0f, (length - t) / release) : 1.0f;
    return a * r;
}

struct Context {
    const nlohmann::json& p;
    float pitch;
    float seconds;
    int count;
    Noise noise;
    std::vector<float> out;

    std::vector<int> notes(std::vector<int> fallback) const {
        return p.contains("notes") ? p.at("notes").get<std::vector<int>>() : fallback;
    }
    void add(size_t i, float v) {
        // Mixes rather than overwrites, so notes may overlap; tails running past the buffer are
        // dropped.
        if (i < out.size()) out[i] += v;
    }
    // Negative times become 0, so a negative length gives an empty loop.
    size_t at(float t) const { return static_cast<size_t>(std::max(0.0f, t) * kSampleRate); }
};

// A struck bell: a few inharmonic partials that fade at different speeds.
void bell(Context& c, float start, float freq, float length, float gain) {
    // Each row is frequency ratio, level and decay rate. Decay is relative to length, so the base
    // partial falls to e^-4, about 0.018, by the end however long the bell rings.
    const float partials[][3] = {
        {1.0f, 1.0f, 4}, {2.01f, 0.5f, 6}, {3.02f, 0.25f, 9}, {4.2f, 0.15f, 12}};
    size_t s = c.at(start), n = c.at(length);
    for (size_t i = 0; i < n; ++i) {
        float t = static_cast<float>(i) * kDt;
        float v = 0;
        for (const auto& pr : partials)
            v += pr[1] * std::sin(kTwoPi * freq * pr[0] * t) * std::exp(-pr[2] * t / length);
        c.add(s + i, gain * v * envelope(t, length, 0.003f, 0.05f));
    }
}

void chime(Context& c) {
    std::vector<int> ns = c.notes({0, 4, 7});
    // Strikes are one step apart and ring to the end of the sound: 0.9 s with three notes gives
    // starts at 0, 0.225 and 0.45 s.
    float step = c.seconds / static_cast<float>(ns.size() + 1);
    for (size_t k = 0; k < ns.size(); ++k)
        bell(c, step * static_cast<float>(k), semitone(c.pitch, static_cast<float>(ns[k])),
             c.seconds - step * static_cast<float>(k), 0.6f);
}

void pop(Context& c) {
    float each = c.seconds / static_cast<float>(c.count);
    for (int k = 0; k < c.count; ++k) {
        float phase = 0, f0 = c.pitch * (1 + 0.12f * static_cast<float>(k % 3));
        size_t s = c.at(each * static_cast<float>(k));
        float len = each * 0.8f;
        for (size_t i = 0; i < c.at(len); ++i) {
            float t = static_cast<float>(i) * kDt;
            // Pitch falls from twice f0 towards 0.6 of it. Phase is summed step by step because
            // sin(kTwoPi * f * t) with a moving f would give the wrong pitch.
            float f = f0 * (0.6f + 1.4f * std::exp(-t * 30));
            phase += kTwoPi * f * kDt;
            c.add(s + i,
                  std::sin(phase) * std::exp(-t * 8 / len) * envelope(t, len, 0.002f, 0.02f));
        }
    }
}

void whoosh(Context& c) {
    float low = c.p.value("low", c.pitch * 0.5f), high = c.p.value("high", c.pitch * 3.0f);
    float each = c.seconds / static_cast<float>(c.count);
    BandPass bp;
    for (size_t i = 0; i < c.out.size(); ++i) {
        float t = static_cast<float>(i) * kDt;
        float local = std::fmod(t, each) / each;  // 0..1 within one stroke
        // Zero at both ends of a stroke, so strokes join silently although one filter runs through
        // them all.
        float sweep = std::sin(kPi * local);
        float f = low + (high - low) * sweep;
        c.out[i] = bp.run(c.noise.next(), f, 1.4f) * sweep * sweep;
    }
}

void click(Context& c) {
    float each = c.seconds / static_cast<float>(c.count);
    for (int k = 0; k < c.count; ++k) {
        // Starts 5% into the slot and lasts at most 90% of it, so neighbouring clicks do not
        // overlap.
        size_t s = c.at(each * static_cast<float>(k) + each * 0.05f);
        float len = std::min(0.06f, each * 0.9f);
        for (size_t i = 0; i < c.at(len); ++i) {
            float t = static_cast<float>(i) * kDt;
            float tick = std::sin(kTwoPi * c.pitch * t) * std::exp(-t * 90);
            c.add(s + i, (0.7f * c.noise.next() * std::exp(-t * 160) + tick) *
                             envelope(t, len, 0.0005f, 0.005f));
        }
    }
}

void sparkle(Context& c) {
    const int scale[] = {0, 2, 4, 7, 9, 12, 14, 16, 19, 21, 24};
    bool descend = c.p.value("descend", false);
    for (int k = 0; k < c.count; ++k) {
        float progress = static_cast<float>(k) / static_cast<float>(std::max(1, c.count - 1));
        float start = progress * c.seconds * 0.7f + c.noise.unit() * 0.03f;
        // A random 0..6 plus a drift of 0..4 reaches index 10 at most, the last entry of the
        // scale. Descending runs the drift backwards.
        int idx = static_cast<int>(c.noise.unit() * 6) +
                  static_cast<int>((descend ? 1 - progress : progress) * 4);
        float f = semitone(c.pitch, static_cast<float>(scale[std::clamp(idx, 0, 10)]));
        // Can be negative when a very short sound meets a late start; at() then yields no samples.
        float len = std::min(0.35f, c.seconds - start);
        size_t s = c.at(start);
        for (size_t i = 0; i < c.at(len); ++i) {
            float t = static_cast<float>(i) * kDt;
            c.add(s + i, 0.5f * std::sin(kTwoPi * f * t) * std::exp(-t * 14) *
                             envelope(t, len, 0.002f, 0.02f));
        }
    }
}

void jingle(Context& c) {
    // A bouncy tune; every note ends inside its own slot, so the file loops without a seam.
    std::vector<int> ns = c.notes({0, 4, 7, 4, 5, 9, 12, 9, 7, 4, 5, 2, 0, 4, 7, 0});
    float slot = c.seconds / static_cast<float>(ns.size());
    const int bass[] = {0, -5, -3, -7};
    for (size_t k = 0; k < ns.size(); ++k) {
        float f = semitone(c.pitch, static_cast<float>(ns[k]));
        // The bass works from an octave lower, keeps its note for four melody notes and sounds on
        // every second one.
        float fb = semitone(c.pitch / 2, static_cast<float>(bass[(k / 4) % 4]));
        size_t s = c.at(slot * static_cast<float>(k));
        float len = slot * 0.92f;
        for (size_t i = 0; i < c.at(len); ++i) {
            float t = static_cast<float>(i) * kDt;
            float env = envelope(t, len, 0.01f, 0.04f) * (0.6f + 0.4f * std::exp(-t * 6));
            float tone = std::sin(kTwoPi * f * t) + 0.3f * std::sin(kTwoPi * 2 * f * t) +
                         0.12f * std::sin(kTwoPi * 3 * f * t);
            float low = (k % 2 == 0) ? 0.5f * std::sin(kTwoPi * fb * t) * std::exp(-t * 5) : 0.0f;
            c.add(s + i, 0.45f * (tone * env + low * envelope(t, len, 0.005f, 0.04f)));
        }
    }
}

// A steady running hiss for a sound the game loops while a tool works (a shower's water, a
// dryer's air): no stroke and no fade. Noise runs on past the loop's end and that run-on is
// crossfaded, at equal power, into the start, so the wrap is as steady as the middle; the
// gentle flutter and the motor's hum go a whole number of times round the loop.
void flow(Context& c) {
    const float low = c.p.value("low", c.pitch * 0.5f), high = c.p.value("high", c.pitch * 3.0f);
    const float hum = c.p.value("hum", 0.0f);
    const size_t n = c.out.size(), fade = std::min(n / 2, c.at(0.12f)), warm = c.at(0.05f);
    std::vector<float> run(warm + n + fade);
    // Two band-passes in series: a flatter band between low and high than one resonance gives.
    BandPass a, b;
    const float centre = std::sqrt(low * high), q = std::max(0.5f, centre / (high - low));
    for (float& v : run) v = b.run(a.run(c.noise.next(), centre, q), centre, q);
    for (size_t i = 0; i < n; ++i) {
        float v = run[warm + i];
        if (i < fade) {
            float x = 0.5f * kPi * static_cast<float>(i) / static_cast<float>(fade);
            v = v * std::sin(x) + run[warm + n + i] * std::cos(x);
        }
        c.out[i] = v;
    }
    const float loop = static_cast<float>(n) * kDt;
    auto cycles = [&](float hz) { return std::max(1.0f, std::round(hz * loop)) / loop; };
    const float flutter = cycles(3.0f), motor = hum > 0 ? cycles(hum) : 0.0f;
    float rms = 0;
    for (float v : c.out) rms += v * v;
    rms = std::sqrt(rms / static_cast<float>(std::max<size_t>(n, 1)));
    for (size_t i = 0; i < n; ++i) {
        float t = static_cast<float>(i) * kDt;
        float v = c.out[i] * (1.0f + 0.06f * std::sin(kTwoPi * flutter * t));
        if (motor > 0)
            v += rms *
                 (0.5f * std::sin(kTwoPi * motor * t) + 0.25f * std::sin(kTwoPi * 2 * motor * t) +
                  0.1f * std::sin(kTwoPi * 3 * motor * t));
        c.out[i] = v;
    }
    // Start (and so end) where the wave crosses zero, so even the first play begins softly.
    size_t best = 0;
    float quietest = 1e9f;
    for (size_t i = 0; i < n; ++i) {
        float around = std::abs(c.out[i]) + std::abs(c.out[(i + n - 1) % n]);
        if (around < quietest) quietest = around, best = i;
    }
    std::rotate(c.out.begin(), c.out.begin() + static_cast<std::ptrdiff_t>(best), c.out.end());
}

// The menus' and levels' music: sixteen bars of a gentle tune in four-four, a soft flute-like
// melody over a broken-chord accompaniment, a warm pad and a light bass, on a plain I-vi-IV-V
// progression that comes home on the loop. Notes ringing past the end are wrapped round to the
// start, so the loop has no seam; `pitch` is the key note, `seconds` the whole loop.
void tune(Context& c) {
    struct Note {
        float beat, beats;
        int step;  // semitones above the key note
    };
    // clang-format off
    const Note melody[] = {
        {0, 1, 7}, {1, 1, 4}, {2, 1, 7}, {3, 1, 12},          // I
        {4, 1, 9}, {5, 1, 7}, {6, 2, 4},                      // vi
        {8, 1, 5}, {9, 1, 9}, {10, 1, 12}, {11, 1, 9},        // IV
        {12, 3, 7},                                           // V
        {16, 1, 7}, {17, 1, 4}, {18, 1, 7}, {19, 1, 12},      // I
        {20, 1, 14}, {21, 1, 12}, {22, 2, 9},                 // vi
        {24, 1, 5}, {25, 1, 9}, {26, 1, 7}, {27, 1, 5},       // ii
        {28, 1, 4}, {29, 1, 2}, {30, 2, 0},                   // I
        {32, 1.5f, 12}, {33.5f, 0.5f, 14}, {34, 1, 12}, {35, 1, 9},  // IV
        {36, 2, 7}, {38, 2, 4},                               // I
        {40, 1, 9}, {41, 1, 12}, {42, 1, 9}, {43, 1, 5},      // ii
        {44, 1, 7}, {45, 1, 11}, {46, 2, 14},                 // V
        {48, 1, 7}, {49, 1, 4}, {50, 1, 7}, {51, 1, 12},      // I
        {52, 1, 9}, {53, 1, 7}, {54, 2, 4},                   // vi
        {56, 1, 5}, {57, 1, 9}, {58, 1, 12}, {59, 1, 14},     // IV
        {60, 2, 11}, {62, 1, 7}, {63, 0.5f, 2},               // V, back to the top
    };
    // clang-format on
    struct Chord {
        int root;  // semitones above the key note, in the octave below it
        int third, fifth;
    };
    const Chord I{0, 4, 7}, vi{-3, 0, 4}, IV{-7, -3, 0}, V{-5, -1, 2}, ii{-10, -7, -3};
    const Chord bars[] = {I, vi, IV, V, I, vi, ii, I, IV, I, ii, V, I, vi, IV, V};
    constexpr int kBars = 16;
    const float beat = c.seconds / (kBars * 4);
    const size_t n = c.out.size();
    auto wrapAdd = [&](float start, float length, auto&& sample) {
        size_t s = c.at(start), len = c.at(length);
        for (size_t i = 0; i < len; ++i) c.out[(s + i) % n] += sample(static_cast<float>(i) * kDt);
    };
    // Melody: a sine with a touch of second harmonic, soft attack, a slow breathy vibrato.
    // Every envelope is measured in beats (u), so the tune keeps its shape at any tempo.
    for (const Note& note : melody) {
        const float f = semitone(c.pitch, static_cast<float>(note.step)), len = note.beats;
        wrapAdd(note.beat * beat, (len + 0.4f) * beat, [&](float t) {
            const float u = t / beat;
            float vib = 1 + 0.004f * std::sin(kTwoPi * 5 * t) * std::min(1.0f, u / 0.5f);
            float ph = kTwoPi * f * vib * t;
            float body = (0.75f + 0.25f * std::exp(-u * 3)) * std::min(1.0f, u / 0.05f);
            float rel = u < len ? 1.0f : std::max(0.0f, 1 - (u - len) / 0.4f);
            return 0.34f * body * rel * (std::sin(ph) + 0.18f * std::sin(2 * ph));
        });
    }
    for (int bar = 0; bar < kBars; ++bar) {
        const Chord& ch = bars[bar];
        const float at = static_cast<float>(bar) * 4 * beat;
        const int tones[] = {ch.root, ch.fifth, ch.third + 12, ch.fifth};
        // Accompaniment: a broken chord on the eighths, a mellow plucked tone that dies away.
        for (int k = 0; k < 8; ++k) {
            const float f = semitone(c.pitch / 2, static_cast<float>(tones[k % 4]));
            wrapAdd(at + static_cast<float>(k) * beat / 2, 1.2f * beat, [&](float t) {
                const float u = t / beat;
                float ph = kTwoPi * f * t;
                float env = std::min(1.0f, u / 0.013f) * std::exp(-u * 2.7f) *
                            std::min(1.0f, (1.2f - u) / 0.08f);
                return 0.13f * env * (std::sin(ph) + 0.2f * std::sin(3 * ph) * std::exp(-u * 7));
            });
        }
        // Pad: the chord held softly under the bar, swelling in and out.
        for (int tone : {ch.root, ch.third, ch.fifth}) {
            const float f = semitone(c.pitch / 2, static_cast<float>(tone));
            wrapAdd(at, 4 * beat, [&](float t) {
                return 0.05f * std::sin(kPi * t / (4 * beat)) * std::sin(kTwoPi * f * t);
            });
        }
        // Bass: the chord's root on the first and third beats, a round sine with a hint of
        // its octave so a small speaker still carries it.
        for (int k = 0; k < 2; ++k) {
            const int step = ch.root < -7 ? ch.root + 12 : ch.root;  // no lower than the IV
            const float f = semitone(c.pitch / 4, static_cast<float>(step));
            wrapAdd(at + static_cast<float>(k) * 2 * beat, 1.8f * beat, [&](float t) {
                const float u = t / beat;
                float ph = kTwoPi * f * t;
                float env = std::min(1.0f, u / 0.017f) * std::exp(-u * 1.3f) *
                            std::min(1.0f, (1.8f - u) / 0.1f);
                return 0.16f * env * (std::sin(ph) + 0.35f * std::sin(2 * ph));
            });
        }
    }
}

void speech(Context& c) {
    // A sing-song babble: a buzzing voice through two vowel formants, one vowel per syllable.
    struct Vowel {
        char name;
        float f1, f2;
    };
    const Vowel vowels[] = {
        {'a', 800, 1200}, {'e', 500, 1900}, {'i', 320, 2300}, {'o', 500, 900}, {'u', 350, 750}};
    std::string pattern = c.p.value("vowels", std::string("aeo"));
    int syllables = c.count;
    float each = c.seconds / static_cast<float>(syllables);
    BandPass f1, f2;
    float phase = 0;
    for (int k = 0; k < syllables; ++k) {
        char want = pattern[static_cast<size_t>(k) % pattern.size()];
        // A letter without a row in the table keeps this default, 'a'.
        Vowel v = vowels[0];
        for (const Vowel& cand : vowels)
            if (cand.name == want) v = cand;
        // Each syllable lifts or drops the voice a little, like a child's excited talk.
        float lift = (k % 2 == 0 ? 1.0f : -1.0f) * (0.5f + c.noise.unit()) * 2;
        size_t s = c.at(each * static_cast<float>(k));
        float len = each * 0.85f;
        for (size_t i = 0; i < c.at(len); ++i) {
            float t = static_cast<float>(i) * kDt;
            float u = t / len;
            // The bend peaks at 1 to 3 semitones mid-syllable and returns to zero; the last
            // syllable also climbs 3 semitones, like a question.
            float f0 =
                semitone(c.pitch, lift * std::sin(kPi * u) + (k == syllables - 1 ? 3 * u : 0));
            // Phase counts cycles, wrapped to 0..1, so 2 * phase - 1 is a sawtooth. It runs on
            // across syllables.
            phase += f0 * kDt;
            phase -= std::floor(phase);
            float source = 2 * phase - 1 + 0.1f * c.noise.next();
            float voice = f1.run(source, v.f1, 6) + 0.6f * f2.run(source, v.f2, 8);
            c.add(s + i, voice * envelope(t, len, 0.02f, 0.06f));
        }
    }
}

struct Limits {
    std::string_view kind;
    void (*make)(Context&);
    float maxSeconds;
    float defaultSeconds;
    float defaultPitch;
    int defaultCount;
    float peak;  // of full scale, at volume 1
};

constexpr Limits kKinds[] = {
    {"chime", chime, 1.5f, 0.9f, 880, 1, kEffectPeak},
    {"pop", pop, 1.5f, 0.25f, 420, 1, kEffectPeak},
    {"whoosh", whoosh, 1.5f, 0.6f, 900, 1, kEffectPeak},
    {"flow", flow, 3.0f, 1.4f, 900, 1, kEffectPeak},
    {"jingle", jingle, 8.0f, 6.4f, 392, 1, kMusicPeak},
    {"tune", tune, 60.0f, 38.4f, 392, 1, kMusicPeak},
    {"click", click, 1.5f, 0.1f, 2200, 1, kEffectPeak},
    {"sparkle", sparkle, 1.5f, 1.0f, 1760, 10, kEffectPeak},
    {"speech", speech, 3.0f, 0.9f, 260, 3, kSpeechPeak},
};

}  // namespace

const std::vector<std::string_view>& soundKinds() {
    // Built on the first call; the views point at string literals, so they stay valid for the
    // whole program.
    static const std::vector<std::string_view> kinds = [] {
        std::vector<std::string_view> v;
        for (const Limits& l : kKinds) v.push_back(l.kind);
        return v;
    }();
    return kinds;
}

std::vector<std::int16_t> synthesize(const SoundEntry& entry) {
    const Limits* limits = nullptr;
    for (const Limits& l : kKinds)
        if (l.kind == entry.kind) limits = &l;
    if (!limits) throw std::invalid_argument(entry.name + ": unknown sound kind " + entry.kind);
    static const nlohmann::json kNoParams = nlohmann::json::object();
    const nlohmann::json& p = entry.params.is_object() ? entry.params : kNoParams;
    float seconds = p.value("seconds", limits->defaultSeconds);
    if (!(seconds > 0.02f) || seconds > limits->maxSeconds)
        throw std::invalid_argument(entry.name + ": length out of range for " + entry.kind);
    int count = p.value("count", limits->defaultCount);
    if (count < 1 || count > 64) throw std::invalid_argument(entry.name + ": count out of range");
    std::uint32_t h = hashName(entry.name);
    float detune = 1.0f + static_cast<float>(h % 23u) / 1500.0f;
    Context c{p,        p.value("pitch", limits->defaultPitch) * detune,
              seconds,  count,
              Noise{h}, std::vector<float>(static_cast<size_t>(seconds * kSampleRate), 0.0f)};
    limits->make(c);

    float peak = 0;
    for (float v : c.out) peak = std::max(peak, std::abs(v));
    float gain = peak > 0 ? limits->peak * p.value("volume", 1.0f) / peak : 0.0f;
    std::vector<std::int16_t> samples(c.out.size());
    for (size_t i = 0; i < c.out.size(); ++i)
        samples[i] = static_cast<std::int16_t>(
            std::lround(std::clamp(c.out[i] * gain, -1.0f, 1.0f) * 32767.0f));
    return samples;
}

std::string wavFile(const std::vector<std::int16_t>& samples) {
    std::string out;
    // Bytes go out lowest first whatever the host's byte order, as RIFF requires.
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    auto u16 = [&](std::uint16_t v) {
        out.push_back(static_cast<char>(v & 0xff));
        out.push_back(static_cast<char>(v >> 8));
    };
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    out += "RIFF";
    // The RIFF size leaves out its first 8 bytes, so a 44-byte header counts as 36. Three samples
    // give 42.
    u32(36 + dataBytes);
    out += "WAVEfmt ";
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kSampleRate);
    u32(kSampleRate * 2);
    u16(2);
    u16(16);
    out += "data";
    u32(dataBytes);
    for (std::int16_t s : samples) u16(static_cast<std::uint16_t>(s));
    return out;
}

}  // namespace gen
