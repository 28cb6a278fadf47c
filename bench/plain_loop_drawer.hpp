#pragma once

#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "engine/render/quad_placement.hpp"
#include "engine/scene/draw_list.hpp"

struct SDL_Surface;

namespace bench {

// The baseline that counts: what a skilled programmer writes by hand to draw the same quads into
// an RGBA32 picture, with no renderer in between. Each quad is placed as the engine places it
// (engine/render/quad_placement.hpp, each frame), so both sides cover the same pixels. Opaque
// pictures at full opacity are copied row by row with memcpy; blends, tints, fades and added light
// are done four pixels at a time in the compiler's portable vector types (SSE2 on the desktop, NEON
// on the phone), with SDL's arithmetic to the bit, so that the frames come out equal to the
// engine's; turned quads go through the engine's own turned blit, the best there is. Every size a
// picture is drawn at is stretched once (bilinear, as the engine's copies are) on first use and
// kept for good: no frame after the first stretches anything. Nothing beneath an opaque picture
// that covers the whole frame is drawn, and the clear is left out under one.
class PlainLoopDrawer {
public:
    PlainLoopDrawer(const std::vector<eng::DrawList>& frames, int width, int height);
    ~PlainLoopDrawer();
    PlainLoopDrawer(const PlainLoopDrawer&) = delete;
    PlainLoopDrawer& operator=(const PlainLoopDrawer&) = delete;

    void draw(size_t frame);
    // What draw() drew last, RGBA32.
    const SDL_Surface* target() const { return target_; }
    // The sizes stretched so far: all of them once every frame has been drawn.
    size_t copies() const { return copies_.size(); }

private:
    struct Picture {
        SDL_Surface* pixels = nullptr;  // RGBA32, the plain loop's own
        bool opaque = false;
    };
    // A picture's part at one size, flipped or not: its stretched copy.
    using CopyKey = std::tuple<const Picture*, int, int, int, int, int, int, int>;

    Picture* pictureFor(const eng::DrawQuad& q);
    void drawQuad(const eng::DrawQuad& q, const Picture& pic);
    const SDL_Surface* copyFor(const Picture& pic, const eng::QuadPlacement& p);

    SDL_Surface* target_ = nullptr;
    int width_ = 0, height_ = 0;
    const std::vector<eng::DrawList>* frames_ = nullptr;
    std::map<const void*, std::unique_ptr<Picture>> pictures_;  // by the engine's texture
    std::unique_ptr<Picture> white_;
    std::map<CopyKey, SDL_Surface*> copies_;
    // Each frame's quads bound to their pictures, as a game's sprites hold theirs.
    std::vector<std::vector<const Picture*>> bound_;
    std::vector<size_t> first_;  // each frame's first quad drawn: the cover, or 0
    std::vector<bool> clear_;    // whether the frame needs its clear
};

}  // namespace bench
