#include "engine/audio/sound_file.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <utility>

namespace eng {

namespace {

uint16_t le16(const unsigned char* p) {
    return uint16_t(p[0] | p[1] << 8);
}
uint32_t le32(const unsigned char* p) {
    return uint32_t(le16(p)) | uint32_t(le16(p + 2)) << 16;
}

// The file's bytes at any offset, and its length.
class Bytes {
public:
    explicit Bytes(const std::string& path) : in_(path, std::ios::binary) {
        if (!in_) return;
        in_.seekg(0, std::ios::end);
        size_ = uint64_t(std::max<std::streamoff>(0, in_.tellg()));
    }
    bool opened() const { return bool(in_); }
    uint64_t size() const { return size_; }
    // False when fewer than n bytes are there.
    bool read(uint64_t at, unsigned char* out, size_t n) {
        if (at > size_ || size_ - at < n) return false;
        in_.clear();
        in_.seekg(std::streamoff(at));
        return bool(in_.read(reinterpret_cast<char*>(out), std::streamsize(n)));
    }

private:
    std::ifstream in_;
    uint64_t size_ = 0;
};

// The mixer converts at most this many channels, and keeps the count in a byte.
constexpr unsigned kMaxSoundChannels = 8;
// The mixer resamples every sound to the device's 44.1 kHz as it loads it: a sound at 1 Hz
// would grow 44,100 times. These are the rates recordings are made at.
constexpr uint32_t kMinSampleRate = 8000, kMaxSampleRate = 96000;
// WAV format tags: plain PCM, and the extensible header, whose sub-format says the same.
constexpr uint16_t kWavPcm = 1, kWavExtensible = 0xfffe;

// What is wrong with a WAV format chunk (f, size bytes of it read), or "". Only plain PCM: the
// music decoder refuses compressed WAV (ADPCM, a-law, ...) that the effect loader takes, and
// the phone's players take no more than PCM either.
std::string wavFormatProblem(const unsigned char* f, uint32_t size) {
    uint16_t tag = le16(f);
    if (tag == kWavExtensible && size >= 40 && le16(f + 16) >= 22) tag = le16(f + 24);
    const unsigned channels = le16(f + 2), bits = le16(f + 14), blockAlign = le16(f + 12);
    const uint32_t rate = le32(f + 4);
    const std::string header = "its WAV header gives ";
    if (tag != kWavPcm) return header + "format " + std::to_string(tag) + ", not PCM";
    if (channels == 0 || channels > kMaxSoundChannels)
        return header + std::to_string(channels) + " channels";
    if (rate < kMinSampleRate || rate > kMaxSampleRate)
        return header + "a sample rate of " + std::to_string(rate) + " Hz";
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return header + std::to_string(bits) + " bits a sample";
    if (blockAlign != channels * bits / 8)
        return header + "a block size of " + std::to_string(blockAlign);
    return "";
}

// RIFF/WAVE: chunks after a 12-byte head, padded to an even size.
std::string wavProblem(Bytes& bytes) {
    std::string format = "its WAV data has no format chunk";
    bool formatSeen = false;
    uint64_t at = 12;
    unsigned char chunk[8];
    while (bytes.read(at, chunk, 8)) {
        const uint32_t size = le32(chunk + 4);
        at += 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0 && !formatSeen) {
            formatSeen = true;
            unsigned char f[40];
            const uint32_t known = std::min<uint32_t>(size, sizeof f);
            format = known >= 16 && bytes.read(at, f, known) ? wavFormatProblem(f, known)
                                                             : "its WAV format chunk is cut short";
            if (!format.empty()) return format;
        }
        if (std::memcmp(chunk, "data", 4) == 0) {
            if (!formatSeen) return format;
            if (size == 0) return "its WAV data holds no sound";
            if (bytes.size() - at < size) {
                return "it is cut short: its WAV data should hold " + std::to_string(size) +
                       " bytes, the file has " + std::to_string(bytes.size() - at);
            }
            return "";
        }
        at += uint64_t(size) + (size & 1);
    }
    return formatSeen ? "its WAV data has no sound data chunk" : format;
}

// The length of the MPEG audio frame whose header this is; 0 when it is not a frame header,
// -1 for a free-format frame, whose length only the decoder can find.
long mpegFrameLength(const unsigned char* h) {
    if (h[0] != 0xff || (h[1] & 0xe0) != 0xe0) return 0;
    const int version = (h[1] >> 3) & 3;      // 0: 2.5, 1: reserved, 2: 2, 3: 1
    const int layer = 4 - ((h[1] >> 1) & 3);  // 4: reserved
    const int bitrateIndex = h[2] >> 4, rateIndex = (h[2] >> 2) & 3;
    if (version == 1 || layer == 4 || bitrateIndex == 15 || rateIndex == 3) return 0;
    if (bitrateIndex == 0) return -1;
    static const int kKbps[5][15] = {
        {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},  // 1, layer I
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},     // 1, layer II
        {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},      // 1, layer III
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},     // 2 and 2.5, I
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},          // 2, 2.5: II, III
    };
    static const int kRates[3] = {44100, 48000, 32000};
    const bool mpeg1 = version == 3;
    const int row = mpeg1 ? layer - 1 : (layer == 1 ? 3 : 4);
    const long bitrate = long(kKbps[row][bitrateIndex]) * 1000;
    const long rate = kRates[rateIndex] >> (mpeg1 ? 0 : version == 2 ? 1 : 2);
    const long padding = (h[2] >> 1) & 1;
    if (layer == 1) return (12 * bitrate / rate + padding) * 4;
    return (layer == 3 && !mpeg1 ? 72 : 144) * bitrate / rate + padding;
}

// An MP3: an optional ID3v2 tag, then layer III frames. Only a run of whole frames up to the
// end is checked for being cut short: whatever else follows the frames (an ID3v1 or APE tag,
// padding) is the decoder's to skip. The mixer knows MPEG audio by a layer III header (layers I
// and II it takes for something else) and its decoder gives up on a stream of one frame; a
// free-format frame's length only the decoder could find, so nothing after it can be checked.
std::string mpegProblem(Bytes& bytes, uint64_t at) {
    unsigned char h[4];
    if (!bytes.read(at, h, 4) || mpegFrameLength(h) == 0)
        return "its MP3 data does not start with an audio frame";
    if (const int layer = 4 - ((h[1] >> 1) & 3); layer != 3)
        return std::string("its MPEG audio is layer ") + (layer == 1 ? "I" : "II") + ", not MP3";
    if (mpegFrameLength(h) < 0) return "its MP3 frames are free-format";
    int frames = 0;
    while (bytes.read(at, h, 4)) {
        const long length = mpegFrameLength(h);
        if (length <= 0) break;
        if (bytes.size() - at < uint64_t(length)) {
            return "it is cut short: its last MP3 frame lacks " +
                   std::to_string(uint64_t(length) - (bytes.size() - at)) + " bytes";
        }
        at += uint64_t(length);
        ++frames;
    }
    return frames < 2 ? "its MP3 data holds a single frame" : "";
}

// How many samples an MPEG audio frame holds, and at what rate; false when h is no frame header.
bool mpegFrameSamples(const unsigned char* h, long& samples, long& rate) {
    if (mpegFrameLength(h) <= 0) return false;
    const int version = (h[1] >> 3) & 3;
    const int layer = 4 - ((h[1] >> 1) & 3);
    const bool mpeg1 = version == 3;
    static const int kRates[3] = {44100, 48000, 32000};
    rate = kRates[(h[2] >> 2) & 3] >> (mpeg1 ? 0 : version == 2 ? 1 : 2);
    samples = layer == 1 ? 384 : (layer == 3 && !mpeg1) ? 576 : 1152;
    return true;
}

// Whether the frame at `at` is the encoder's description of the stream ("Xing" or "Info"),
// which decoders skip: it holds no sound.
bool describesStream(Bytes& bytes, uint64_t at, long length) {
    std::string frame(size_t(std::min<long>(length, 64)), '\0');
    if (!bytes.read(at, reinterpret_cast<unsigned char*>(frame.data()), frame.size())) return false;
    return frame.find("Xing") != std::string::npos || frame.find("Info") != std::string::npos;
}

double mpegSeconds(Bytes& bytes, uint64_t at) {
    unsigned char h[4];
    double seconds = 0;
    bool first = true;
    while (bytes.read(at, h, 4)) {
        const long length = mpegFrameLength(h);
        long samples = 0, rate = 0;
        if (length <= 0 || !mpegFrameSamples(h, samples, rate)) break;
        if (bytes.size() - at < uint64_t(length)) break;
        if (!(first && describesStream(bytes, at, length))) seconds += double(samples) / rate;
        first = false;
        at += uint64_t(length);
    }
    return seconds;
}

double wavSeconds(Bytes& bytes) {
    double rate = 0, frameBytes = 0;
    uint64_t at = 12;
    unsigned char chunk[8];
    while (bytes.read(at, chunk, 8)) {
        const uint32_t size = le32(chunk + 4);
        at += 8;
        unsigned char f[16];
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16 && bytes.read(at, f, 16)) {
            rate = le32(f + 4);
            frameBytes = le16(f + 12);
        }
        if (std::memcmp(chunk, "data", 4) == 0)
            return rate >= 1.0 && frameBytes > 0 ? double(size) / frameBytes / rate : 0;
        at += uint64_t(size) + (size & 1);
    }
    return 0;
}

}  // namespace

std::string soundFileProblem(const std::string& path) {
    Bytes bytes(path);
    if (!bytes.opened()) return "it cannot be read";
    unsigned char head[12] = {};
    if (bytes.size() == 0) return "it is empty";
    bytes.read(0, head, std::min<uint64_t>(bytes.size(), sizeof head));
    if (std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "WAVE", 4) == 0)
        return wavProblem(bytes);
    // The game's sounds are MP3 (or PCM WAV where no encoder was at hand): other kinds the
    // mixer may know are named, not played, as the phone's players need not know them either.
    for (const auto& [magic, kind] :
         {std::pair{"OggS", "Ogg"}, std::pair{"fLaC", "FLAC"}, std::pair{"FORM", "AIFF"}}) {
        if (std::memcmp(head, magic, 4) == 0)
            return std::string("it is ") + kind + " data; the game plays MP3 and PCM WAV";
    }
    if (std::memcmp(head, "ID3", 3) == 0) {
        // The tag's size: four 7-bit bytes after the version and the flags, then a footer of
        // 10 bytes when the flags say so.
        if (bytes.size() < 10 || (head[6] | head[7] | head[8] | head[9]) & 0x80)
            return "its ID3 tag is damaged";
        const uint64_t size = uint64_t(head[6]) << 21 | head[7] << 14 | head[8] << 7 | head[9];
        return mpegProblem(bytes, 10 + size + ((head[5] & 0x10) ? 10 : 0));
    }
    if (mpegFrameLength(head) != 0) return mpegProblem(bytes, 0);
    return "it is not sound data the game plays (MP3 or PCM WAV)";
}

double soundFileSeconds(const std::string& path) {
    if (!soundFileProblem(path).empty()) return 0;
    Bytes bytes(path);
    unsigned char head[12] = {};
    bytes.read(0, head, std::min<uint64_t>(bytes.size(), sizeof head));
    // What passes the check is MP3 or PCM WAV.
    if (std::memcmp(head, "RIFF", 4) == 0) return wavSeconds(bytes);
    if (std::memcmp(head, "ID3", 3) == 0) {
        const uint64_t size = uint64_t(head[6]) << 21 | head[7] << 14 | head[8] << 7 | head[9];
        return mpegSeconds(bytes, 10 + size + ((head[5] & 0x10) ? 10 : 0));
    }
    return mpegSeconds(bytes, 0);
}

}  // namespace eng
