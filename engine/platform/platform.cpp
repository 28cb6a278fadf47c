#include "engine/platform/platform.hpp"

#include "engine/base/diagnostics.hpp"
#include "engine/base/game_clock.hpp"
#include "engine/base/log.hpp"

#include <string_view>

namespace eng {

Platform& Platform::instance() {
    static Platform* platform = new Platform;  // never destroyed: see services.hpp
    return *platform;
}

bool Platform::isOpenableUrl(const std::string& url) {
    if (url.rfind("market://", 0) == 0) {
        if (url.size() == 9) return false;
        for (unsigned char c : url)
            if (c <= ' ' || c == 0x7f) return false;
        return true;
    }
    return isWebUrl(url);
}

void Platform::openURL(const std::string& url) {
    // Only what the game needs to open: store links and web pages. Anything else could make the
    // system's opener run a program or open a local file.
    if (!isOpenableUrl(url)) {
        Diagnostics::error("refused to open \"" + url + "\": only market, https and http links");
        return;
    }
    urls_.push_back({GameClock::now(), url});
    Log::write(LogPriority::Info, "platform", "open URL " + url);
    if (opener_) opener_(url);
}

void Platform::recordWebPage(const std::string& url) {
    webPages_.push_back({GameClock::now(), url});
    Log::write(LogPriority::Info, "platform", "web view " + url);
    // A host without a web view of its own lets the desktop's browser show the page instead; a
    // phone shows it in its view and must not also open the browser.
    if (opener_ && !(host_ && host_->hasWebView())) opener_(url);
}

void Platform::showWebView(const std::string& url, const PixelRect& where) {
    if (!isWebUrl(url)) {
        Diagnostics::error("refused to show \"" + url + "\" in the web view: only https and http");
        return;
    }
    if (host_) host_->showWebView(url, where);
}

void Platform::surfaceResized() {
    if (host_ && webViewPlacer_) host_->placeWebView(webViewPlacer_());
}

void Platform::hideWebView() {
    if (host_) host_->hideWebView();
}

bool Platform::isWebUrl(const std::string& url) {
    std::string_view rest;
    if (url.rfind("https://", 0) == 0) {
        rest = std::string_view(url).substr(8);
    } else if (url.rfind("http://", 0) == 0) {
        rest = std::string_view(url).substr(7);
    } else {
        return false;
    }
    if (rest.empty() || rest.front() == '/') return false;
    for (unsigned char c : url)
        if (c <= ' ' || c == 0x7f) return false;
    return true;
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
    webPages_.clear();
    webViewPlacer_ = nullptr;
    standInNote_.clear();
    accelerometer_ = false;
    host_ = nullptr;
    hostCalls_.clear();
    exitHandler_ = nullptr;
    exitStatus_.reset();
}

}  // namespace eng
