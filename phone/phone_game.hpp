#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/touch.hpp"
#include "root/game_session.hpp"

namespace eng {
class Renderer;
}

namespace phone {

// The game as the phone's activity runs it: started with the app's directories, stepped one
// frame at a time into a picture the activity puts on its surface, and given the finger, the
// back key, the accelerometer and the app's trips to the background. No JNI here: the natives
// are thin shells around it.
class PhoneGame {
public:
    // The picture every frame is drawn into: the design size, RGBA and opaque, rows from the top.
    static constexpr int kPictureWidth = 960;
    static constexpr int kPictureHeight = 640;
    // What frame answers while the game runs, and when there is none: before the start, after
    // the stop, after a start that failed. (-2 is the natives' answer to a refused call.)
    static constexpr int kRunning = -1;
    static constexpr int kNoGame = -3;
    // No frame steps the game further than this: a stall (the app held in a debugger, a slow
    // first frame) is no fast-forward.
    static constexpr double kLongestStep = 0.1;

    PhoneGame();
    ~PhoneGame();
    PhoneGame(const PhoneGame&) = delete;
    PhoneGame& operator=(const PhoneGame&) = delete;

    // attachHost installs the host activity once the process has been reset. Empty when the game
    // started, else why it did not.
    std::string start(const game::LaunchSettings& settings,
                      const std::function<void()>& attachHost);
    bool started() const { return session_.started(); }

    // The surface in pixels; kept until the game has a view to stretch onto it.
    void setSurfaceSize(int width, int height);

    // dt seconds of game (heldTimeStep), then the picture drawn. kRunning, or the status the game
    // asked to quit with (0 when it ended without one); kNoGame when not started.
    int frame(double dt);
    // The step a frame of dt seconds takes: 0..kLongestStep, NaN as 0, infinity as the ends.
    static double heldTimeStep(double dt);
    // kPictureWidth * kPictureHeight * 4 bytes; the same block for the game's whole life.
    uint8_t* picture() { return picture_.data(); }
    size_t pictureBytes() const { return picture_.size(); }

    // A pointer at surface pixels (y down). The game follows one finger: the first pointer down,
    // until it is lifted or cancelled; the others are not passed on.
    void touch(eng::TouchPhase phase, int pointerId, float x, float y);
    // The world point of the finger the game follows, while one is down.
    std::optional<eng::Vec2> finger() const;
    void backKey();
    // In g along the device's axes; only passed on while the game has asked for it.
    void acceleration(double x, double y, double z, double timestamp);

    void enterBackground();
    void enterForeground();
    // The transfer thread stopped, the store closed, every service reset.
    void stop();

    // For tests and the phone's diagnostics: the running scene's class name, how many scenes
    // have become running since the last start, and a stored key as text ("true", "7", the string),
    // nothing when it is not stored.
    std::string runningScene() const;
    int scenesEntered() const { return scenesEntered_; }
    std::optional<std::string> storedValue(const std::string& key) const;

private:
    void noteRunningScene();
    void copyPicture();

    game::GameSession session_;
    std::unique_ptr<eng::Renderer> renderer_;
    std::vector<uint8_t> picture_;
    std::optional<int> pointer_;
    int surfaceWidth_ = 0, surfaceHeight_ = 0;
    const void* lastScene_ = nullptr;
    int scenesEntered_ = 0;
};

}  // namespace phone
