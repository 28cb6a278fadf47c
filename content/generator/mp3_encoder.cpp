#include "mp3_encoder.hpp"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "sounds.hpp"

namespace gen {

std::string encodeMp3(const ExternalTool& lame, const std::vector<std::int16_t>& samples,
                      const std::filesystem::path& scratch, const std::string& stem) {
    const std::filesystem::path in = scratch / (stem + ".wav"), out = scratch / (stem + ".mp3");
    {
        std::string wav = wavFile(samples);
        std::ofstream f(in, std::ios::binary);
        f.write(wav.data(), static_cast<std::streamsize>(wav.size()));
        if (!f) throw std::runtime_error(stem + ": cannot write " + in.string());
    }
    // No replay-gain scan (the level is set already) and no ID3 tag: the file begins with its
    // first MPEG frame, which carries the encoder's delay and padding so loops stay seamless.
    bool ok = runTool(
        lame, {"--quiet", "--noreplaygain", "-m", "m", "-V", "5", in.string(), out.string()});
    std::filesystem::remove(in);
    std::ifstream f(out, std::ios::binary);
    std::ostringstream bytes;
    bytes << f.rdbuf();
    f.close();
    std::filesystem::remove(out);
    if (!ok || bytes.str().empty()) throw std::runtime_error(stem + ": lame could not encode it");
    return bytes.str();
}

}  // namespace gen
