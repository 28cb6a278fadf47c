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

// A mono 16-bit 22.05 kHz sine tone as RIFF WAV data, written under any name (the game's sounds
// are ".mp3" names holding WAV bytes).
void writeToneWav(const std::string& path, double seconds, double frequency = 440.0);
void writeBytes(const std::string& path, const std::string& bytes);

}  // namespace audio_test
