#include "engine/render/window_renderer_choice.hpp"

#include <SDL.h>

#include <filesystem>

#include "engine/render/renderer.hpp"

namespace eng {

namespace {

// The OpenGL implementation behind the current context, when SDL's renderer runs on OpenGL.
std::string glRendererName() {
    using GetString = const unsigned char* (*)(unsigned);
    constexpr unsigned kGlRenderer = 0x1F01;
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

// Without a graphics device node OpenGL can only run on the processor, and finding that out by
// starting it would load a whole rasterizer (some 60 MB) for nothing.
bool mayHaveGpu() {
#ifdef __linux__
    std::error_code ec;
    if (std::filesystem::is_directory("/dev/dri", ec)) return true;
    return std::filesystem::exists("/dev/nvidia0", ec);
#else
    return true;
#endif
}

}  // namespace

SDL_Renderer* chooseWindowRenderer(SDL_Window* window, std::string& why) {
    const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    if (asked && *asked) {
        why = std::string("asked for through ") + SDL_HINT_RENDER_DRIVER;
        return SDL_CreateRenderer(window, -1, 0);
    }
    if (!mayHaveGpu()) {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        if (SDL_Renderer* software = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE)) {
            why = "no graphics device here";
            return software;
        }
    }
    SDL_Renderer* first = SDL_CreateRenderer(window, -1, 0);
    SDL_RendererInfo info{};
    if (!first || SDL_GetRendererInfo(first, &info) != 0) {
        why = "the only one SDL offers";
        return first ? first : SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (info.flags & SDL_RENDERER_SOFTWARE) {
        why = "SDL's first choice";
        return first;
    }
    const std::string gl =
        std::string(info.name ? info.name : "").rfind("opengl", 0) == 0 ? glRendererName() : "";
    if (!Renderer::isProcessorGl(gl)) {
        why = gl.empty() ? "accelerated" : "accelerated: " + gl;
        return first;
    }
    SDL_DestroyRenderer(first);
    // Left to itself SDL would show the software renderer's frames through an OpenGL texture,
    // on the same rasterizer: the window's plain framebuffer is what costs little.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Renderer* software = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (software) {
        why = "no acceleration here: OpenGL would run on " + gl;
        return software;
    }
    why = "OpenGL on " + gl + ", the software renderer would not start";
    return SDL_CreateRenderer(window, -1, 0);
}

bool Renderer::isProcessorGl(const std::string& glRenderer) {
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"}) {
        if (glRenderer.find(soft) != std::string::npos) return true;
    }
    return false;
}

}  // namespace eng
