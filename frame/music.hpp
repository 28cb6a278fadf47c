#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/scene/scene.hpp"
#include "frame/sound_paths.hpp"

namespace eng {
class Menu;
class MenuItem;
class Node;
}  // namespace eng

namespace game {

// The sound, scene-change and animation utility that every scene and overlay holds
// by value. Constructing one re-applies the stored sound state to the music volume, so every new
// scene starts with the player's choice.
class Music {
public:
    Music();

    // Background music: gated by the sound state. Effects are not: they play either way.
    void playbackGroundMusic(const std::string& path);
    void stopbackGroundMusic();
    uint32_t playEffect(const std::string& path, bool loop = false);
    // The path is copied: the effect cannot outlive its text.
    void playEffectWithDelay(const std::string& path, float delay, eng::Node* layer);
    // Every effect stops, a line being said too (its turn ends with it).
    void stopAllEffect();

    // The one way a spoken line is said: in its turn (frame/spoken_lines.hpp), waiting on owner
    // while another is said or queued, with the music lowered to 30 % (-10 dB) over 0.15 s for
    // as long as the line's file plays and brought back over 0.4 s after. Answers the seconds
    // from now until it will have been said, as far as the turns known now tell.
    // A line that is no longer wanted when its turn comes (wanted answers false) is not said.
    double speak(sounds::SpokenLine line, eng::Node& owner, std::function<bool()> wanted = {});
    // One of lines, a cheer: let go when it has waited more than 2.5 s for its turn.
    double speak(const sounds::SpokenLines& lines, int random, eng::Node& owner);
    // An effect that takes its turn like a spoken line without lowering the music: the chime of
    // a finished task, which a cheer must not sound over; let go like a cheer.
    void playInTurn(const char* path, eng::Node& owner);

    // The sound on/off button, alone in a menu added to the owner at z-order 1.
    void addSoundButton(eng::Vec2 position, eng::Node* owner);
    void addSoundButton(float x, float y, eng::Node* owner) { addSoundButton({x, y}, owner); }
    void toggleSound();
    void showSoundBtn();
    void hideSoundBtn();
    eng::MenuItem* soundButton() const { return soundButton_; }
    eng::Menu* soundButtonMenu() const { return soundButtonMenu_; }
    // The stored sound state, as it is now.
    bool isSoundOn() const;

    // The game's one scene change: a 0.5 s fade through black.
    void runScene(const std::shared_ptr<eng::Scene>& scene);

    // Looping node animations; each runs until the node's actions stop.
    void shakeNode(eng::Node* node, float dx, float dy, float t);
    void shakeNodeEase(eng::Node* node, float dx, float dy, float t);
    // Frames "<prefix><i>.png": forward i = 1..n-1, reverse i = n-1..0. The repeat count is
    // unsigned, so -1 means endless in practice.
    void playAnimation(eng::Node* node, int frames, const std::string& prefix, float delay,
                       uint32_t repeat, bool reverse);

private:
    void menuSoundCallback(eng::MenuItem* pressed);

    eng::MenuItem* soundButton_ = nullptr;
    eng::Menu* soundButtonMenu_ = nullptr;
};

}  // namespace game
