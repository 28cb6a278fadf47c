#include "engine/render/turned_copies.hpp"

#include <SDL.h>

#include <climits>
#include <cstring>
#include <utility>

namespace eng {

namespace {

uint64_t mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

uint32_t bitsOf(float f) {
    uint32_t u = 0;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// Frames a copy of a picture gone may wait before it is looked for.
constexpr uint64_t kSweepFrames = 60;
// Rows remembered as seen once; past this the oldest half is forgotten.
constexpr size_t kSeenBound = 4096;
// A copy drawn within this many frames is not dropped to make room for another: a spinner with
// more angles than the budget holds keeps the copies of the angles it just passed and draws the
// next ones afresh, where dropping the least recently drawn would make and drop a copy for each
// angle of the frame (the loading scene's spinner, 13 % of its drawing). Only four: a swing that
// comes back past its angles the other way finds those it passed last, and copies of a scene
// left make way soon.
constexpr uint64_t kRecentFrames = 4;

}  // namespace

bool TurnedCopies::Key::operator==(const Key& o) const {
    return owner == o.owner && source == o.source && srcX == o.srcX && srcY == o.srcY &&
           srcW == o.srcW && srcH == o.srcH && !std::memcmp(corner, o.corner, sizeof corner) &&
           !std::memcmp(right, o.right, sizeof right) && !std::memcmp(down, o.down, sizeof down) &&
           targetW == o.targetW && targetH == o.targetH && plain == o.plain;
}

void TurnedCopies::drop(std::list<Copy>::iterator it) {
    auto range = index_.equal_range(it->hash);
    for (auto i = range.first; i != range.second; ++i) {
        if (i->second == it) {
            index_.erase(i);
            break;
        }
    }
    bytes_ -= it->bytes;
    lru_.erase(it);
}

bool TurnedCopies::draw(SDL_Surface* target, int clipX, int clipY, int clipW, int clipH,
                        const TurnedBlit& b, const std::shared_ptr<void>& owner) {
    if (!target || !owner) return blitTurned(target, clipX, clipY, clipW, clipH, b);
    Key key;
    key.owner = owner.get();
    key.source = b.source;
    key.srcX = b.srcX, key.srcY = b.srcY, key.srcW = b.srcW, key.srcH = b.srcH;
    key.corner[0] = bitsOf(b.corner.x), key.corner[1] = bitsOf(b.corner.y);
    key.right[0] = bitsOf(b.right.x), key.right[1] = bitsOf(b.right.y);
    key.down[0] = bitsOf(b.down.x), key.down[1] = bitsOf(b.down.y);
    key.targetW = target->w, key.targetH = target->h;
    key.plain = turnedPlain(target, b);
    uint64_t hash = mix(uint64_t(reinterpret_cast<uintptr_t>(key.owner)),
                        uint64_t(reinterpret_cast<uintptr_t>(key.source)));
    hash = mix(hash, uint64_t(uint32_t(key.srcX)) << 32 | uint32_t(key.srcY));
    hash = mix(hash, uint64_t(uint32_t(key.srcW)) << 32 | uint32_t(key.srcH));
    for (int k = 0; k < 2; ++k) {
        hash = mix(hash, uint64_t(key.corner[k]) << 32 | key.right[k]);
        hash = mix(hash, uint64_t(key.down[k]));
    }
    hash = mix(hash, uint64_t(uint32_t(key.targetW)) << 32 | uint32_t(key.targetH));
    hash = mix(hash, uint64_t(key.plain));

    auto range = index_.equal_range(hash);
    for (auto i = range.first; i != range.second; ++i) {
        const Copy& c = *i->second;
        if (!(c.key == key) || c.owner.expired()) continue;
        lru_.splice(lru_.begin(), lru_, i->second);
        i->second->lastFrame = frame_;
        ++counts_.drawn;
        return drawTurned(target, clipX, clipY, clipW, clipH, b, c.rows, c.samples.data());
    }
    auto seen = seen_.find(hash);
    const bool again = seen != seen_.end() && seen->second < frame_;
    if (seen != seen_.end()) {
        seen->second = frame_;
    } else {
        if (seen_.size() >= kSeenBound) {
            // The older ones go; what this frame and the one before saw stays.
            const uint64_t before = frame_ > 1 ? frame_ - 1 : 0;
            for (auto s = seen_.begin(); s != seen_.end();)
                s = s->second < before ? seen_.erase(s) : std::next(s);
            if (seen_.size() >= kSeenBound) seen_.clear();
        }
        seen_.emplace(hash, frame_);
    }
    // Seen once so far, only the rows the clip shows are worked out.
    if (!planTurned(target, b, scratch_, again ? INT_MIN : clipY, again ? INT_MAX : clipY + clipH))
        return false;
    const size_t samples = turnedSamples(scratch_);
    const long bytes = long(samples * sizeof(uint32_t) +
                            scratch_.rows.size() * sizeof(TurnedRows::Row) + sizeof(Copy));
    if (!again || samples == 0 || bytes > budget_ || !makeRoomFor(bytes)) {
        return drawTurned(target, clipX, clipY, clipW, clipH, b, scratch_, nullptr);
    }
    seen_.erase(hash);
    Copy c;
    c.hash = hash;
    c.key = key;
    c.owner = owner;
    c.rows = scratch_;
    c.samples.resize(samples);
    sampleTurned(b, c.rows, c.samples.data());
    c.bytes = bytes;
    c.lastFrame = frame_;
    lru_.push_front(std::move(c));
    index_.emplace(hash, lru_.begin());
    bytes_ += bytes;
    ++counts_.made;
    const Copy& made = lru_.front();
    return drawTurned(target, clipX, clipY, clipW, clipH, b, made.rows, made.samples.data());
}

bool TurnedCopies::makeRoomFor(long bytes) {
    // What may go: copies not drawn lately, the least recently drawn first. The list runs from
    // the copy drawn last to the one drawn longest ago, so those that may go are the ones behind
    // the last copy drawn lately: the walk stops there, rather than pass every copy the frame
    // keeps for each quad that finds no room (copies of a picture gone are swept every
    // kSweepFrames).
    auto recent = [&](const Copy& c) { return c.lastFrame + kRecentFrames > frame_; };
    long freed = 0;
    for (auto it = lru_.rbegin(); it != lru_.rend() && bytes_ - freed + bytes > budget_; ++it) {
        if (recent(*it)) break;
        freed += it->bytes;
    }
    if (bytes_ - freed + bytes > budget_) return false;
    while (!lru_.empty() && bytes_ + bytes > budget_) drop(std::prev(lru_.end()));
    return true;
}

void TurnedCopies::nextFrame() {
    ++frame_;
    if (frame_ % kSweepFrames != 0) return;
    for (auto it = lru_.begin(); it != lru_.end();) {
        auto next = std::next(it);
        if (it->owner.expired()) drop(it);
        it = next;
    }
}

void TurnedCopies::clear() {
    lru_.clear();
    index_.clear();
    seen_.clear();
    bytes_ = 0;
}

}  // namespace eng
