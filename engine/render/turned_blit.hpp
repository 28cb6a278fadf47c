#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/color.hpp"
#include "engine/base/geometry.hpp"

struct SDL_Surface;

namespace eng {

// A turned (rotated, sheared or mirrored) picture drawn straight onto a surface in memory, for
// the software renderer. SDL's own turned copy first builds a rotated picture of the whole
// bounds in a new surface on every call and then blends that; a swaying title or a spinning sun
// cost more than the rest of an idle menu. Here each target pixel inside the clip is mapped back
// to its nearest source pixel and blended in place, row span by row span.
struct TurnedBlit {
    const SDL_Surface* source = nullptr;         // 32-bit, with or without alpha
    int srcX = 0, srcY = 0, srcW = 0, srcH = 0;  // the part of it shown
    // Where the part's top-left corner and its right and down edges land, in target pixels.
    Vec2 corner, right, down;
    Color4B color{255, 255, 255, 255};  // tint and opacity
    bool additive = false;
};

// Draws into the target's pixels within the clip (x, y, w, h). The target is 32-bit. False when
// the formats are not ones it handles (then nothing is drawn). A pixel takes the same source
// pixel whatever the clip: a quad drawn in pieces comes out as it does drawn whole.
bool blitTurned(SDL_Surface* target, int clipX, int clipY, int clipW, int clipH,
                const TurnedBlit& blit);

// Which source pixel each target pixel takes, row by row, from the quad and the target's size
// alone: the integers every pixel drawn is worked out from. Two blits with equal rows (and the
// same picture) take the same source pixels, whatever their transforms' floats.
struct TurnedRows {
    struct Row {
        int first = 0,
            last = -1;         // the target pixels of the row the quad covers (last < first: none)
        int32_t u = 0, v = 0;  // the source position at the first, 16.16 within the part shown
        bool operator==(const Row& o) const {
            return first == o.first && last == o.last && u == o.u && v == o.v;
        }
    };
    int y0 = 0;              // the target row of rows[0]
    int32_t du = 0, dv = 0;  // the source step from one pixel to the next along a row
    bool plain = false;      // blended by the picture's own alpha alone, in the target's layout
    std::vector<Row> rows;
};

// Works out the rows (none for a quad that shows nothing), of those from rowFrom up to rowTo
// alone when asked. False when the formats are not ones blitTurned handles.
bool planTurned(const SDL_Surface* target, const TurnedBlit& blit, TurnedRows& plan,
                int rowFrom = INT_MIN, int rowTo = INT_MAX);
// Whether the quad is blended by the picture's own alpha alone, in the target's layout (the rows
// of such a quad leave out the pixels whose source lies a hair outside the picture).
bool turnedPlain(const SDL_Surface* target, const TurnedBlit& blit);
// How many source pixels the rows take, and those pixels fetched, row after row.
size_t turnedSamples(const TurnedRows& plan);
void sampleTurned(const TurnedBlit& blit, const TurnedRows& plan, uint32_t* samples);
// Draws the rows within the clip as blitTurned does, from samples fetched before (by
// sampleTurned, for the same rows and picture) or, when null, from the picture itself.
bool drawTurned(SDL_Surface* target, int clipX, int clipY, int clipW, int clipH,
                const TurnedBlit& blit, const TurnedRows& plan, const uint32_t* samples);

}  // namespace eng
