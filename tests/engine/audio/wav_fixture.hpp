#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace audio_test {

// A scratch directory removed with the fixture object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// What a WAV file's format chunk says; the defaults describe the data writeToneWav writes.
struct WavFormat {
    uint16_t channels = 1;
    uint16_t tag = 1;  // PCM
    uint32_t rate = 22050;
    uint16_t blockAlign = 2;
    uint16_t bits = 16;
};

// A mono 16-bit 22.05 kHz sine tone as RIFF WAV data, written under any name (the game's sounds
// are ".mp3" names holding WAV bytes).
void writeToneWav(const std::string& path, double seconds, double frequency = 440.0);
// The same tone's samples under a header that says format (which need not match them).
void writeToneWav(const std::string& path, double seconds, const WavFormat& format);
void writeBytes(const std::string& path, const std::string& bytes);

}  // namespace audio_test
