#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/geometry.hpp"
#include "engine/input/finger.hpp"
#include "engine/input/touch.hpp"
#include "frame/game_settings.hpp"

namespace eng {
class Node;
}

namespace game {

// What whoever runs the game hands it at launch: the phone's activity or the desktop host.
struct LaunchSettings {
    std::string dataDir;      // writable: store, downloaded pictures, screenshots
    std::string contentRoot;  // read-only: scene files, pictures, sounds
    std::string feedUrl = GameSettings::kDefaultFeedUrl;
    std::string privacyUrl = GameSettings::kDefaultPrivacyUrl;
    std::string storeLink = GameSettings::kDefaultStoreLink;
    std::string hostActivityClass = GameSettings::kDefaultHostActivityClass;
    bool parentalGate = false;
    // What the game draws at random (the parental gate's questions) comes from this seed, so
    // that a host which gives one gets the same game for the same inputs; without one the
    // device gives a seed of its own.
    std::optional<uint32_t> seed;
};

// The game as a host runs it, the same on the phone and on the desktop: start-up in the order
// the phone's activity does it, then one step per frame (the game logic, then the drawing), and
// input as it arrives. One finger, as a child plays. Main thread only.
class GameSession {
public:
    GameSession() = default;
    // Stops the game if it is still running.
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Puts the process back to its first state, applies the settings, lets the host install its
    // activity and link opener (attachHost, once the platform is fresh), opens the store and
    // starts the game on its first scene. Empty when it started, else why not.
    std::string start(const LaunchSettings& settings, const std::function<void()>& attachHost);
    bool started() const { return started_; }
    // The seed the game draws from: the launch's, or the device's when it gave none, until
    // reseed() gives another.
    uint32_t seed() const { return seed_; }
    void reseed(uint32_t seed);

    // One frame: dt seconds of game logic, then the drawer, when there is one.
    void frame(double dt);
    void setDrawer(std::function<void()> drawer) { drawer_ = std::move(drawer); }
    // The game asked to quit.
    bool ended() const;

    // The finger, at world points (design space, y up).
    void touch(eng::TouchPhase phase, eng::Vec2 world);
    bool fingerDown() const { return finger_.isDown(); }
    eng::Vec2 fingerAt() const { return finger_.position(); }
    // The key pressed and released.
    void key(eng::KeyCode code);

    // The app left the screen, and is coming back to it.
    void enterBackground();
    void enterForeground();

    // Ends the game: the transfer thread is stopped, the store closed, every service reset.
    void stop();

    // The surface's size in pixels; touches and the web view go through its exact-fit stretch.
    static void setSurfaceSize(int width, int height);
    // A surface pixel (y down) to the world point the game sees there.
    static eng::Vec2 pixelToWorld(float x, float y);

    // What the hosts report and watch for, without reaching into the screens: the levels whose
    // level-complete panel has been shown, in that order; whether the touch gate lets touches
    // through; whether the running screen's promotion holds its touches back.
    static std::vector<int> levelsCompleted();
    static bool touchGateOpen();
    static bool promotionBlocking();
    // Whether what the running screen's entry put over it (the loading overlay, the big banner)
    // still covers it.
    static bool entryCovering();

private:
    eng::Finger finger_;
    std::function<void()> drawer_;
    bool started_ = false;
    uint32_t seed_ = 0;
};

// The class name of the scene's game layer: its first child, or the scene itself when empty.
std::string sceneLayerName(const eng::Node* scene);

}  // namespace game
