/*
 * Builds the scratch directories and sound files the audio tests work on. The tone's samples are
 * made at one fixed rate while the header repeats whatever WavFormat says, so a test can damage
 * the header and keep good data behind it.
 */
#include "wav_fixture.hpp"

#include <unistd.h>

#include <cmath>
#include <fstream>
#include <numbers>
#include <vector>

namespace audio_test {

namespace {

void put16(std::string& out, uint16_t v) {
    // Low byte first, as RIFF wants, whatever the byte order of the host.
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
}

void put32(std::string& out, uint32_t v) {
    put16(out, static_cast<uint16_t>(v & 0xffff));
    put16(out, static_cast<uint16_t>(v >> 16));
}

}  // namespace

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "audio_test_XXXXXX").string();
    // mkdtemp writes the final name over the X's, so it needs a writable buffer ending in a zero.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    path_ = mkdtemp(buf.data());
}

TempDir::~TempDir() {
    // With an error code remove_all reports failure without throwing filesystem errors out of the
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

namespace {

void writeWav(const std::string& path, double seconds, double frequency, const WavFormat& format) {
    constexpr uint32_t rate = 22050;
    const auto frames = static_cast<uint32_t>(seconds * rate);
    std::string out = "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 36 of header plus the data. For 0.25 s that
    // is 5512 samples, 11024 bytes, so 11060.
    put32(out, 36 + frames * 2);
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, format.tag);
    put16(out, format.channels);
    put32(out, format.rate);
    put32(out, format.rate * format.blockAlign);
    put16(out, format.blockAlign);
    put16(out, format.bits);
    out += "data";
    put32(out, frames * 2);
    for (uint32_t i = 0; i < frames; ++i) {
        const double s = std::sin(2.0 * std::numbers::pi * frequency * i / rate);
        put16(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(s * 12000.0))));
    }
    writeBytes(path, out);
}

}  // namespace

void writeToneWav(const std::string& path, double seconds, double frequency) {
    writeWav(path, seconds, frequency, WavFormat{});
}

void writeToneWav(const std::string& path, double seconds, const WavFormat& format) {
    writeWav(path, seconds, 440.0, format);
}

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace audio_test
