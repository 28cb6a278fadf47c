#include "engine/platform/platform.hpp"

#include "engine/base/game_clock.hpp"
#include "engine/base/log.hpp"

namespace eng {

Platform& Platform::instance() {
    static Platform platform;
    return platform;
}

void Platform::openURL(const std::string& url) {
    urls_.push_back({GameClock::now(), url});
    Log::write(LogPriority::Info, "platform", "open URL " + url);
    if (opener_) opener_(url);
}

void Platform::callHostVoid(const std::string& method, int arg) {
    hostCalls_.push_back({GameClock::now(), method, std::to_string(arg)});
    if (host_) host_->callVoid(method, arg);
}

std::string Platform::callHostString(const std::string& method) {
    hostCalls_.push_back({GameClock::now(), method, ""});
    return host_ ? host_->callString(method) : std::string();
}

void Platform::requestExit(int status) {
    if (exitStatus_) return;
    exitStatus_ = status;
    Log::printf(LogPriority::Info, "platform", "exit requested with status %d", status);
    if (exitHandler_) exitHandler_(status);
}

void Platform::reset() {
    opener_ = nullptr;
    urls_.clear();
    accelerometer_ = false;
    host_ = nullptr;
    hostCalls_.clear();
    exitHandler_ = nullptr;
    exitStatus_.reset();
}

}  // namespace eng
