#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "host/host_session.hpp"

namespace bench {

// The whole game played headless by the built-in player, every level in order, on a fresh data
// directory: the real frames the benchmarks measure. The session (and with it the engine's
// settings, such as the design size) lives as long as this object.
class PlayThrough {
public:
    explicit PlayThrough(const std::string& name);
    ~PlayThrough();
    PlayThrough(const PlayThrough&) = delete;
    PlayThrough& operator=(const PlayThrough&) = delete;

    // Starts the game on its first scene, for benchmarks that drive it themselves.
    bool start();
    // Starts the game (the first time) and plays every level to the last level-complete panel,
    // calling eachFrame after every frame's logic. Called again, it plays them all once more from
    // that panel, as a child going home and starting over. False when the session could not
    // start or the player gave up (see error()).
    bool play(std::function<void()> eachFrame);
    const std::string& error() const { return error_; }
    host::HostSession& session() { return *session_; }

private:
    std::filesystem::path dataDir_;
    std::unique_ptr<host::HostSession> session_;
    std::string error_;
    bool started_ = false;
};

// What the running frame shows, as the benchmarks name their moments: "level-complete" while
// that panel is up, else the class name of the scene's game layer.
std::string momentName();

}  // namespace bench
