/*
 * Plays the game's music, effects and spoken lines through the one shared audio engine, and runs
 * the sound button and a few looping node animations. The stored sound setting governs the
 * background music alone: it decides the volume and whether a track is started, while effects and
 * voices play whatever it says. Voices and cheers go through spoken_lines, which gives each its
 * turn, and a voice lowers the music while it sounds. The button flips the stored setting, then
 * brings volume, track and picture into line with it.
 */
#include "frame/music.hpp"

#include <cstdio>

#include "engine/actions/animate.hpp"
#include "engine/actions/composite_actions.hpp"
#include "engine/actions/ease.hpp"
#include "engine/actions/instant_actions.hpp"
#include "engine/actions/node_actions.hpp"
#include "engine/audio/audio_engine.hpp"
#include "engine/base/game_clock.hpp"
#include "engine/base/log.hpp"
#include "engine/director/director.hpp"
#include "engine/input/menu.hpp"
#include "engine/scene/sprite.hpp"
#include "frame/content_files.hpp"
#include "frame/node_names.hpp"
#include "frame/screen_layout.hpp"
#include "frame/sound_paths.hpp"
#include "frame/spoken_lines.hpp"
#include "frame/stored_keys.hpp"
#include "frame/touch_gate.hpp"

namespace game {

namespace {
constexpr const char* kTag = "Music";
eng::AudioEngine& audio() {
    return eng::AudioEngine::instance();
}

// How far the music goes down under a voice, and how fast.
constexpr float kDuckGain = 0.3f;
constexpr double kDuckFall = 0.15;
constexpr double kDuckRise = 0.4;

// A cheer or a chime belongs to the moment that earned it: one that has waited longer than this
// for its turn (a child finishing things faster than they are praised) is let go rather than
// heard seconds after, and the turns behind it come sooner.
constexpr double kCheerPatience = 2.5;
// The moment of asking is captured here, so call this when the cheer is requested, not when its
// turn comes. Asked at 10.0, a cheer is still wanted at 12.5 and no longer at 12.6.
std::function<bool()> withinPatience() {
    const double asked = eng::GameClock::now();
    return [asked] { return eng::GameClock::now() - asked <= kCheerPatience; };
}

// Plays the file in its turn; lowers the music for its length when ducks.
double sayInTurn(const std::string& path, bool ducks, eng::Node& owner,
                 std::function<bool()> wanted = {}) {
    const double seconds = audio().soundSeconds(path);
    return spoken_lines::takeTurn(
        owner, seconds,
        [path, ducks, seconds] {
            // Runs when the turn comes, not when the line is asked for, so a line still waiting
            // does not lower the music early. A length of zero gets no duck, as there is nothing
            // to hold the music down for.
            audio().playEffect(path, false, 1.0f, 0.0f, 1.0f);
            if (ducks && seconds > 0)
                audio().duckBackgroundMusic(kDuckGain, kDuckFall, seconds, kDuckRise);
        },
        std::move(wanted));
}
}  // namespace

Music::Music() {
    // Every new Music sets the shared engine's volume again from the stored setting, so building
    // one for an overlay changes nothing the player hears.
    audio().setBackgroundMusicVolume(isSoundOn() ? 1.0f : 0.0f);
}

// Read each time, never kept: a scene's overlays and panels hold a Music each, and the sound
// switched through any one of them holds for all.
bool Music::isSoundOn() const {
    return read(keys::kSoundState);
}

void Music::playbackGroundMusic(const std::string& path) {
    const bool on = isSoundOn();
    eng::Log::printf(eng::LogPriority::Debug, kTag, "sound is on?? %d", on ? 1 : 0);
    if (on) audio().playBackgroundMusic(path, true);
}

void Music::stopbackGroundMusic() {
    if (isSoundOn()) audio().stopBackgroundMusic();
}

uint32_t Music::playEffect(const std::string& path, bool loop) {
    return audio().playEffect(path, loop, 1.0f, 0.0f, 1.0f);
}

// The wait is an action on layer, so it depends on layer still running its actions. The path is
// copied into the call, since the caller's string may be gone by then.
void Music::playEffectWithDelay(const std::string& path, float delay, eng::Node* layer) {
    if (!layer) return;
    layer->runAction(eng::Sequence::create({eng::delay(delay), eng::call([path] {
                                                audio().playEffect(path, false, 1.0f, 0.0f, 1.0f);
                                            })}));
}

void Music::stopAllEffect() {
    audio().stopAllEffects();
    // The duck was set for the line's whole length; when the line is cut short it has to be ended
    // too, or the music would stay low over silence.
    if (spoken_lines::sounding()) {
        spoken_lines::cut();
        audio().endDuck();
    }
}

// No patience limit applies here, unlike the cheers below: the caller's own test is handed on as
// it is.
double Music::speak(sounds::SpokenLine line, eng::Node& owner, std::function<bool()> wanted) {
    return sayInTurn(line.path, true, owner, std::move(wanted));
}

double Music::speak(const sounds::SpokenLines& lines, int random, eng::Node& owner) {
    return sayInTurn(lines.names.pick(random), true, owner, withinPatience());
}

void Music::playInTurn(const char* path, eng::Node& owner) {
    sayInTurn(path, false, owner, withinPatience());
}

void Music::addSoundButton(eng::Vec2 position, eng::Node* owner) {
    if (!owner) return;
    const char* picture = isSoundOn() ? pictures::kSoundOn : pictures::kSoundOff;
    // The callback holds this Music by plain pointer, so the Music must live as long as the button
    // can be pressed.
    auto item = eng::MenuItem::create(
        picture, picture, [this](eng::MenuItem* pressed) { menuSoundCallback(pressed); });
    item->setName(nodes::frame::kSoundButton);
    item->setPosition(position);
    auto menu = eng::Menu::create({item});
    menu->setName(nodes::frame::kSoundButtonMenu);
    menu->setPosition(0, 0);
    owner->addChild(menu, z::kButton);
    soundButton_ = item.get();
    soundButtonMenu_ = menu.get();
}

void Music::menuSoundCallback(eng::MenuItem* pressed) {
    // Only the button added last counts; a press from an earlier one is ignored.
    if (pressed && pressed == soundButton_) toggleSound();
}

void Music::toggleSound() {
    if (!soundButton_) return;
    const bool gate = touch_gate::isOpen();
    // The button squeezes and springs back even when the gate is closed; only the switch itself is
    // held back.
    soundButton_->runAction(
        eng::Sequence::create({eng::ease::cubicInOut(eng::ScaleTo::create(0.2, 0.8f)),
                               eng::ease::cubicInOut(eng::ScaleTo::create(0.2, 1.0f))}));
    eng::Log::printf(eng::LogPriority::Debug, kTag, "is touch :: %d", gate ? 1 : 0);
    if (!gate) return;
    const char* picture;
    if (isSoundOn()) {
        write(keys::kSoundState, false);
        audio().setBackgroundMusicVolume(0.0f);
        eng::Log::write(eng::LogPriority::Debug, kTag, "sound off call");
        picture = pictures::kSoundOff;
    } else {
        // Must come before playbackGroundMusic, which reads the stored setting again and would
        // start nothing while it still said off.
        write(keys::kSoundState, true);
        audio().setBackgroundMusicVolume(1.0f);
        eng::Log::write(eng::LogPriority::Debug, kTag, "sound on call");
        playbackGroundMusic(sounds::kMusic);
        picture = pictures::kSoundOn;
    }
    soundButton_->setNormalImage(eng::Sprite::create(picture));
    soundButton_->setSelectedImage(eng::Sprite::create(picture));
}

void Music::showSoundBtn() {
    // Nothing to show until addSoundButton has run.
    if (!soundButtonMenu_) return;
    soundButtonMenu_->setVisible(true);
    soundButtonMenu_->setEnabled(true);
}

void Music::hideSoundBtn() {
    if (!soundButtonMenu_) return;
    // Hiding also disables the menu, and showSoundBtn undoes both, so the two states stay paired.
    soundButtonMenu_->setVisible(false);
    soundButtonMenu_->setEnabled(false);
}

void Music::runScene(const std::shared_ptr<eng::Scene>& scene) {
    eng::Director::instance().replaceScene(scene, 0.5, eng::Color3B::black());
}

// The two moves cancel out, so the node is back where it began every 2t seconds: with dx 10 it
// goes to +10, then to 0. It runs until the action is stopped, and a second call adds another
// shake on top.
void Music::shakeNode(eng::Node* node, float dx, float dy, float t) {
    if (!node) return;
    node->runAction(eng::RepeatForever::create(eng::Sequence::create(
        {eng::MoveBy::create(t, {dx, dy}), eng::MoveBy::create(t, {-dx, -dy})})));
}

void Music::shakeNodeEase(eng::Node* node, float dx, float dy, float t) {
    if (!node) return;
    // The ease wraps the whole round trip, not each move, so the node is slowest at its starting
    // place and fastest around the far turn.
    node->runAction(eng::RepeatForever::create(eng::ease::exponentialInOut(eng::Sequence::create(
        {eng::MoveBy::create(t, {dx, dy}), eng::MoveBy::create(t, {-dx, -dy})}))));
}

void Music::playAnimation(eng::Node* node, int frames, const std::string& prefix, float delay,
                          uint32_t repeat, bool reverse) {
    if (!node) return;
    // The animation itself loops once; Repeat below does the counting.
    auto animation = eng::Animation::create(delay, 1);
    auto frameName = [&](int i) { return prefix + std::to_string(i) + ".png"; };
    // The two directions cover different files. With frames 4, forward shows 1, 2, 3 and reverse
    // shows 3, 2, 1, 0, so a reversed set needs a picture numbered 0.
    if (reverse) {
        for (int i = frames - 1; i >= 0; --i) animation->addFrameWithFile(frameName(i));
    } else {
        for (int i = 1; i < frames; ++i) animation->addFrameWithFile(frameName(i));
    }
    node->runAction(eng::Repeat::create(eng::Animate::create(animation), repeat));
}

}  // namespace game
