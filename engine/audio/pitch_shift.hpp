#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace eng {

// Changes the pitch of interleaved 16-bit PCM the way a tape played faster would: the sound gets
// higher and shorter together (pitch 2 is an octave up at half the length). Linear
// interpolation is plenty for short effects; a pitch of zero or less, or no channels, gives an
// empty result.
std::vector<int16_t> pitchShift(const int16_t* samples, std::size_t frames, int channels,
                                float pitch);

}  // namespace eng
