// libFuzzer target for the sound check: a studio's or a damaged sound file is read before the
// mixer sees it, so any bytes must give a verdict, never a crash or a read past the file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/audio/sound_file.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string file =
        (std::filesystem::temp_directory_path() / ("sound_file_fuzz." + std::to_string(getpid())))
            .string();
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
        if (!out) std::abort();
    }
    const std::string problem = eng::soundFileProblem(file);
    // Nothing but a known signature can pass.
    if (problem.empty() && size < 4) std::abort();
    std::filesystem::remove(file);
    return 0;
}
