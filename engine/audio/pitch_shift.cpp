/*
 * Steps through the source frames at a stride of pitch and blends the two nearest frames, channel
 * by channel.
 */
#include "engine/audio/pitch_shift.hpp"

#include <cmath>

namespace eng {

std::vector<int16_t> pitchShift(const int16_t* samples, std::size_t frames, int channels,
                                float pitch) {
    std::vector<int16_t> out;
    if (!(pitch > 0.0f) || channels <= 0 || frames == 0) return out;
    // Rounding down keeps the last position inside the source: 10 frames at pitch 1.5 give 6, the
    // last read at 7.5.
    const auto outFrames =
        static_cast<std::size_t>(std::floor(static_cast<double>(frames) / pitch));
    out.reserve(outFrames * static_cast<std::size_t>(channels));
    for (std::size_t f = 0; f < outFrames; ++f) {
        const double pos = static_cast<double>(f) * pitch;
        const auto i0 = static_cast<std::size_t>(pos);
        // At pitch 0.5, 4 frames end at position 3.5; the clamp blends frame 3 with itself, as
        // there is no frame 4.
        const std::size_t i1 = i0 + 1 < frames ? i0 + 1 : frames - 1;
        const double frac = pos - static_cast<double>(i0);
        for (int c = 0; c < channels; ++c) {
            const double a =
                samples[i0 * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
            const double b =
                samples[i1 * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)];
            out.push_back(static_cast<int16_t>(std::lround(a + (b - a) * frac)));
        }
    }
    return out;
}

}  // namespace eng
