// Picture decoding: every PNG of the built content, through the engine's decodePicture (its own
// PNG decoder, with the opaque flag) and through SDL_image's IMG_Load, the way the engine
// decoded them before and the way a programmer on SDL would. Both sides decode the same file,
// taking turns picture by picture, the first of each pair swapping every two repetitions and the
// order of the pictures reversing every other one; the ratio is taken per repetition. Before
// timing, each picture is decoded once by each side and the pixels compared.
//
//   picture_decode_bench [--reps N] [--content DIR]
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/spread.hpp"
#include "engine/scene/picture_file.hpp"

namespace {

struct Picture {
    std::string path;
    bool background = false;  // 960 by 640
};

std::vector<Picture> contentPictures(const std::filesystem::path& root) {
    std::vector<Picture> pictures;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (entry.path().extension() == ".png") pictures.push_back({entry.path().string()});
    }
    std::sort(pictures.begin(), pictures.end(),
              [](const Picture& a, const Picture& b) { return a.path < b.path; });
    return pictures;
}

SDL_Surface* decodeWithEngine(const std::string& path) {
    std::string why;
    bool opaque = false;
    SDL_Surface* s = eng::decodePicture(path, why, opaque);
    if (!s) std::fprintf(stderr, "picture_decode_bench: %s: %s\n", path.c_str(), why.c_str());
    return s;
}

SDL_Surface* decodeWithSdlImage(const std::string& path) {
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) std::fprintf(stderr, "picture_decode_bench: %s: %s\n", path.c_str(), IMG_GetError());
    return s;
}

// Whether the two decode to the same RGBA pixels, SDL_image's converted where it is in another
// format.
bool samePixels(SDL_Surface* ours, SDL_Surface* theirs) {
    if (!ours || !theirs || ours->w != theirs->w || ours->h != theirs->h) return false;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(theirs, SDL_PIXELFORMAT_RGBA32, 0);
    bool same = converted != nullptr;
    for (int y = 0; same && y < ours->h; ++y) {
        same = std::memcmp(static_cast<const char*>(ours->pixels) + y * ours->pitch,
                           static_cast<const char*>(converted->pixels) + y * converted->pitch,
                           size_t(ours->w) * 4) == 0;
    }
    SDL_FreeSurface(converted);
    return same;
}

double timeDecode(SDL_Surface* (*decode)(const std::string&), const std::string& path) {
    const auto start = std::chrono::steady_clock::now();
    SDL_Surface* s = decode(path);
    const double ms = bench::millisecondsSince(start);
    SDL_FreeSurface(s);
    return ms;
}

struct ClassSamples {
    const char* name;
    std::vector<double> engine = {}, sdlImage = {}, ratio = {};
};

void printClass(const ClassSamples& c) {
    std::printf("%-34s %-26s %-26s %s\n", c.name,
                bench::formatSpread(bench::spreadOf(c.engine), 3).c_str(),
                bench::formatSpread(bench::spreadOf(c.sdlImage), 3).c_str(),
                bench::formatSpread(bench::spreadOf(c.ratio), 3).c_str());
}

}  // namespace

int main(int argc, char** argv) {
    int reps = 15;
    std::string content = GAME_BENCH_CONTENT_DIR;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--reps") == 0) reps = std::max(1, std::atoi(argv[i + 1]));
        if (std::strcmp(argv[i], "--content") == 0) content = argv[i + 1];
    }
    IMG_Init(IMG_INIT_PNG);
    std::vector<Picture> pictures = contentPictures(content);
    if (pictures.empty()) {
        std::fprintf(stderr, "picture_decode_bench: no PNG files under %s\n", content.c_str());
        return 1;
    }

    int backgrounds = 0, differing = 0;
    for (Picture& p : pictures) {
        SDL_Surface* ours = decodeWithEngine(p.path);
        SDL_Surface* theirs = decodeWithSdlImage(p.path);
        if (!samePixels(ours, theirs)) {
            std::fprintf(stderr, "picture_decode_bench: pixels differ in %s\n", p.path.c_str());
            ++differing;
        }
        p.background = ours && ours->w == 960 && ours->h == 640;
        backgrounds += p.background;
        SDL_FreeSurface(ours);
        SDL_FreeSurface(theirs);
    }

    ClassSamples background{"960x640 backgrounds, ms each"}, all{"all pictures, ms summed"};
    for (int r = 0; r < reps; ++r) {
        double engineBackgrounds = 0, sdlBackgrounds = 0, engineAll = 0, sdlAll = 0;
        for (size_t k = 0; k < pictures.size(); ++k) {
            const Picture& p = pictures[r % 2 == 0 ? k : pictures.size() - 1 - k];
            double engineMs = 0, sdlMs = 0;
            if ((r / 2) % 2 == 0) {
                engineMs = timeDecode(decodeWithEngine, p.path);
                sdlMs = timeDecode(decodeWithSdlImage, p.path);
            } else {
                sdlMs = timeDecode(decodeWithSdlImage, p.path);
                engineMs = timeDecode(decodeWithEngine, p.path);
            }
            engineAll += engineMs;
            sdlAll += sdlMs;
            if (p.background) {
                engineBackgrounds += engineMs;
                sdlBackgrounds += sdlMs;
            }
        }
        if (backgrounds > 0) {
            background.engine.push_back(engineBackgrounds / backgrounds);
            background.sdlImage.push_back(sdlBackgrounds / backgrounds);
            background.ratio.push_back(engineBackgrounds / sdlBackgrounds);
        }
        all.engine.push_back(engineAll);
        all.sdlImage.push_back(sdlAll);
        all.ratio.push_back(engineAll / sdlAll);
    }

    std::printf(
        "Picture decoding, %zu PNG files (%d of them 960x640), %d repetitions; "
        "min / median / max.\n",
        pictures.size(), backgrounds, reps);
    std::printf("Pixels: %d of %zu pictures differ between the two decoders.\n\n", differing,
                pictures.size());
    std::printf("%-34s %-26s %-26s %s\n", "pictures", "decodePicture", "IMG_Load",
                "decodePicture / IMG_Load");
    if (backgrounds > 0) printClass(background);
    printClass(all);
    IMG_Quit();
    return differing == 0 ? 0 : 1;
}
