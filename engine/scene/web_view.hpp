#pragma once

#include <string>

#include "engine/platform/platform.hpp"
#include "engine/scene/node.hpp"

namespace eng {

// An embedded web page over the game. The phone shows a real browser view, which the platform's
// host places over the node's rectangle while the node is on the stage and visible; the desktop
// host has none, so the node draws a stand-in card with the page's address where the page would
// be, and the platform records which page was asked for (and opens it when the host lets it).
class WebView : public Node {
public:
    static std::shared_ptr<WebView> create() { return make<WebView>(); }
    bool init() override;
    std::string className() const override { return "WebView"; }

    // Only http and https pages load; anything else is refused with an error and loads nothing.
    void loadURL(const std::string& url);
    const std::string& getURL() const { return url_; }
    void setScalesPageToFit(bool fit) { scalesPageToFit_ = fit; }
    bool getScalesPageToFit() const { return scalesPageToFit_; }

    void onEnter() override;
    void onExit() override;
    void setVisible(bool visible) override;

    void draw(DrawList& list, const AffineTransform& toWorld, uint8_t opacity,
              Color3B color) override;

private:
    // Shows the host's view over the node, or takes it away, as its state asks.
    void syncHostView();
    // The node's rectangle on the surface, in pixels from the top left.
    PixelRect hostRect() const;

    std::string url_;
    bool onStage_ = false;
    bool hostShown_ = false;
    bool scalesPageToFit_ = false;
};

}  // namespace eng
