#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/renderer.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/sprite.hpp"
#include "engine/scene/texture.hpp"
#include "engine/stage_fixture.hpp"

namespace eng::testing {

// Pictures made in code, so no test depends on content files.
TexturePtr solidTexture(int w, int h, Color4B color);
// Four quadrants: top-left red, top-right green, bottom-left blue, bottom-right white (as seen
// on screen when the picture is drawn upright).
TexturePtr quadrantTexture(int size);

std::shared_ptr<Sprite> spriteOf(TexturePtr texture, Vec2 position);

inline constexpr Color4B kBlack{0, 0, 0, 255};
inline constexpr Color4B kRed{255, 0, 0, 255};
inline constexpr Color4B kGreen{0, 255, 0, 255};
inline constexpr Color4B kBlue{0, 0, 255, 255};
inline constexpr Color4B kWhite{255, 255, 255, 255};

::testing::AssertionResult colorNear(Color4B actual, Color4B expected, int tolerance);

// A running scene and a headless renderer of the design size.
class RenderTest : public StageTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // One game frame, drawn; the picture is kept for pixel().
    void drawFrame();
    // The last drawn pixel at a world point (design units, y up).
    Color4B pixel(float x, float y) const;

    std::unique_ptr<Renderer> renderer;
    SurfacePtr picture;
};

// A fresh writable directory per test, removed afterwards.
class TempWritableDir {
public:
    TempWritableDir();
    ~TempWritableDir();
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    std::string previous_;
};

}  // namespace eng::testing
