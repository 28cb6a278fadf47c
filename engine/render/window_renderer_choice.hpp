#pragma once

#include <string>

struct SDL_Renderer;
struct SDL_Window;

namespace eng {

// SDL's first choice of renderer for the window where it is accelerated; its software renderer
// where the first choice would draw on the processor anyway (OpenGL on a software rasterizer, or
// no graphics device at all). A driver named in SDL_RENDER_DRIVER is left as asked. Says why.
SDL_Renderer* chooseWindowRenderer(SDL_Window* window, std::string& why);

}  // namespace eng
