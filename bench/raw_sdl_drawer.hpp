#pragma once

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/scene/draw_list.hpp"

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace bench {

// What a skilled programmer would write with SDL alone to draw the same frames as the engine, on
// the same kind of renderer (SDL's software renderer into an RGBA32 picture). At load time it
// decodes each picture once from its file, marks the fully opaque ones to be copied without
// blending, and pre-scales (and pre-flips) every picture that is drawn at one steady size
// throughout the frames. Each frame it works out positions from the quads' transforms, as a game
// does from its sprites, and sets tints, alpha and rotations through SDL. A picture whose size
// changes from frame to frame is stretched again each frame (bilinear, as the steady copies are)
// straight into a streaming texture kept for it, then copied unscaled: the same pixels as a
// steady copy, at the cost of one stretch, and cheaper than SDL's scaled blended copy.
class RawSdlDrawer {
public:
    // How turned pictures are drawn: through SDL_RenderCopyEx, as a skilled programmer would, or
    // as the engine draws them (its own turned blit), only to check that both sides draw the
    // rest of the frame pixel for pixel alike.
    enum class Turns { Sdl, LikeTheEngine };

    // Which sizes get a copy prepared at load time. Every size is more than a program can know in
    // advance (the sizes of a sway or of particles): it is the floor of SDL's blitting, where no
    // frame stretches anything.
    enum class Copies { SteadySizes, EverySize };

    RawSdlDrawer(const std::vector<eng::DrawList>& frames, int width, int height,
                 Turns turns = Turns::Sdl, Copies copies = Copies::SteadySizes);
    ~RawSdlDrawer();
    RawSdlDrawer(const RawSdlDrawer&) = delete;
    RawSdlDrawer& operator=(const RawSdlDrawer&) = delete;

    void draw(size_t frame);
    // What draw() drew last, RGBA32.
    const SDL_Surface* target() const { return target_; }

    // What the load-time preparation found.
    struct Prepared {
        int pictures = 0;
        int opaquePictures = 0;
        int notFromFile = 0;  // pictures the engine made itself, copied from its memory
        int preScaled = 0;
        int stretchedPerFrame = 0;  // quads a frame drawn from a fresh stretch, on average
    };
    const Prepared& prepared() const { return prepared_; }

private:
    struct Picture {
        SDL_Surface* pixels = nullptr;
        SDL_Texture* texture = nullptr;
        bool opaque = false;
        // For the sizes that change: big enough for the largest of them.
        SDL_Texture* scratch = nullptr;
        int scratchW = 0, scratchH = 0;
    };
    // A quad bound to its picture, and to the picture's copy pre-scaled to the quad's steady size
    // when it has one: what a game's sprite holds.
    struct Bound {
        const Picture* picture = nullptr;
        SDL_Texture* copy = nullptr;
    };
    using CopyKey = std::tuple<const Picture*, int, int, int, int, int, int, int>;

    Picture* pictureFor(const eng::DrawQuad& q);
    void prepareCopies(const std::vector<eng::DrawList>& frames);  // after binding the pictures
    void drawQuad(const eng::DrawQuad& q, const Bound& bound);
    // The last quad that covers the whole frame opaquely, or kNoCover.
    size_t coverOf(const std::vector<eng::DrawQuad>& quads, const std::vector<Bound>& bound) const;
    static constexpr size_t kNoCover = size_t(-1);
    SDL_Texture* stretchNow(const Picture& pic, const SDL_Rect& src, int w, int h, bool flipX,
                            bool flipY);

    SDL_Surface* target_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    Turns turns_;
    Copies copiesFor_;
    std::map<const void*, std::unique_ptr<Picture>> pictures_;  // by the engine's texture
    std::unique_ptr<Picture> white_;
    std::map<CopyKey, SDL_Texture*> copies_;
    // Each frame's quads bound to their pictures, as a game's sprites hold theirs.
    const std::vector<eng::DrawList>* frames_ = nullptr;
    std::vector<std::vector<Bound>> bound_;
    std::vector<size_t> cover_;  // each frame's cover, drawn first when there is one
    Prepared prepared_;
};

}  // namespace bench
