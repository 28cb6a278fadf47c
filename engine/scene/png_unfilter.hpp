#pragma once

#include <cstddef>
#include <cstdint>

namespace eng {

// Undoes one row's PNG filter: out gets the row's bytes as they were before the encoder filtered
// them, from the filtered bytes and the row above as already undone (all zeros for the first
// row). pixelBytes is 3 or 4. out may be filtered itself or start before it (rows are undone in
// place, moving left), and never overlaps prior. False for a filter type other than the five
// PNG defines, with out left in any state.
bool unfilterRow(uint8_t filter, const uint8_t* filtered, const uint8_t* prior, uint8_t* out,
                 size_t rowBytes, int pixelBytes);

// unfilterRow without the x86 vector code: what ARM phones run, callable on x86 for the tests.
bool unfilterRowPortable(uint8_t filter, const uint8_t* filtered, const uint8_t* prior,
                         uint8_t* out, size_t rowBytes, int pixelBytes);

}  // namespace eng
