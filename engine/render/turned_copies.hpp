#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/turned_blit.hpp"

struct SDL_Surface;

namespace eng {

// Turned pictures kept as drawn. A title swaying on a looped timeline, a sticker set at a slant
// or a panel's stars come back to the same angle, size and place frame after frame; fetching
// each pixel's source pixel along a slanted line costs several times the blend itself. What a
// quad takes is kept as the source pixels each of its rows takes, one after another, and drawn
// again with the same blend: pixel for pixel what blitTurned draws, whatever the clip, tint or
// opacity.
//
// A copy is found by the quad's exact transform, picture and target size: the same floats make
// the same rows (turned_blit.hpp), and rounding them any coarser would let a pixel change (even
// moving a quad by a whole pixel changes the floats' rounding). A copy is made the second frame
// its quad is seen, so a quad turning smoothly, never twice at one angle, costs no more than a
// look-up. When the budget is spent, the least recently drawn copies go, but none drawn in the
// last four frames: a quad that finds no room then is drawn afresh.
class TurnedCopies {
public:
    explicit TurnedCopies(long budgetBytes = kDefaultBudget) : budget_(budgetBytes) {}

    // Draws as blitTurned does. owner lives as long as the picture's pixels stay as they are (the
    // renderer's data for its texture): a copy of a picture gone is never drawn.
    bool draw(SDL_Surface* target, int clipX, int clipY, int clipW, int clipH,
              const TurnedBlit& blit, const std::shared_ptr<void>& owner);
    // A new frame: rows seen in an earlier one are worth a copy.
    void nextFrame();
    void clear();

    long bytes() const { return bytes_; }
    size_t copies() const { return lru_.size(); }
    // Quads drawn from a copy, and copies made, since the counts were last taken.
    struct Counts {
        int drawn = 0, made = 0;
    };
    Counts takeCounts() {
        const Counts c = counts_;
        counts_ = {};
        return c;
    }

    // Some 80 quads of 80 by 80 pixels: what a menu's or a panel's steady turned pictures take.
    static constexpr long kDefaultBudget = 2L << 20;

private:
    // What makes the rows: the quad's floats, bit for bit, the part shown and the target's size.
    struct Key {
        const void* owner = nullptr;
        const SDL_Surface* source = nullptr;
        int srcX = 0, srcY = 0, srcW = 0, srcH = 0;
        uint32_t corner[2] = {}, right[2] = {}, down[2] = {};
        int targetW = 0, targetH = 0;
        bool plain = false;
        bool operator==(const Key& o) const;
    };
    struct Copy {
        uint64_t hash = 0;
        Key key;
        std::weak_ptr<void> owner;
        TurnedRows rows;
        std::vector<uint32_t> samples;
        long bytes = 0;
        uint64_t lastFrame = 0;  // the frame it was drawn in last
    };
    void drop(std::list<Copy>::iterator it);
    // Drops copies not drawn in the last four frames until bytes more fit; false, dropping none,
    // when they would not.
    bool makeRoomFor(long bytes);

    long budget_;
    long bytes_ = 0;
    uint64_t frame_ = 0;
    std::list<Copy> lru_;  // most recently drawn first
    std::unordered_multimap<uint64_t, std::list<Copy>::iterator> index_;
    std::unordered_map<uint64_t, uint64_t> seen_;  // rows' hash: the frame they were last seen
    TurnedRows scratch_;                           // kept for its capacity
    Counts counts_;
};

}  // namespace eng
