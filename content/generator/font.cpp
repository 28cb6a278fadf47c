/*
 * Turns short strings into shapes from a table of small bitmaps and paints them as outlined
 * labels. A label is sized first: its width at cell size 1 gives the scale that fits the box. The
 * shape is then built from one square per lit bitmap cell and painted twice, grown for the outline
 * and plain for the fill. The width formula and the placing of characters both assume one blank
 * column between glyphs, so they must change together.
 */
#include "font.hpp"

#include <algorithm>
#include <array>
#include <cctype>

namespace gen {

namespace {

// Rows run from top to bottom. Each string must hold at least kGlyphWidth characters, since
// textShape indexes them without a check. Letters are stored under their capital only.
struct Glyph {
    char c;
    std::array<const char*, kGlyphHeight> rows;
};

// '#' marks a lit font pixel.
constexpr Glyph kGlyphs[] = {
    {'A', {" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
    {'B', {"#### ", "#   #", "#   #", "#### ", "#   #", "#   #", "#### "}},
    {'C', {" ### ", "#   #", "#    ", "#    ", "#    ", "#   #", " ### "}},
    {'D', {"#### ", "#   #", "#   #", "#   #", "#   #", "#   #", "#### "}},
    {'E', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"}},
    {'F', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#    "}},
    {'G', {" ### ", "#   #", "#    ", "# ###", "#   #", "#   #", " ####"}},
    {'H', {"#   #", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
    {'I', {" ### ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}},
    {'J', {"  ###", "   # ", "   # ", "   # ", "   # ", "#  # ", " ##  "}},
    {'K', {"#   #", "#  # ", "# #  ", "##   ", "# #  ", "#  # ", "#   #"}},
    {'L', {"#    ", "#    ", "#    ", "#    ", "#    ", "#    ", "#####"}},
    {'M', {"#   #", "## ##", "# # #", "# # #", "#   #", "#   #", "#   #"}},
    {'N', {"#   #", "#   #", "##  #", "# # #", "#  ##", "#   #", "#   #"}},
    {'O', {" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {'P', {"#### ", "#   #", "#   #", "#### ", "#    ", "#    ", "#    "}},
    {'Q', {" ### ", "#   #", "#   #", "#   #", "# # #", "#  # ", " ## #"}},
    {'R', {"#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #"}},
    {'S', {" ####", "#    ", "#    ", " ### ", "    #", "    #", "#### "}},
    {'T', {"#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'U', {"#   #", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {'V', {"#   #", "#   #", "#   #", "#   #", "#   #", " # # ", "  #  "}},
    {'W', {"#   #", "#   #", "#   #", "# # #", "# # #", "# # #", " # # "}},
    {'X', {"#   #", "#   #", " # # ", "  #  ", " # # ", "#   #", "#   #"}},
    {'Y', {"#   #", "#   #", " # # ", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'Z', {"#####", "    #", "   # ", "  #  ", " #   ", "#    ", "#####"}},
    {'0', {" ### ", "#   #", "#  ##", "# # #", "##  #", "#   #", " ### "}},
    {'1', {"  #  ", " ##  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}},
    {'2', {" ### ", "#   #", "    #", "   # ", "  #  ", " #   ", "#####"}},
    {'3', {"#####", "   # ", "  #  ", "   # ", "    #", "#   #", " ### "}},
    {'4', {"   # ", "  ## ", " # # ", "#  # ", "#####", "   # ", "   # "}},
    {'5', {"#####", "#    ", "#### ", "    #", "    #", "#   #", " ### "}},
    {'6', {"  ## ", " #   ", "#    ", "#### ", "#   #", "#   #", " ### "}},
    {'7', {"#####", "    #", "   # ", "  #  ", " #   ", " #   ", " #   "}},
    {'8', {" ### ", "#   #", "#   #", " ### ", "#   #", "#   #", " ### "}},
    {'9', {" ### ", "#   #", "#   #", " ####", "    #", "   # ", " ##  "}},
    {'!', {"  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "     ", "  #  "}},
    {'?', {" ### ", "#   #", "    #", "   # ", "  #  ", "     ", "  #  "}},
    {'-', {"     ", "     ", "     ", "#####", "     ", "     ", "     "}},
    {'+', {"     ", "  #  ", "  #  ", "#####", "  #  ", "  #  ", "     "}},
    {'.', {"     ", "     ", "     ", "     ", "     ", " ##  ", " ##  "}},
    {'\'', {"  #  ", "  #  ", " #   ", "     ", "     ", "     ", "     "}},
};

// Gives null for a character without a bitmap, space included. The cast to unsigned char is needed
// because toupper is undefined for negative values, which bytes above 127 have where char is
// signed.
const Glyph* findGlyph(char c) {
    char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const Glyph& g : kGlyphs)
        if (g.c == upper) return &g;
    return nullptr;
}

}  // namespace

// Space has no bitmap, so it has to be named here to count as known.
bool hasGlyph(char c) {
    return c == ' ' || findGlyph(c) != nullptr;
}

// Each character takes kGlyphWidth + 1 cells, less the blank column after the last one: three
// characters at cell size 2 give (3 * 6 - 1) * 2 = 34 pixels.
float textWidth(std::string_view text, float cell) {
    if (text.empty()) return 0;
    return (static_cast<float>(text.size()) * (kGlyphWidth + 1) - 1) * cell;
}

Shape textShape(std::string_view text, float cx, float cy, float cell) {
    std::vector<Shape> cells;
    float left = cx - textWidth(text, cell) / 2;
    float top = cy - kGlyphHeight * cell / 2;
    for (size_t i = 0; i < text.size(); ++i) {
        const Glyph* g = findGlyph(text[i]);
        // A skipped character still takes up its place, because gx is worked out from the index
        // and not from the glyphs drawn.
        if (!g) continue;
        float gx = left + static_cast<float>(i) * (kGlyphWidth + 1) * cell;
        for (int row = 0; row < kGlyphHeight; ++row) {
            for (int col = 0; col < kGlyphWidth; ++col) {
                if (g->rows[row][col] != '#') continue;
                float x = gx + static_cast<float>(col) * cell,
                      y = top + static_cast<float>(row) * cell;
                // Square cells that overlap a little merge into strokes without seams; the
                // outline drawn around them rounds the outer corners.
                float e = std::max(0.6f, cell * 0.04f);
                cells.push_back(roundedRect(x - e, y - e, x + cell + e, y + cell + e, 0));
            }
        }
    }
    return unite(std::move(cells));
}

void drawLabel(Canvas& canvas, std::string_view text, float cx, float cy, float maxWidth,
               float maxHeight, Colour fill, Colour outlineColour) {
    // An empty text has width 0, which would make the next line divide by zero.
    if (text.empty()) return;
    // The tighter limit wins: two characters are 11 cells wide, so a box of 110 by 35 gives
    // min(10, 5) = 5. The outline comes on top of this size.
    float cell = std::min(maxWidth / textWidth(text, 1.0f), maxHeight / kGlyphHeight);
    Shape shape = textShape(text, cx, cy, cell);
    // The grown copy goes first, so that only its border shows around the fill.
    canvas.fill(grow(shape, std::max(1.0f, cell * 0.45f)), outlineColour);
    canvas.fill(shape, fill);
}

}  // namespace gen
