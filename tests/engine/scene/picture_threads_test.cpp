// The texture cache's workers decode pictures side by side: two JPEG decodes at once must share
// nothing unguarded (the ThreadSanitizer tree runs this test) and each comes back whole.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/scene/picture_file.hpp"
#include "support/temp_dir.hpp"

namespace eng {
namespace {

void writeJpeg(const std::string& path, int w, int h, Uint8 red) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, red, 80, 40, 255));
    EXPECT_EQ(IMG_SaveJPG(s, path.c_str(), 90), 0) << IMG_GetError();
    SDL_FreeSurface(s);
}

// What one thread saw: pictures decoded whole, in the layout asked for, and the first failure.
struct Seen {
    int whole = 0;
    std::string failure;
};

TEST(PictureThreads, TwoJpegDecodesAtOnceShareNothing) {
    testing_support::TempDir dir;
    writeJpeg(dir.file("a.jpg"), 24, 16, 200);
    writeJpeg(dir.file("b.jpg"), 16, 24, 120);
    constexpr int kRounds = 40;
    std::atomic<int> ready{0};
    Seen seen[2];
    auto decodeMany = [&](int which) {
        const std::string path = dir.file(which == 0 ? "a.jpg" : "b.jpg");
        // Both start together, so that their decodes overlap from the first.
        ready.fetch_add(1);
        while (ready.load() < 2) std::this_thread::yield();
        for (int i = 0; i < kRounds; ++i) {
            std::string why;
            bool opaque = false;
            SDL_Surface* s = decodePicture(path, why, opaque);
            if (!s) {
                if (seen[which].failure.empty()) seen[which].failure = why;
                continue;
            }
            const Uint32 first = static_cast<const Uint32*>(s->pixels)[0];
            if (s->format->format == SDL_PIXELFORMAT_RGBA32 && opaque && (first >> 24) == 255)
                ++seen[which].whole;
            SDL_FreeSurface(s);
        }
        SDL_TLSCleanup();
    };
    std::thread one(decodeMany, 0), two(decodeMany, 1);
    one.join();
    two.join();
    for (const Seen& s : seen) {
        EXPECT_EQ(s.failure, "");
        EXPECT_EQ(s.whole, kRounds);
    }
}

}  // namespace
}  // namespace eng
