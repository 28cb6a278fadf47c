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

    std::vector<Key> drawn_;
    std::vector<Key> before_;  // the list drawn before drawn_, while the two are compared
    size_t first_ = 0;
    int outW_ = 0, outH_ = 0;
    bool known_ = false;
};

// Adds a rectangle to a short list, merging it with those it touches, and the closest two when
// the list grows past its bound.
void addDamage(std::vector<QuadPlacement::Pixels>& rects, QuadPlacement::Pixels r, size_t maxRects);

}  // namespace eng
