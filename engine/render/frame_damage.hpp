#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/quad_placement.hpp"
#include "engine/scene/draw_list.hpp"

namespace eng {

// What drawing costs, in the time an upright picture takes to blend one pixel: each quad its
// pixels within the region it is drawn in (copied, blended or turned alike), and besides them
// kQuadCost (an upright one) or kTurnedQuadCost (a turned one) each time it is drawn, however
// little of it shows: the slot and copy look-ups, the set-up of the blit, for a turned quad the
// look-up of its kept rows. Each region costs kRegionCost: its walk over the list, its clear.
// Regions are drawn when they cost at most kWholeShareNum / kWholeShareDen of the whole frame.
//
// Measured with `damage_bench --calibrate` (SDL's software renderer headless at 960 by 640, the
// frames of the play-through's busiest moments, x86-64 with SSE2, Release, one core): each frame
// drawn in regions and drawn whole, the difference in time fitted against the difference in what
// each drew. Over eight runs an upright quad drawn came to 0.5 to 1.7 us, mostly about 1 us or
// 2,000 to 3,000 pixels blended (0.4 to 0.47 ns each); a region to 0.4 to 3 us, mostly about
// 2 us or 4,000 to 4,600 pixels; a turned quad's set-up to no more than an upright one's (the
// fit is loose there), kept at twice it for the look-up of its rows; a pixel copied to about
// half of one blended, a pixel of a turned quad's bounds to 6 to 9 (counted as one: a turned
// quad that changes is inside the damage whole, and weighs the same on both sides). Choosing each
// frame's way by these costs, a share of 0.8 came within 0.01 to 0.03 of choosing each frame's
// cheaper way on every moment, and 0.02 better than 0.7 on the main menu, whose regions save
// least; the costs themselves moved the outcome by less than the noise between two runs. A frame
// drawn whole still pays for the comparing: some 15 to 22 us on these moments.
constexpr long kQuadCost = 2048;
constexpr long kTurnedQuadCost = 4096;
constexpr long kRegionCost = 4096;
constexpr long kWholeShareNum = 8, kWholeShareDen = 10;
// Pictures drawn larger than this many times the target's pixels are left to SDL, which stretches
// them whole (into a picture of their full size, since they reach past the target) however
// little of them a region shows.
constexpr long kLargestCopy = 2;

// What the choice between drawing a frame's damage in regions and drawing it whole weighs.
struct DamageCosts {
    long quad = kQuadCost, turnedQuad = kTurnedQuadCost, region = kRegionCost;
    long shareNum = kWholeShareNum, shareDen = kWholeShareDen;
    // Regions whatever they cost, while they are fewer pixels than the target: what a benchmark
    // measures regions with.
    static DamageCosts regionsAlways() { return {0, 0, 0, 1, 1}; }
};

// A quad's reach (its bounds with a margin) and how it is drawn, as the damage weighs it.
struct DamageReach {
    QuadPlacement::Pixels bounds;
    bool turned = false;
};

// A short list of rectangles that damage is added to: each merged with those it touches, and
// the closest two when the list grows past its bound. What each two would grow by joined is
// kept, so that a busy frame's hundred quads each cost a walk over the list.
class DamageRects {
public:
    // Adds to rects (at most kMost are kept apart).
    DamageRects(std::vector<QuadPlacement::Pixels>& rects, size_t maxRects);
    void add(QuadPlacement::Pixels r);

    static constexpr size_t kMost = 16;

private:
    void measure(size_t i);  // rects_[i] is new or changed
    void remove(size_t i);   // the last takes its place
    std::vector<QuadPlacement::Pixels>& rects_;
    size_t max_;
    long area_[kMost + 2] = {};
    long growth_[kMost + 2][kMost + 2] = {};
};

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
    void setCosts(const DamageCosts& costs) { costs_ = costs; }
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
        // Of the picture, bounds, colour and how it is drawn: two keys that differ in it differ.
        // Compared first, it turns most of a busy frame's look-ahead into one comparison each.
        uint64_t digest = 0;
    };
    static uint64_t digestOf(const Key& k);
    static bool same(const Key& a, const Key& b);
    // A quad whose drawing costs as much clipped to a sliver as whole: an upright picture drawn
    // larger than kLargestCopy times the target, which SDL stretches whole.
    static bool drawnWhole(const QuadPlacement& p, int outW, int outH);
    // Adds a quad's reach to the damage, merged first with the reach added just before when
    // they overlap enough (a quad's old and new place): much the rectangles adding both makes,
    // for half the work.
    void damaged(const Pixels& bounds, DamageRects& rects);

    std::vector<Key> drawn_;
    std::vector<Key> before_;  // the list drawn before drawn_, while the two are compared
    // The reach of the new list's quads, and of those drawn whole; kept for their capacity.
    std::vector<DamageReach> shown_;
    std::vector<Pixels> whole_;
    Pixels pending_;  // a reach not yet added, while damage is found
    size_t first_ = 0;
    int outW_ = 0, outH_ = 0;
    bool known_ = false;
    DamageCosts costs_;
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
// more than the costs' share of the target, or drawing the quads (`drawn`) in the regions would
// cost more than that share of drawing them whole (a quad reaching into two regions is drawn in
// each; see DamageCosts), the frame is drawn whole (false): the regions would cost more than the
// pixels they spare.
bool settleDamage(std::vector<QuadPlacement::Pixels>& rects,
                  const std::vector<QuadPlacement::Pixels>& whole,
                  const std::vector<DamageReach>& drawn, int outW, int outH,
                  const DamageCosts& costs = {});

}  // namespace eng
