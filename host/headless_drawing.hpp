#pragma once

#include <memory>

namespace eng {
class Renderer;
}

namespace host {

class HostSession;

// Gives a headless session its drawing: frames are drawn only when something will look at them
// (a capture the game asked for, a snap of a script), so everything else runs at the speed of
// the game logic, yet a capture always completes as it would on a screen. Lives as long as the
// session draws.
class HeadlessDrawing {
public:
    explicit HeadlessDrawing(HostSession& session);
    ~HeadlessDrawing();
    HeadlessDrawing(const HeadlessDrawing&) = delete;
    HeadlessDrawing& operator=(const HeadlessDrawing&) = delete;

private:
    std::unique_ptr<eng::Renderer> renderer_;
};

}  // namespace host
