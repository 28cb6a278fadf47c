#pragma once

#include <memory>
#include <vector>

#include "engine/render/quad_placement.hpp"
#include "engine/scene/draw_list.hpp"

namespace eng {

// Which parts of a target that still holds the last frame must be drawn again for the next
// one. An idle menu moves a butterfly and pulses a button: redrawing the few places that change
// costs a fraction of the frame, on the processor and on the way to the screen.
//
// The lists are compared in drawing order. Every quad of the old list that has no equal in the
// new one, and every new quad that had none in the old, damages its bounds; the quads matched
// stay in the same order in both. A pixel outside the damage is therefore covered by the same
// quads in the same order in both frames, and keeps its colour.
class FrameDamage {
public:
    using Pixels = QuadPlacement::Pixels;

    // Compares quads[first..] of the list about to be drawn with what was drawn last, and
    // remembers the new list. Fills the places to draw again (none when nothing changed), or
    // returns false when the whole target is to be drawn.
    bool compare(const DrawList& list, const std::vector<QuadPlacement>& placed, size_t first,
                 int outW, int outH, std::vector<Pixels>& damage);
    // The target no longer holds the last frame (a new surface, a changed setting).
    void forget() { drawn_.clear(), before_.clear(), known_ = false; }

    // More rectangles than this are merged: each costs a walk over the list.
    static constexpr size_t kMaxRects = 8;

private:
    struct Key {
        std::weak_ptr<Texture> texture;
        const Texture* picture = nullptr;
        QuadPlacement placed;
        Color4B color;
        bool additive = false;
    };
    static bool same(const Key& a, const Key& b);
    // A quad the software renderer leaves to SDL (an upright picture tinted, faded or added),
    // whose blit costs much the same clipped to a sliver as whole.
    static bool drawnWhole(const DrawQuad& q, const QuadPlacement& p);

    std::vector<Key> drawn_;
    std::vector<Key> before_;  // the list drawn before drawn_, while the two are compared
    // The reach of the new list's quads, and of those drawn whole; kept for their capacity.
    std::vector<Pixels> shown_, whole_;
    size_t first_ = 0;
    int outW_ = 0, outH_ = 0;
    bool known_ = false;
};

// Adds a rectangle to a short list, merging it with those it touches, and the closest two when
// the list grows past its bound.
void addDamage(std::vector<QuadPlacement::Pixels>& rects, QuadPlacement::Pixels r, size_t maxRects);

// Decides, for one frame, how its damage is drawn. Each region draws every quad that reaches into
// it: two regions that overlap draw their common pixels twice, and a quad that costs as much
// clipped as whole (see FrameDamage::drawnWhole) costs that in every region it reaches. So the
// rectangles are clipped to the target; two that overlap become one, or, when their bounds would
// be mostly empty, the second is cut to what the first leaves; those that a quad of `whole`
// (bounds with their margin) reaches into together become one. Then, when what is left covers
// more than kWholeShare of the target, or drawing the quads (`drawn`, bounds with their margin)
// in the regions would cost more than that share of drawing them whole (a quad reaching into two
// regions is drawn in each), the frame is drawn whole (false): the regions would cost more than
// the pixels they spare.
bool settleDamage(std::vector<QuadPlacement::Pixels>& rects,
                  const std::vector<QuadPlacement::Pixels>& whole,
                  const std::vector<QuadPlacement::Pixels>& drawn, int outW, int outH);
// The share of the target, and of the cost of drawing it whole, past which a frame is drawn
// whole, as a fraction; and what drawing a quad costs besides its pixels, in pixels: in the care
// level's frames, regions drawing about as many quads as the whole frame cost as much as it.
constexpr long kWholeShareNum = 1, kWholeShareDen = 2;
constexpr long kQuadCost = 16384;

}  // namespace eng
