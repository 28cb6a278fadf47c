#pragma once

#include <string_view>
#include <vector>

#include "canvas.hpp"

namespace gen {

// Silhouettes of the things the game shows: interface symbols, care tools, food, clothes.
// Each is built from a handful of shapes inside a square of the given size centred on (cx, cy).
// `main` is the body colour, `detail` the colour of parts and markings. `phase` (0..1) animates
// the icons that move (the butterfly's wings); the others ignore it.
struct IconStyle {
    Colour main;
    Colour detail;
    float phase = 0;
};

bool isIcon(std::string_view name);
const std::vector<std::string_view>& iconNames();
// Throws std::invalid_argument for an unknown icon name.
void drawIcon(Canvas& canvas, std::string_view name, float cx, float cy, float size,
              const IconStyle& style);

}  // namespace gen
