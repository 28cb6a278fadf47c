#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/color.hpp"
#include "engine/base/geometry.hpp"
#include "engine/render/frame_damage.hpp"
#include "engine/render/quad_placement.hpp"
#include "engine/render/turned_copies.hpp"
#include "engine/scene/draw_list.hpp"

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace eng {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const;
};
// An owned RGBA32 picture (pixel bytes in R, G, B, A order).
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// The colour of one pixel of an RGBA32 surface; transparent black outside it.
Color4B pixelAt(const SDL_Surface* surface, int x, int y);

// The shortcuts drawing takes, each drawing the same picture as plain drawing does. The game
// takes them all; a benchmark or a test builds a renderer without one, to measure it or to check
// it against plain drawing.
struct DrawShortcuts {
    // Pictures drawn at another size come from pre-scaled copies kept for each size.
    bool scaledCopies = true;
    // Opaque pictures are copied without blending, and nothing beneath one that covers the whole
    // frame is drawn.
    bool opaqueCopies = true;
    // On the software renderer, a frame redraws only the places where it differs from the one
    // before (see frame_damage.hpp).
    bool damageTracking = true;
    // On the software renderer, turned pictures that come back to the same angle, size and place
    // are drawn from the source pixels they took before (see turned_copies.hpp). Off unless asked
    // for: over the whole play-through every screen drew faster without them (level 1 0.51 ms a
    // frame against 0.60, level 4 0.48 against 0.56, the menu 0.31 against 0.34, the panel 1.49
    // against 1.54), as the game's sways seldom come back to the same floats and making a copy
    // costs more than drawing the quad afresh.
    bool turnedCopies = false;
};

// Draws what the director shows. World space is the design area with y up; the target is in
// pixels with y down, the design area stretched onto it on each axis (exact fit).
class Renderer {
public:
    // Draws into an offscreen picture of the design size. Needs no display.
    static std::unique_ptr<Renderer> createHeadless(DrawShortcuts shortcuts = {});
    static std::unique_ptr<Renderer> createHeadless(int width, int height,
                                                    DrawShortcuts shortcuts = {});
    // Draws into the window's renderer, creating one when the window has none yet: SDL's first
    // choice when it is accelerated, else SDL's software renderer (OpenGL on a software
    // rasterizer costs several times the processor time for the same frame). The choice and
    // its reason are logged, and kept in choice(). The window and its events stay the host's.
    static std::unique_ptr<Renderer> createForWindow(SDL_Window* window);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Whether an OpenGL renderer string names a rasterizer that runs on the processor: behind
    // one SDL's own software renderer draws the same frame for a fraction of the time and memory.
    static bool isProcessorGl(const std::string& glRenderer);

    // The renderer made last, while it lives: the one screen captures read from.
    static Renderer* current();

    // Draws the director's frame, then hands it to pending screen captures. Windowed, the
    // frame is not shown until present().
    void drawFrame();
    // Draws one list as it is (already sorted).
    void drawList(const DrawList& list);
    void present();

    // The last drawn frame, RGBA32 and opaque as the screen is (alpha 255 everywhere): the
    // design size headless, the window's pixel size windowed (windowed, only valid between
    // drawFrame() and present()).
    SurfacePtr readPixels() const;
    // The same picture written straight into outputWidth() by outputHeight() RGBA32 pixels at
    // pitch bytes a row (the bytes past a row's end untouched): no surface made on the way, for
    // a copy every frame. False when nothing could be read.
    bool readPixelsInto(void* pixels, int pitch) const;

    bool isHeadless() const { return target_ != nullptr; }
    bool isSoftware() const { return software_; }
    const std::string& choice() const { return choice_; }
    SDL_Renderer* sdlRenderer() const { return renderer_; }
    int outputWidth() const;
    int outputHeight() const;
    uint64_t framesDrawn() const { return frames_; }

    // What the last frame did, for the benchmark and reports.
    struct Stats {
        int quads = 0;
        int drawn = 0;
        int culled = 0;
        int scaledHits = 0;
        int scaledMisses = 0;
        int rotated = 0;
        int overwritten = 0;       // opaque pictures copied without blending
        int stretched = 0;         // pictures changing size, stretched into a reused picture
        long stretchedPixels = 0;  // of those stretched as drawn, the pixels within the regions
        int clearsSkipped = 0;     // 1 when the first picture covered the whole frame
        int hidden = 0;            // beneath an opaque picture that covers the whole frame
        long redrawnPixels = 0;    // the pixels drawn again: all of them, or what changed
        int turnedCopied = 0;      // turned pictures drawn from a kept copy
        int turnedCopiesMade = 0;
        int regions = 0;  // the regions drawn (1 for a whole frame)
        // The pixels of the quads drawn, within the regions they were drawn in: opaque pictures
        // copied, upright pictures blended (tinted, faded and added ones too) and plain
        // rectangles, and turned pictures (their bounds). What the damage's costs are measured
        // against (damage_bench --calibrate).
        long copiedPixels = 0, blendedPixels = 0, turnedPixels = 0;
    };
    const Stats& lastStats() const { return stats_; }
    // Bytes of the pre-scaled copies kept for every texture.
    long scaledCopyBytes() const { return alive_ ? *alive_ * 4 : 0; }
    // What the copies may hold together. Past it the copy drawn least recently goes, never one
    // the frame being drawn has used: a picture that finds no room is stretched, as its copy
    // would be, straight into the target (stretch_blit.hpp), or where the target's pixels cannot
    // be reached into one picture the renderer reuses for every such draw. A big window would
    // otherwise keep a copy of every picture at its size (some 30 MB at 2560 by 1440); the
    // phone's frame (960 by 640) holds its copies in the same 16 MB.
    static constexpr long kDefaultScaledCopyBudget = 16L * 1024 * 1024;
    // Sets the budget.
    void setScaledCopyBudget(long bytes) { scaledCopyBudget_ = bytes; }
    long scaledCopyBudget() const { return scaledCopyBudget_; }
    // Bytes of the turned pictures kept as drawn.
    long turnedCopyBytes() const { return turned_.bytes(); }
    // The target no longer shows the last frame (the window was uncovered, resized or
    // restored): the next one is drawn and shown whole.
    void redrawAll();
    // What the damage weighs when it chooses between regions and a whole redraw (a benchmark
    // measuring what regions cost sets its own).
    void setDamageCosts(const DamageCosts& costs) { damage_.setCosts(costs); }

    // Per-texture state; public only so the texture slot can name it.
    struct Slot;

private:
    Renderer() = default;
    bool init();
    void drawQuad(const DrawQuad& q, const QuadPlacement& placed);
    // Draws quads[first..] that reach into the region, clipped to it by the caller.
    void drawRegion(const DrawList& list, size_t first, const QuadPlacement::Pixels& region);
    // The topmost quad that hides the whole frame (an opaque picture or plain colour at full
    // opacity), or 0.
    size_t firstShownQuad(const DrawList& list, int outW, int outH) const;
    Slot* slotFor(const DrawQuad& q);
    // A copy of part of the picture at w by h: its texture, the part of it to draw and, on the
    // software renderer, a view of its pixels.
    // Null with stretchHere set: the size is not worth a copy, and is drawn stretched as it is
    // (when the target's pixels can be reached: fused, else into a reused picture).
    SDL_Texture* scaledCopy(Slot& slot, SDL_Surface* source, const SDL_Rect& src, int w, int h,
                            bool flipX, bool flipY, SDL_Rect& part, SDL_Surface*& view,
                            bool& stretchHere);
    // On the software renderer, draws part src of the picture's pixels unscaled at dst straight
    // into the surface drawn on; false when it is left to SDL.
    bool drawStraight(const SDL_Surface* source, const SDL_Rect& src, const SDL_Rect& dst,
                      const DrawQuad& q, bool overwrite);
    // Stretches (and flips) part of the picture into the top left w by h of a streaming texture.
    bool stretchInto(SDL_Texture* tex, SDL_Surface* source, const SDL_Rect& src, int w, int h,
                     bool flipX, bool flipY);
    bool sizeIsChanging(Slot& slot, const SDL_Rect& src, int w, int h);
    // Draws the quad stretched straight into the target (stretch_blit.hpp); false when left to
    // the reused picture.
    bool drawStretched(const SDL_Surface* source, const SDL_Rect& src, const SDL_Rect& dst,
                       const DrawQuad& q, bool flipX, bool flipY, bool overwrite);
    SDL_Texture* stretchIntoScratch(Slot& slot, SDL_Surface* source, const SDL_Rect& src, int w,
                                    int h, bool flipX, bool flipY);
    // A size not worth a copy, where the target's pixels cannot be reached: stretched into a
    // reused picture.
    SDL_Texture* stretchIntoReused(Slot& slot, SDL_Surface* source, const SDL_Rect& src, int w,
                                   int h, bool flipX, bool flipY, SDL_Surface*& view);
    void clearUnlessCovered(const SDL_Rect& first, bool overwrites);
    // The surface a software renderer draws on, when its pixels can be reached.
    SDL_Surface* drawnSurface() const;
    void dropOldest(Slot& slot);
    // Drops the copies drawn least recently, of any texture, until bytes more fit the budget;
    // false when only copies this frame has used are left.
    bool makeRoomFor(long bytes);
    // The pixels the budget counts: every copy and reused picture but the one for what finds
    // no room.
    long countedCopyPixels() const;
    void dropUnusedCopies();

    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* target_ = nullptr;  // headless only
    bool ownsRenderer_ = true;
    bool software_ = true;
    DrawShortcuts shortcuts_;
    bool clearPending_ = false;
    uint32_t outputFormat_ = 0;  // the SDL pixel format of what the renderer draws on
    std::string choice_ = "headless";
    uint64_t frames_ = 0;
    uint64_t listsDrawn_ = 0;  // frames and lists drawn alone: the age of pre-scaled copies
    Stats stats_;
    DrawList frame_;                     // kept between frames for its capacity
    std::vector<QuadPlacement> placed_;  // where each quad of the list being drawn lands
    SDL_Window* window_ = nullptr;       // the window whose surface a software renderer draws on
    SDL_Surface* drawn_ = nullptr;       // what the list being drawn is drawn on, when reachable
    FrameDamage damage_;
    TurnedCopies turned_;
    bool wholeFrame_ = true;                     // the last list was drawn whole
    std::vector<QuadPlacement::Pixels> redraw_;  // the regions the last list drew
    std::vector<SDL_Rect> shown_;                // the same, as handed to the window
    int outW_ = 0, outH_ = 0;                    // the target's size in pixels, for this list
    QuadPlacement::Pixels region_;               // the region being drawn
    std::vector<std::weak_ptr<Slot>> slots_;     // every texture slot made, for the unused copies
    // Lets texture slots outlive the renderer safely: once it is gone they free nothing. Holds
    // the pixels of every pre-scaled copy the renderer keeps, which the slots count off as they go.
    std::shared_ptr<long> alive_;
    long scaledCopyBudget_ = kDefaultScaledCopyBudget;
    std::shared_ptr<Slot> overflow_;  // its reused picture draws what finds no room
};

}  // namespace eng
