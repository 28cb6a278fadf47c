#pragma once

#include <string_view>

#include "canvas.hpp"

namespace gen {

// A tiny built-in 5 by 7 bitmap font for short button labels: upper-case letters, digits and a
// few signs. Lower-case letters are drawn as capitals; unknown characters as blanks.
constexpr int kGlyphWidth = 5;
constexpr int kGlyphHeight = 7;

// Whether the font has a drawn glyph for the character (space counts as known).
bool hasGlyph(char c);
// Width in pixels of the text drawn with cells of the given size.
float textWidth(std::string_view text, float cell);
// The text as one shape, centred on (cx, cy), each font pixel a square of the given
// cell size.
Shape textShape(std::string_view text, float cx, float cy, float cell);
// Draws the label centred on (cx, cy), as large as fits in maxWidth by maxHeight, with a dark
// outline so it reads on any background.
void drawLabel(Canvas& canvas, std::string_view text, float cx, float cy, float maxWidth,
               float maxHeight, Colour fill, Colour outlineColour);

}  // namespace gen
