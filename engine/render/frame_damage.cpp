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

DamageRects::DamageRects(std::vector<Pixels>& rects, size_t maxRects)
    : rects_(rects), max_(std::max<size_t>(1, std::min(maxRects, kMost))) {
    // More than the bound (never, as the damage adds them): the rest joined into the last kept.
    while (rects_.size() > max_) {
        rects_[max_ - 1] = unite(rects_[max_ - 1], rects_.back());
        rects_.pop_back();
    }
    for (size_t i = 0; i < rects_.size(); ++i) area_[i] = area(rects_[i]);
    for (size_t i = 0; i < rects_.size(); ++i) {
        for (size_t j = i + 1; j < rects_.size(); ++j)
            growth_[i][j] = growth_[j][i] = area(unite(rects_[i], rects_[j])) - area_[i] - area_[j];
    }
}

void DamageRects::measure(size_t i) {
    area_[i] = area(rects_[i]);
    for (size_t j = 0; j < rects_.size(); ++j) {
        if (j == i) continue;
        growth_[i][j] = growth_[j][i] = area(unite(rects_[i], rects_[j])) - area_[i] - area_[j];
    }
}

void DamageRects::remove(size_t i) {
    const size_t last = rects_.size() - 1;
    if (i != last) {
        rects_[i] = rects_[last];
        area_[i] = area_[last];
        for (size_t j = 0; j < last; ++j) {
            if (j == i) continue;
            growth_[i][j] = growth_[j][i] = growth_[last][j];
        }
    }
    rects_.pop_back();
}

void DamageRects::add(Pixels r) {
    // Merged with one it touches whose joint bounds cost no more to draw than both apart; two
    // that only graze each other stay apart (their overlap is simply drawn twice). Inside one
    // already (a busy frame's particles, once their place is damaged), it adds nothing.
    const int x1 = r.x + r.w, y1 = r.y + r.h;
    long own = area(r);
    size_t into = rects_.size();
    for (size_t i = 0; i < rects_.size(); ++i) {
        const Pixels& o = rects_[i];
        const int ox1 = o.x + o.w, oy1 = o.y + o.h;
        if (r.x > ox1 || o.x > x1 || r.y > oy1 || o.y > y1) continue;  // apart
        if (o.x <= r.x && o.y <= r.y && x1 <= ox1 && y1 <= oy1) return;
        const Pixels u = unite(o, r);
        const long joint = area(u);
        if (joint <= area_[i] + own) {
            r = u, own = joint, into = i;
            rects_[i] = r;
            break;
        }
    }
    // Grown, it is looked at against the others again.
    for (size_t i = 0; into < rects_.size() && i < rects_.size();) {
        if (i == into || !touches(rects_[i], r)) {
            ++i;
            continue;
        }
        const Pixels u = unite(rects_[i], r);
        const long joint = area(u);
        if (joint > area_[i] + own) {
            ++i;
            continue;
        }
        r = u, own = joint;
        if (into == rects_.size() - 1) into = i;  // the last takes the place of the one gone
        remove(i);
        rects_[into] = r;
        i = 0;
    }
    if (into < rects_.size()) {
        measure(into);
        return;
    }
    rects_.push_back(r);
    measure(rects_.size() - 1);
    if (rects_.size() <= max_) return;
    // One too many: the two whose joint bounds grow least become one, and are added again.
    size_t bestA = 0, bestB = 1;
    long bestGrowth = growth_[0][1];
    for (size_t a = 0; a < rects_.size(); ++a) {
        for (size_t b = a + 1; b < rects_.size(); ++b)
            if (growth_[a][b] < bestGrowth) bestGrowth = growth_[a][b], bestA = a, bestB = b;
    }
    const Pixels merged = unite(rects_[bestA], rects_[bestB]);
    remove(bestB);  // the higher first: removing it cannot move the other
    remove(bestA);
    add(merged);
}

void addDamage(std::vector<Pixels>& rects, Pixels r, size_t maxRects) {
    DamageRects(rects, maxRects).add(r);
}

bool settleDamage(std::vector<Pixels>& rects, const std::vector<Pixels>& whole,
                  const std::vector<DamageReach>& drawn, int outW, int outH,
                  const DamageCosts& costs) {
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
    if (total * costs.shareDen > long(outW) * outH * costs.shareNum) return false;
    // What drawing costs (see DamageCosts): each quad its pixels where it is drawn, and its set-up
    // each time it is drawn, however little of it shows; each region its own.
    auto within = [](const Pixels& a, const Pixels& b) {
        const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
        const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
        return long(std::max(0, x1 - x0)) * std::max(0, y1 - y0);
    };
    const Pixels target{0, 0, outW, outH};
    long wholeCost = costs.region, regionsCost = costs.region * long(rects.size());
    for (const DamageReach& q : drawn) {
        const long setUp = q.turned ? costs.turnedQuad : costs.quad;
        wholeCost += setUp + within(q.bounds, target);
        for (const Pixels& r : rects)
            if (overlaps(q.bounds, r)) regionsCost += setUp + within(q.bounds, r);
    }
    return regionsCost * costs.shareDen <= wholeCost * costs.shareNum;
}

bool FrameDamage::drawnWhole(const QuadPlacement& p, int outW, int outH) {
    const Pixels &b = p.bounds, &s = p.source;
    const bool sized = b.w != s.w || b.h != s.h || p.flipX || p.flipY;
    return p.axisAligned && sized && long(b.w) * b.h > kLargestCopy * outW * outH;
}

uint64_t FrameDamage::digestOf(const Key& k) {
    const Pixels& b = k.placed.bounds;
    auto mix = [](uint64_t h, uint64_t v) { return (h ^ v) * 0x9e3779b97f4a7c15ull; };
    uint64_t h = mix(uint64_t(reinterpret_cast<uintptr_t>(k.picture)), uint32_t(b.x));
    h = mix(h, uint64_t(uint32_t(b.y)) << 32 | uint32_t(b.w));
    h = mix(h, uint64_t(uint32_t(b.h)) << 32 |
                   uint32_t(k.color.r | k.color.g << 8 | k.color.b << 16) |
                   uint64_t(k.color.a) << 24);
    return mix(h, uint64_t(k.additive) | uint64_t(k.placed.axisAligned) << 1);
}

bool FrameDamage::same(const Key& a, const Key& b) {
    if (a.digest != b.digest) return false;
    const QuadPlacement &p = a.placed, &q = b.placed;
    if (!samePixels(p.bounds, q.bounds) || a.picture != b.picture) return false;
    if (!(a.color == b.color) || a.additive != b.additive || p.axisAligned != q.axisAligned ||
        p.flipX != q.flipX || p.flipY != q.flipY || !samePixels(p.source, q.source) ||
        (!p.axisAligned &&
         !(sameVec(p.corner, q.corner) && sameVec(p.right, q.right) && sameVec(p.down, q.down)))) {
        return false;
    }
    // A picture gone since cannot be the one drawn now, whatever its address.
    return !a.picture || (!a.texture.expired() && !b.texture.expired());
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
        drawn_.back().digest = digestOf(drawn_.back());
    }
    const bool whole = !known_ || first != first_ || outW != outW_ || outH != outH_;
    first_ = first;
    outW_ = outW, outH_ = outH;
    known_ = true;
    if (whole) return false;

    const std::vector<Key>& before = before_;
    const std::vector<Key>& after = drawn_;
    pending_ = {};
    DamageRects rects(damage, kMaxRects);
    auto damaged = [&](const Pixels& b) { this->damaged(b, rects); };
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
            for (size_t k = 0; k < skipNew; ++k) damaged(after[j + k].placed.bounds);
            j += skipNew;
        } else if (skipOld) {
            for (size_t k = 0; k < skipOld; ++k) damaged(before[i + k].placed.bounds);
            i += skipOld;
        } else {
            damaged(before[i++].placed.bounds);
            damaged(after[j++].placed.bounds);
        }
    }
    for (; i < before.size(); ++i) damaged(before[i].placed.bounds);
    for (; j < after.size(); ++j) damaged(after[j].placed.bounds);
    if (pending_.w > 0) rects.add(pending_);
    if (damage.empty()) return true;

    whole_.clear();
    shown_.clear();
    for (const Key& k : after) {
        const Pixels& b = k.placed.bounds;
        const Pixels reach{b.x - kMargin, b.y - kMargin, b.w + 2 * kMargin, b.h + 2 * kMargin};
        shown_.push_back({reach, !k.placed.axisAligned});
        if (drawnWhole(k.placed, outW, outH)) whole_.push_back(reach);
    }
    return settleDamage(damage, whole_, shown_, outW, outH, costs_);
}

void FrameDamage::damaged(const Pixels& b, DamageRects& rects) {
    const Pixels r{b.x - kMargin, b.y - kMargin, b.w + 2 * kMargin, b.h + 2 * kMargin};
    if (pending_.w > 0) {
        const Pixels u = unite(pending_, r);
        if (touches(pending_, r) && area(u) <= area(pending_) + area(r)) {
            pending_ = u;
            return;
        }
        rects.add(pending_);
    }
    pending_ = r;
}

}  // namespace eng
