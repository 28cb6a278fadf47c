#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>

#include "canvas.hpp"

namespace gen {

// Dust lying on a floor or a table: a faint haze, grey fluff balls and dark specks scattered
// over an oval that fills the picture, thinning out towards its edge. `colour` is the fluff
// colour; `seed` places the bits, so two pictures never lie the same.
void paintDust(Canvas& c, const nlohmann::json& p, std::uint32_t seed);

}  // namespace gen
