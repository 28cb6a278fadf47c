/*
 * Plays one effect and one music track from the built content through the audio engine and a real
 * SDL backend, then stops both. It sets up the shared file lookup and engine itself, and puts back
 * the search paths and the backend when done.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/audio_engine.hpp"
#include "engine/audio/sdl_audio_backend.hpp"
#include "engine/base/diagnostics.hpp"
#include "engine/files/file_utils.hpp"

namespace {

// The sounds the build generates play through the real mixer (on SDL's dummy driver here), found
// by the names the game uses.
TEST(GeneratedSound, ContentSoundsPlayThroughTheMixer) {
    eng::Diagnostics::clear();
    auto& files = eng::FileUtils::instance();
    files.clearSearchPaths();
    files.setContentRoot(std::getenv("GAME_CONTENT_DIR"));
    files.addSearchPath("sounds");
    auto owned = eng::SdlAudioBackend::open();
    ASSERT_NE(owned, nullptr);
    eng::SdlAudioBackend* backend = owned.get();
    auto& audio = eng::AudioEngine::instance();
    audio.reset();
    audio.setBackend(std::move(owned));

    // This name is resolved from the content root, while the bare "bg.mp3" below needs the
    // "sounds" search path.
    const uint32_t id = audio.playEffect("sounds/completion.mp3", false, 1.0f, 0.0f, 1.0f);
    EXPECT_TRUE(backend->isEffectPlaying(id));
    audio.playBackgroundMusic("bg.mp3", true);
    EXPECT_TRUE(backend->isMusicPlaying());
    EXPECT_TRUE(eng::Diagnostics::errors().empty());

    audio.stopAllEffects();
    audio.stopBackgroundMusic();
    EXPECT_FALSE(backend->isEffectPlaying(id));
    EXPECT_FALSE(backend->isMusicPlaying());
    // Releases the backend, since another cannot be opened while this one lives.
    audio.setBackend(nullptr);
    files.clearSearchPaths();
}

}  // namespace
