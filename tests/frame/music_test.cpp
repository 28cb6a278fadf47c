/*
 * Drives game::Music through a running scene and checks what reaches the recorded audio calls, the
 * stored settings and the screen. The first fixture supplies a scene with one layer, which carries
 * the sound buttons and runs the timed actions. The second adds silent WAV files of known length,
 * so that turns between spoken lines can be timed. The sound setting lives in the store and is
 * shared by the Music objects, so several tests set or read it there directly. Time advances only
 * through frame() and wait(), and the expected moments are reckoned at thirty frames a second.
 */
#include "frame/music.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <fstream>
#include <list>
#include <string>

#include "engine/input/menu.hpp"
#include "engine/scene/layer.hpp"
#include "engine/scene/sprite.hpp"
#include "frame/touch_gate.hpp"
#include "support/game_fixture.hpp"

namespace {

class MusicTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        scene_ = eng::Scene::create();
        owner_ = eng::Layer::create();
        scene_->addChild(owner_);
        start(scene_);
    }
    // Gives an empty string when the button's normal image is not a Sprite, so a picture check
    // then fails instead of dereferencing null.
    std::string buttonPicture(const game::Music& m) const {
        auto* sprite = dynamic_cast<eng::Sprite*>(m.soundButton()->getNormalImage());
        return sprite ? sprite->getFile() : "";
    }

    std::shared_ptr<eng::Scene> scene_;
    std::shared_ptr<eng::Layer> owner_;
};

TEST_F(MusicTest, FreshStoreMeansSoundOnAndOpenGate) {
    // A volume other than full is set first, so the 1.0 below has to come from constructing Music.
    audio().setBackgroundMusicVolume(0.3f);
    game::Music music;
    EXPECT_TRUE(music.isSoundOn());
    EXPECT_FLOAT_EQ(audio().backgroundMusicVolume(), 1.0f);
    EXPECT_TRUE(game::touch_gate::isOpen());
    game::touch_gate::close();
    // The default passed to getBool is the opposite of the expected value, here and in most checks
    // below, so a key that was never written fails the test.
    EXPECT_FALSE(store().getBool("touchState", true));
    game::touch_gate::open();
    EXPECT_TRUE(store().getBool("touchState", false));
}

TEST_F(MusicTest, StoredSoundOffSilencesMusicButNotEffects) {
    // Must be stored before Music is constructed, because the volume is checked straight after
    // construction.
    store().setBool("soundState", false);
    game::Music music;
    EXPECT_FLOAT_EQ(audio().backgroundMusicVolume(), 0.0f);
    // With the sound off nothing is played, but the name is remembered: toggleSound() below starts
    // this same file.
    music.playbackGroundMusic("bg.mp3");
    EXPECT_EQ(audioCalls("playMusic", "bg.mp3"), 0);
    music.playEffect("sounds/welcome.mp3", false);
    EXPECT_EQ(audioCalls("playEffect", "sounds/welcome.mp3"), 1);

    // Switching on starts the music the menu could not, with the matching picture.
    music.addSoundButton(460, 40, owner_.get());
    EXPECT_EQ(buttonPicture(music), "soundOff.png");
    music.toggleSound();
    EXPECT_EQ(audioCalls("playMusic", "bg.mp3"), 1);
    EXPECT_TRUE(store().getBool("soundState", false));
    EXPECT_EQ(buttonPicture(music), "soundOn.png");
}

TEST_F(MusicTest, SwitchingOffKeepsTheMusicRunningSilently) {
    game::Music music;
    music.addSoundButton({460, 40}, owner_.get());
    EXPECT_EQ(music.soundButtonMenu()->getLocalZOrder(), 1);
    EXPECT_EQ(music.soundButton()->getPosition(), eng::Vec2(460, 40));
    music.playbackGroundMusic("bg.mp3");
    // Switching off only takes the volume to 0 and the track stays playing. Switching on plays it
    // anew, which is why playMusic is counted twice at the end.
    music.toggleSound();
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());
    EXPECT_FLOAT_EQ(audio().backgroundMusicVolume(), 0.0f);
    EXPECT_FALSE(store().getBool("soundState", true));
    EXPECT_EQ(buttonPicture(music), "soundOff.png");
    music.toggleSound();
    EXPECT_EQ(audioCalls("playMusic", "bg.mp3"), 2);  // from its beginning again
    EXPECT_FLOAT_EQ(audio().backgroundMusicVolume(), 1.0f);
}

// A scene, its overlays and its panels each hold a Music: what one switches, all of them hear.
TEST_F(MusicTest, EveryMusicFollowsTheSwitchMadeThroughAnother) {
    game::Music scene, overlay;
    scene.addSoundButton(460, 40, owner_.get());
    overlay.addSoundButton(100, 40, owner_.get());
    scene.playbackGroundMusic("bg.mp3");
    scene.toggleSound();
    EXPECT_FALSE(overlay.isSoundOn());
    // The sound was switched off through the other object, so this request adds no second
    // playMusic. The stop below is likewise not passed on, and the silent track runs on.
    overlay.playbackGroundMusic("bg.mp3");
    EXPECT_EQ(audioCalls("playMusic", "bg.mp3"), 1);
    overlay.stopbackGroundMusic();
    EXPECT_EQ(audioCalls("stopMusic", "bg.mp3"), 0);
    EXPECT_TRUE(audio().isBackgroundMusicPlaying());

    // The overlay's button switches the sound back on, not off a second time.
    overlay.toggleSound();
    EXPECT_TRUE(store().getBool("soundState", false));
    EXPECT_TRUE(scene.isSoundOn());
    EXPECT_EQ(audioCalls("playMusic", "bg.mp3"), 2);
    EXPECT_FLOAT_EQ(audio().backgroundMusicVolume(), 1.0f);
    EXPECT_EQ(buttonPicture(overlay), "soundOn.png");
    scene.stopbackGroundMusic();
    EXPECT_EQ(audioCalls("stopMusic", "bg.mp3"), 1);
}

TEST_F(MusicTest, ClosedGateGivesOnlyThePressFeedback) {
    game::Music music;
    music.addSoundButton(460, 40, owner_.get());
    game::touch_gate::close();
    music.toggleSound();
    EXPECT_TRUE(store().getBool("soundState", true));
    EXPECT_TRUE(music.isSoundOn());
    EXPECT_EQ(buttonPicture(music), "soundOn.png");
    wait(0.2);
    // The press feedback is a shrink to 0.8 over 0.2 seconds and a return to full size over the
    // next 0.2, while the setting and the picture stay as they were.
    EXPECT_NEAR(music.soundButton()->getScale(), 0.8f, 1e-4);
    wait(0.2);
    EXPECT_NEAR(music.soundButton()->getScale(), 1.0f, 1e-4);
}

TEST_F(MusicTest, HiddenButtonCannotBePressed) {
    game::Music music;
    music.hideSoundBtn();  // before the button exists: nothing
    music.addSoundButton(460, 40, owner_.get());
    music.hideSoundBtn();
    EXPECT_FALSE(music.soundButtonMenu()->isVisible());
    // A tap at the button's place goes through touch handling, unlike a direct toggleSound(), so
    // it shows whether hiding also stops presses.
    tap(eng::Vec2(460, 40));
    EXPECT_TRUE(store().getBool("soundState", true));
    music.showSoundBtn();
    tap(eng::Vec2(460, 40));
    EXPECT_FALSE(store().getBool("soundState", true));
}

TEST_F(MusicTest, DelayedEffectPlaysOnTimeAndStopsWithTheLayer) {
    game::Music music;
    music.playEffectWithDelay(std::string("sounds/start.mp3"), 1.0f, owner_.get());
    // 29 frames are one short of the one-second delay, and the single frame after them completes
    // it.
    wait(29.0 / 30);
    EXPECT_EQ(audioCalls("playEffect", "sounds/start.mp3"), 0);
    frame();
    EXPECT_EQ(audioCalls("playEffect", "sounds/start.mp3"), 1);
    music.playEffectWithDelay("sounds/start.mp3", 1.0f, owner_.get());
    // The delay runs as an action on the layer, so stopping the layer's actions drops the effect
    // and the count stays at 1.
    owner_->stopAllActions();
    wait(2);
    EXPECT_EQ(audioCalls("playEffect", "sounds/start.mp3"), 1);
}

// Spoken lines of known lengths: silent mono 16-bit WAV data at 8 kHz, in the test's own
// directory, named by their full paths.
class SpokenLineTest : public MusicTest {
protected:
    void SetUp() override {
        MusicTest::SetUp();
        // music_ is constructed with the fixture, before SetUp() runs, so full volume is set here
        // once the base set-up is done.
        audio().setBackgroundMusicVolume(1.0f);
    }
    game::sounds::SpokenLine line(const std::string& name, double seconds) {
        // Whole samples times two bytes each: 1.0 second gives 8000 samples and 16000 bytes, and
        // the RIFF size, which counts 36 header bytes as well, becomes 16036.
        const auto bytes = uint32_t(seconds * 8000) * 2;
        std::string wav = "RIFF" + le32(36 + bytes) + "WAVEfmt " + le32(16);
        // Format 1 (PCM) and one channel, then the sample rate and the bytes per second. The
        // explicit length 4 is needed because the literal contains zero bytes, at which a plain
        // conversion would stop.
        wav += std::string("\x01\x00\x01\x00", 4) + le32(8000) + le32(16000);
        wav += std::string("\x02\x00\x10\x00", 4) + "data" + le32(bytes) + std::string(bytes, '\0');
        paths_.push_back(data_.path() + "/" + name);
        // The temporary stream closes at the end of this statement, so the file is complete before
        // anyone plays it.
        std::ofstream(paths_.back(), std::ios::binary) << wav;
        return {paths_.back().c_str()};
    }
    // Lowest byte first, as WAV requires: 16036 is 0x3EA4 and becomes A4 3E 00 00.
    static std::string le32(uint32_t v) {
        return {char(v & 0xff), char(v >> 8 & 0xff), char(v >> 16 & 0xff), char(v >> 24)};
    }
    int said(game::sounds::SpokenLine l) const { return audioCalls("playEffect", l.path); }
    // The music's volume as the backend was last given it.
    static float heard() {
        // Stays at -1 when no volume was recorded, which cannot pass for a real volume.
        float last = -1;
        for (const auto& e : audio().events())
            if (e.op == "musicVolume") last = e.value;
        return last;
    }

    // A list, because the returned lines point into these strings and a growing vector could move
    // them.
    std::list<std::string> paths_;
    game::Music music_;
};

TEST_F(SpokenLineTest, ALineWaitsForTheOneBeingSaidAndTheMusicIsLowForBoth) {
    const auto first = line("first.wav", 1.0), second = line("second.wav", 0.5);
    EXPECT_DOUBLE_EQ(music_.speak(first, *owner_), 1.0);
    // speak() returns the seconds until the line will have ended, waiting included: 1.0 for the
    // first, then 1.0 + 0.5.
    EXPECT_DOUBLE_EQ(music_.speak(second, *owner_), 1.5);
    EXPECT_EQ(said(first), 1);
    wait(0.5);
    EXPECT_NEAR(heard(), 0.3f, 1e-4);
    // The checks fall at 0.95 and 1.05 seconds, either side of the first line's end. At 1.45 the
    // second is still being said and the music still low; by 1.95 it is back at full volume.
    wait(0.45);
    EXPECT_EQ(said(second), 0);
    wait(0.1);
    EXPECT_EQ(said(second), 1);
    wait(0.4);
    EXPECT_NEAR(heard(), 0.3f, 1e-4);
    wait(0.5);
    EXPECT_FLOAT_EQ(heard(), 1.0f);
}

TEST_F(SpokenLineTest, ACheerWaitsForTheChimeUnlessTheEffectsAreStopped) {
    const auto chime = line("chime.wav", 1.2), cheer = line("cheer.wav", 0.5);
    music_.playInTurn(chime.path, *owner_);
    // The chime is no voice: the music stays up under it.
    wait(0.2);
    EXPECT_FLOAT_EQ(heard(), 1.0f);
    music_.speak(cheer, *owner_);
    // Only 1.1 of the chime's 1.2 seconds have passed, so the cheer still waits. Stopping the
    // effects ends the chime's turn, and the next frame says the cheer.
    wait(0.9);
    EXPECT_EQ(said(cheer), 0);
    music_.stopAllEffect();
    frame();
    EXPECT_EQ(said(cheer), 1);
}

// Praise that waits too long for its turn is let go: a cheer or a chime seconds after what
// earned it would praise the wrong thing. A line asked for by name keeps its place however long.
TEST_F(SpokenLineTest, ACheerOrChimeThatWaitsPastTwoAndAHalfSecondsIsLetGo) {
    const auto shortLine = line("short.wav", 1.0), longLine = line("long.wav", 3.0),
               later = line("later.wav", 0.5), chime = line("chime.wav", 0.5);
    // The returned line is not needed: the file is reached through the prefix, the number 0 and
    // the ending below.
    line("cheer0.wav", 0.5);
    const std::string prefix = data_.path() + "/cheer";
    const game::sounds::SpokenLines cheers{{prefix.c_str(), 0, 0, ".wav"}};
    const auto cheered = [&] { return audioCalls("playEffect", prefix + "0.wav"); };
    // Behind a line of a second, the cheer and the chime are heard in their turns.
    music_.speak(shortLine, *owner_);
    music_.speak(cheers, 0, *owner_);
    music_.playInTurn(chime.path, *owner_);
    // The cheer starts at 1.0 and the chime at 1.5, both within the limit. The chime ends at 2.0,
    // so by 2.1 the turns are free for the second half.
    wait(1.1);
    EXPECT_EQ(cheered(), 1);
    wait(0.5);
    EXPECT_EQ(said(chime), 1);
    wait(0.5);
    // Behind one of three seconds they are let go; the line asked for after them is said.
    music_.speak(longLine, *owner_);
    music_.speak(cheers, 0, *owner_);
    music_.playInTurn(chime.path, *owner_);
    music_.speak(later, *owner_);
    // The cheer and the chime would have waited 3.0 seconds. Let go, they take up no time, so the
    // later line starts at 3.0; had they kept their places it would start at 4.0.
    wait(3.1);
    EXPECT_EQ(said(later), 1);
    EXPECT_EQ(cheered(), 1);
    EXPECT_EQ(said(chime), 1);
}

TEST_F(SpokenLineTest, AWaitingLineGoesWithItsOwnerOrWhenNoLongerWanted) {
    const auto first = line("first.wav", 0.5), dropped = line("dropped.wav", 0.5),
               unwanted = line("unwanted.wav", 0.5), next = line("next.wav", 0.5);
    auto other = eng::Layer::create();
    scene_->addChild(other);
    music_.speak(first, *owner_);
    music_.speak(dropped, *other);
    music_.speak(unwanted, *owner_, [] { return false; });
    other->stopAllActions();
    // Long enough for all three half-second lines, had they been said.
    wait(1.5);
    EXPECT_EQ(said(dropped), 0);
    EXPECT_EQ(said(unwanted), 0);
    // Nothing holds the turns any more.
    music_.speak(next, *owner_);
    // Checked without waiting: a place still held by a dropped line would delay this one.
    EXPECT_EQ(said(next), 1);
}

TEST_F(MusicTest, SceneChangeIsAHalfSecondFadeThroughBlack) {
    game::Music music;
    music.runScene(eng::Scene::create());
    frame();
    EXPECT_TRUE(eng::Director::instance().isInTransition());
    // With the frame above this makes 14 frames, and the next one is the fifteenth, completing
    // half a second.
    wait(0.5 - 2.0 / 30);
    EXPECT_TRUE(eng::Director::instance().isInTransition());
    frame();
    EXPECT_FALSE(eng::Director::instance().isInTransition());
}

// Frame animations count their numbered pictures the two ways the game asks for.
TEST_F(MusicTest, PlayAnimationPicksTheNumberedFrames) {
    testing_support::TempDir pictures;
    SDL_Surface* dot = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 32, SDL_PIXELFORMAT_RGBA32);
    // One picture more than the count of 4 passed below, so running past the end would show up as
    // index 4.
    for (int i = 0; i < 5; ++i)
        IMG_SavePNG(dot, pictures.file("fly" + std::to_string(i) + ".png").c_str());
    SDL_FreeSurface(dot);
    const std::string prefix = pictures.path() + "/fly";

    struct Case {
        bool reverse;
        std::vector<int> shown;
    };
    for (const Case& c : {Case{false, {1, 2, 3}}, Case{true, {3, 2, 1, 0}}}) {
        auto sprite = eng::Sprite::create();
        owner_->addChild(sprite);
        game::Music music;
        music.playAnimation(sprite.get(), 4, prefix, 0.1f, uint32_t(-1), c.reverse);
        std::vector<int> seen;
        // Each picture lasts 0.1 seconds, or three frames. Two rounds less one frame, 17 for three
        // pictures and 23 for four, stop just before a third round begins.
        for (int f = 0; f < 3 * 2 * int(c.shown.size()) - 1; ++f) {
            frame();
            const auto& tex = sprite->getTexture();
            if (!tex) continue;
            const std::string& path = tex->path();
            // The character before ".png", which is enough while the numbers have one digit.
            const int index = path[path.size() - 5] - '0';
            // A picture held for several frames is noted once; this works because a round's last
            // picture differs from the next round's first.
            if (seen.empty() || seen.back() != index) seen.push_back(index);
        }
        std::vector<int> expected = c.shown;
        expected.insert(expected.end(), c.shown.begin(), c.shown.end());
        EXPECT_EQ(seen, expected) << (c.reverse ? "reverse" : "forward");
        // The unsigned count of -1 is as good as endless.
        EXPECT_EQ(sprite->getNumberOfRunningActions(), 1u);
    }
}

}  // namespace
