// The first picture of a raw SDL program, as a programmer on SDL would show the game's loading
// screen: a window of the game's size, its surface, each picture loaded with IMG_Load and
// blitted, the surface shown. bench/first_frame.sh times it against the game.
//
//   first_frame_raw PICTURE...
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>

int main(int argc, char** argv) {
    // The window's plain framebuffer, as the engine picks here: without this SDL backs the
    // surface with an OpenGL texture, on Xvfb a software rasterizer that takes 100 ms to start.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "first_frame_raw: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("raw", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          960, 640, SDL_WINDOW_RESIZABLE);
    SDL_Surface* screen = window ? SDL_GetWindowSurface(window) : nullptr;
    if (!screen) {
        std::fprintf(stderr, "first_frame_raw: %s\n", SDL_GetError());
        return 1;
    }
    SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0, 0, 0));
    for (int i = 1; i < argc; ++i) {
        SDL_Surface* picture = IMG_Load(argv[i]);
        if (!picture) {
            std::fprintf(stderr, "first_frame_raw: %s\n", IMG_GetError());
            return 1;
        }
        SDL_Rect at{(screen->w - picture->w) / 2, (screen->h - picture->h) / 2, 0, 0};
        SDL_BlitSurface(picture, nullptr, screen, &at);
        SDL_FreeSurface(picture);
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    SDL_UpdateWindowSurface(window);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
