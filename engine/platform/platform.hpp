#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace eng {

struct UrlOpened {
    double t = 0;
    std::string url;
};

struct HostCall {
    double t = 0;
    std::string method;
    std::string arg;
};

// Where an embedded web view sits on the surface, in pixels (origin top-left, y down).
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PixelRect&) const = default;
};

// The host activity's static methods, as the phone's Java side offers them. The desktop host
// records the calls; the phone reaches them over JNI. The web view's are the phone's alone: the
// desktop has no browser view to place, so by default they do nothing.
class HostActivity {
public:
    virtual ~HostActivity() = default;
    virtual void callVoid(const std::string& method, int arg) = 0;
    virtual std::string callString(const std::string& method) = 0;
    // A page shown in the host's web view at that place, and the view taken away.
    virtual void showWebView(const std::string& /*url*/, const PixelRect& /*where*/) {}
    // The shown view put at another place, its page kept (the surface changed size).
    virtual void placeWebView(const PixelRect& /*where*/) {}
    virtual void hideWebView() {}
    // False when the host has no web view of its own (the desktop), so that a page is better
    // handed to the link opener, when there is one.
    virtual bool hasWebView() const { return false; }
};

// The platform services the game reaches besides drawing, sound and input. Every call is
// recorded so the host's state report and the tests can see what the game asked for.
class Platform {
public:
    static Platform& instance();

    // Store links and web pages. The opener (set by the host) does the real work; without one
    // the URL is only recorded.
    void openURL(const std::string& url);
    void setUrlOpener(std::function<void(const std::string&)> opener) {
        opener_ = std::move(opener);
    }
    const std::vector<UrlOpened>& urlsOpened() const { return urls_; }
    // Pages shown in an embedded web view; also handed to the opener when there is one.
    void recordWebPage(const std::string& url);
    const std::vector<UrlOpened>& webPages() const { return webPages_; }
    // The host's web view: placed over the game with a page, and taken away. Only web pages are
    // handed on; anything else is refused as openURL refuses it.
    void showWebView(const std::string& url, const PixelRect& where);
    void hideWebView();
    // Where the shown view belongs, asked again by surfaceResized; set while a view is shown.
    void setWebViewPlacer(std::function<PixelRect()> placer) { webViewPlacer_ = std::move(placer); }
    // The surface has another size: a shown view is placed again over its node.
    void surfaceResized();
    // What the stand-in drawn where a page would be says under its address, line by line: a host
    // with no web view of its own tells how it opens pages. None unless the host gives it.
    void setWebViewStandInNote(std::vector<std::string> lines) { standInNote_ = std::move(lines); }
    const std::vector<std::string>& webViewStandInNote() const { return standInNote_; }
    // "http://" or "https://" followed by a host, no spaces or control characters.
    static bool isWebUrl(const std::string& url);
    // A web address or a "market://" store link.
    static bool isOpenableUrl(const std::string& url);

    void setAccelerometerEnabled(bool on) { accelerometer_ = on; }
    bool accelerometerEnabled() const { return accelerometer_; }

    void setHostActivity(HostActivity* activity) { host_ = activity; }
    void callHostVoid(const std::string& method, int arg);
    std::string callHostString(const std::string& method);
    const std::vector<HostCall>& hostCalls() const { return hostCalls_; }

    // The game asks to end with a status; the host decides how (tests intercept it).
    void requestExit(int status);
    void setExitHandler(std::function<void(int)> handler) { exitHandler_ = std::move(handler); }
    std::optional<int> exitStatus() const { return exitStatus_; }

    // Forgets every recording and handler; used between tests and at host start.
    void reset();

private:
    std::function<void(const std::string&)> opener_;
    std::vector<UrlOpened> urls_;
    std::vector<UrlOpened> webPages_;
    std::function<PixelRect()> webViewPlacer_;
    std::vector<std::string> standInNote_;
    bool accelerometer_ = false;
    HostActivity* host_ = nullptr;
    std::vector<HostCall> hostCalls_;
    std::function<void(int)> exitHandler_;
    std::optional<int> exitStatus_;
};

}  // namespace eng
