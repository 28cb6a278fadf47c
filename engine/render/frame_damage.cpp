#include "engine/render/frame_damage.hpp"

#include <algorithm>

namespace eng {

namespace {

using Pixels = QuadPlacement::Pixels;

// Edges rounded to whole pixels (and SDL's own turned copy, where a picture falls back to it)
// may reach a pixel past a quad's bounds: a margin keeps every pixel it may touch inside its
// damage.
constexpr int kMargin = 2;

// Sharing at least one pixel (not only an edge), as a region and the quads it draws do.
bool overlaps(const Pixels& a, const Pixels& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool touches(const Pixels& a, const Pixels& b) {
    return a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h;
}

Pixels unite(const Pixels& a, const Pixels& b) {
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    const int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

long area(const Pixels& r) {
    return long(r.w) * r.h;
}

bool samePixels(const Pixels& a, const Pixels& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

bool sameVec(Vec2 a, Vec2 b) {
    return a.x == b.x && a.y == b.y;
}

}  // namespace

void addDamage(std::vector<Pixels>& rects, Pixels r, size_t maxRects) {
    // Merged with any it touches whose joint bounds cost no more to draw than both apart; two
    // that only graze each other stay apart (their overlap is simply drawn twice).
    for (size_t i = 0; i < rects.size();) {
        if (touches(rects[i], r) && area(unite(rects[i], r)) <= area(rects[i]) + area(r)) {
            r = unite(rects[i], r);
            rects.erase(rects.begin() + long(i));
            i = 0;
        } else {
            ++i;
        }
    }
    rects.push_back(r);
    while (rects.size() > maxRects) {
        size_t bestA = 0, bestB = 1;
        long bestGrowth = -1;
        for (size_t a = 0; a < rects.size(); ++a) {
            for (size_t b = a + 1; b < rects.size(); ++b) {
                const long growth =
                    area(unite(rects[a], rects[b])) - area(rects[a]) - area(rects[b]);
                if (bestGrowth < 0 || growth < bestGrowth)
                    bestGrowth = growth, bestA = a, bestB = b;
            }
        }
        const Pixels merged = unite(rects[bestA], rects[bestB]);
        rects.erase(rects.begin() + long(bestB));
        rects.erase(rects.begin() + long(bestA));
        addDamage(rects, merged, maxRects);
    }
}

bool settleDamage(std::vector<Pixels>& rects, const std::vector<Pixels>& whole,
                  const std::vector<Pixels>& drawn, int outW, int outH) {
    for (Pixels& r : rects) {
        const int x0 = std::max(0, r.x), y0 = std::max(0, r.y);
        const int x1 = std::min(outW, r.x + r.w), y1 = std::min(outH, r.y + r.h);
        r = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }
    rects.erase(
        std::remove_if(rects.begin(), rects.end(), [](const Pixels& r) { return area(r) == 0; }),
        rects.end());
    // Until nothing changes: a union may come to overlap another, or to meet a quad drawn whole.
    // Regions are cut only until the first are joined for a quad drawn whole (the join could
    // overlap what they were cut from, to be cut again, and so on), and only so many times:
    // joining alone leaves fewer regions each time, and so comes to an end.
    constexpr size_t kMaxPieces = 16;
    constexpr int kMaxCuts = 32;
    int cuts = 0;
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t a = 0; a < rects.size() && !merged; ++a) {
            for (size_t b = a + 1; b < rects.size() && !merged; ++b) {
                if (!overlaps(rects[a], rects[b])) continue;
                const Pixels u = unite(rects[a], rects[b]);
                merged = true;
                if (area(u) <= area(rects[a]) + area(rects[b]) || rects.size() >= kMaxPieces ||
                    cuts >= kMaxCuts) {
                    rects[a] = u;
                    rects.erase(rects.begin() + long(b));
                    continue;
                }
                // Their bounds would be mostly empty: the second keeps only what the first does
                // not cover, the strips above and below it and the parts left and right of it.
                ++cuts;
                const Pixels o = rects[a], r = rects[b];
                rects.erase(rects.begin() + long(b));
                const int top = std::max(r.y, o.y), bottom = std::min(r.y + r.h, o.y + o.h);
                const Pixels pieces[] = {{r.x, r.y, r.w, top - r.y},
                                         {r.x, bottom, r.w, r.y + r.h - bottom},
                                         {r.x, top, o.x - r.x, bottom - top},
                                         {o.x + o.w, top, r.x + r.w - o.x - o.w, bottom - top}};
                for (const Pixels& p : pieces)
                    if (p.w > 0 && p.h > 0) rects.push_back(p);
            }
        }
        for (size_t q = 0; q < whole.size() && !merged; ++q) {
            size_t firstMet = rects.size();
            for (size_t b = 0; b < rects.size() && !merged; ++b) {
                if (!overlaps(whole[q], rects[b])) continue;
                if (firstMet == rects.size()) {
                    firstMet = b;
                    continue;
                }
                rects[firstMet] = unite(rects[firstMet], rects[b]);
                rects.erase(rects.begin() + long(b));
                merged = true;
                cuts = kMaxCuts;
            }
        }
    }
    long total = 0;
    for (const Pixels& r : rects) total += area(r);
    if (total * kWholeShareDen > long(outW) * outH * kWholeShareNum) return false;
    // What drawing costs, in pixels: each quad its pixels in the region, and as many again as a
    // quad of kQuadCost pixels wherever it is drawn, however little of it shows (the setting up,
    // the hand-over to SDL, the slot and copy look-ups).
    auto within = [](const Pixels& a, const Pixels& b) {
        const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
        const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
        return long(std::max(0, x1 - x0)) * std::max(0, y1 - y0);
    };
    const Pixels target{0, 0, outW, outH};
    long wholeCost = 0, regionsCost = 0;
    for (const Pixels& q : drawn) {
        wholeCost += kQuadCost + within(q, target);
        for (const Pixels& r : rects)
            if (overlaps(q, r)) regionsCost += kQuadCost + within(q, r);
    }
    return regionsCost * kWholeShareDen <= wholeCost * kWholeShareNum;
}

bool FrameDamage::drawnWhole(const DrawQuad& q, const QuadPlacement& p) {
    return p.axisAligned && q.texture && (q.additive || q.color != Color4B{255, 255, 255, 255});
}

bool FrameDamage::same(const Key& a, const Key& b) {
    // A picture gone since cannot be the one drawn now, whatever its address.
    if (a.picture != b.picture || (a.picture && (a.texture.expired() || b.texture.expired())))
        return false;
    const QuadPlacement &p = a.placed, &q = b.placed;
    return a.color == b.color && a.additive == b.additive && p.axisAligned == q.axisAligned &&
           p.flipX == q.flipX && p.flipY == q.flipY && samePixels(p.bounds, q.bounds) &&
           samePixels(p.source, q.source) &&
           (p.axisAligned ||
            (sameVec(p.corner, q.corner) && sameVec(p.right, q.right) && sameVec(p.down, q.down)));
}

bool FrameDamage::compare(const DrawList& list, const std::vector<QuadPlacement>& placed,
                          size_t first, int outW, int outH, std::vector<Pixels>& damage) {
    damage.clear();
    // Both lists keep their memory from frame to frame: the per-frame path allocates nothing.
    before_.clear();
    std::swap(before_, drawn_);  // before_: what the target shows
    for (size_t i = first; i < placed.size(); ++i) {
        if (!placed[i].visible) continue;
        const DrawQuad& q = list.quads()[i];
        drawn_.push_back({q.texture, q.texture.get(), placed[i], q.color, q.additive});
    }
    const bool whole = !known_ || first != first_ || outW != outW_ || outH != outH_;
    first_ = first;
    outW_ = outW, outH_ = outH;
    known_ = true;
    if (whole) return false;

    const std::vector<Key>& before = before_;
    const std::vector<Key>& after = drawn_;
    auto damaged = [&](const Key& k) {
        const Pixels& b = k.placed.bounds;
        addDamage(damage, {b.x - kMargin, b.y - kMargin, b.w + 2 * kMargin, b.h + 2 * kMargin},
                  kMaxRects);
    };
    // In step where the lists agree; a quad added, taken away or changed is found by looking a
    // few quads ahead on either side for the next one to agree again.
    constexpr size_t kLookAhead = 8;
    size_t i = 0, j = 0;
    while (i < before.size() && j < after.size()) {
        if (same(before[i], after[j])) {
            ++i, ++j;
            continue;
        }
        size_t skipOld = 0, skipNew = 0;
        for (size_t k = 1; k <= kLookAhead && !skipOld && !skipNew; ++k) {
            if (j + k < after.size() && same(before[i], after[j + k]))
                skipNew = k;
            else if (i + k < before.size() && same(before[i + k], after[j]))
                skipOld = k;
        }
        if (skipNew) {
            for (size_t k = 0; k < skipNew; ++k) damaged(after[j + k]);
            j += skipNew;
        } else if (skipOld) {
            for (size_t k = 0; k < skipOld; ++k) damaged(before[i + k]);
            i += skipOld;
        } else {
            damaged(before[i++]);
            damaged(after[j++]);
        }
    }
    for (; i < before.size(); ++i) damaged(before[i]);
    for (; j < after.size(); ++j) damaged(after[j]);

    whole_.clear();
    shown_.clear();
    for (size_t i = first; i < placed.size(); ++i) {
        if (!placed[i].visible) continue;
        const Pixels& b = placed[i].bounds;
        const Pixels reach{b.x - kMargin, b.y - kMargin, b.w + 2 * kMargin, b.h + 2 * kMargin};
        shown_.push_back(reach);
        if (drawnWhole(list.quads()[i], placed[i])) whole_.push_back(reach);
    }
    return settleDamage(damage, whole_, shown_, outW, outH);
}

}  // namespace eng
