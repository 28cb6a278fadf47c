// Preloaded into a program under measurement (bench/first_frame.sh): the moment the program first
// hands a frame to the window, it writes the wall clock in nanoseconds to $FIRST_FRAME_OUT and
// ends the process. The same yardstick for the game and for the raw SDL program, neither of
// which knows it is measured. The real functions are looked up as the shim is loaded, not when
// the frame is shown: looking one up takes the loader's lock, which a program opening a library
// on another thread at that moment holds, and the yardstick must not wait on what it measures.
#include <dlfcn.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Rect;

namespace {

template <typename Function>
Function next(const char* name) {
    void* found = dlsym(RTLD_NEXT, name);
    Function f = nullptr;
    std::memcpy(&f, &found, sizeof f);
    return f;
}

[[noreturn]] void shown() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const char* out = std::getenv("FIRST_FRAME_OUT");
    if (FILE* f = out ? std::fopen(out, "w") : nullptr) {
        std::fprintf(f, "%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
        std::fclose(f);
    }
    _exit(0);
}

// Every library the program names is loaded before any constructor runs, SDL among them.
const auto realUpdateWindowSurface = next<int (*)(SDL_Window*)>("SDL_UpdateWindowSurface");
const auto realUpdateWindowSurfaceRects =
    next<int (*)(SDL_Window*, const SDL_Rect*, int)>("SDL_UpdateWindowSurfaceRects");
const auto realRenderPresent = next<void (*)(SDL_Renderer*)>("SDL_RenderPresent");

}  // namespace

extern "C" {

__attribute__((visibility("default"))) int SDL_UpdateWindowSurface(SDL_Window* window) {
    realUpdateWindowSurface(window);
    shown();
}

__attribute__((visibility("default"))) int SDL_UpdateWindowSurfaceRects(SDL_Window* window,
                                                                        const SDL_Rect* rects,
                                                                        int count) {
    realUpdateWindowSurfaceRects(window, rects, count);
    shown();
}

__attribute__((visibility("default"))) void SDL_RenderPresent(SDL_Renderer* renderer) {
    realRenderPresent(renderer);
    shown();
}
}
