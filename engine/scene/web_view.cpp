#include "engine/scene/web_view.hpp"

#include <cmath>

#include "engine/base/diagnostics.hpp"
#include "engine/base/frame_view.hpp"
#include "engine/platform/platform.hpp"
#include "engine/scene/draw_list.hpp"
#include "engine/scene/stage.hpp"
#include "engine/scene/stand_in_text.hpp"

#include <algorithm>

namespace eng {

bool WebView::init() {
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

void WebView::loadURL(const std::string& url) {
    if (!Platform::isWebUrl(url)) {
        Diagnostics::error("web view refused \"" + url + "\": only http and https pages load");
        return;
    }
    url_ = url;
    Platform::instance().recordWebPage(url);
    // A new page in a view already shown replaces the old one.
    hostShown_ = false;
    syncHostView();
}

void WebView::onEnter() {
    Node::onEnter();
    onStage_ = true;
    syncHostView();
}

void WebView::onExit() {
    onStage_ = false;
    syncHostView();
    Node::onExit();
}

void WebView::setVisible(bool visible) {
    Node::setVisible(visible);
    syncHostView();
}

void WebView::syncHostView() {
    const bool wanted = onStage_ && isVisible() && !url_.empty();
    if (wanted == hostShown_) return;
    hostShown_ = wanted;
    auto& platform = Platform::instance();
    if (!wanted) {
        platform.setWebViewPlacer(nullptr);
        platform.hideWebView();
        return;
    }
    platform.showWebView(url_, hostRect());
    // Hidden again before the node goes (onExit), so the placer never outlives it.
    platform.setWebViewPlacer([this] { return hostRect(); });
}

PixelRect WebView::hostRect() const {
    // The node's rectangle on the surface: world points (y up) through the exact-fit stretch to
    // pixels from the top left.
    const Size size = getContentSize();
    const Rect world = getNodeToWorldTransform().applyToRect(Rect(0, 0, size.width, size.height));
    const FrameView* view = Stage::view();
    const float sx = view ? view->scaleX() : 1.0f;
    const float sy = view ? view->scaleY() : 1.0f;
    const float designHeight = Stage::designSize().height;
    PixelRect where;
    where.x = int(std::lround(world.minX() * sx));
    where.y = int(std::lround((designHeight - world.maxY()) * sy));
    where.width = int(std::lround(world.size.width * sx));
    where.height = int(std::lround(world.size.height * sy));
    return where;
}

namespace {

Color4B tinted(Color4B c, Color3B tint, uint8_t opacity) {
    auto mul = [](uint8_t a, uint8_t b) { return uint8_t(int(a) * int(b) / 255); };
    return {mul(c.r, tint.r), mul(c.g, tint.g), mul(c.b, tint.b), mul(c.a, opacity)};
}

}  // namespace

// The desktop has no browser view to embed, so the node shows a card that says which page the
// phone would show, and under it the note the host gives (how to open the page there).
void WebView::draw(DrawList& list, const AffineTransform& toWorld, uint8_t opacity, Color3B color) {
    if (url_.empty()) return;
    const Size size = getContentSize();
    if (size.width < 40 || size.height < 40) return;
    auto box = [&](Rect r, Color4B c) {
        DrawQuad q;
        q.local = r;
        q.toWorld = toWorld;
        q.color = tinted(c, color, opacity);
        q.globalZ = getGlobalZOrder();
        q.node = this;
        list.add(std::move(q));
    };
    const float w = size.width, h = size.height, edge = 3;
    const Color4B frame{200, 190, 176, 255}, ink{90, 74, 58, 255}, link{30, 102, 200, 255};
    box({0, 0, w, h}, frame);
    box({edge, edge, w - 2 * edge, h - 2 * edge}, {255, 253, 248, 255});
    // The address bar, with the page's address as large as fits.
    const float bar = std::min(50.0f, h * 0.16f), margin = std::min(20.0f, w * 0.03f);
    box({margin, h - margin - bar, w - 2 * margin, bar}, {236, 231, 223, 255});
    const float urlPixel =
        std::min(bar / 16, (w - 4 * margin) / std::max(1.0f, stand_in_text::width(url_, 1)));
    stand_in_text::add(list, *this, toWorld, url_,
                       {2 * margin, h - margin - (bar - urlPixel * stand_in_text::kRows) / 2},
                       urlPixel, tinted(link, color, opacity));
    // The host's note, as large as its longest line fits, centred under the address bar.
    const std::vector<std::string>& lines = Platform::instance().webViewStandInNote();
    float widest = 0;
    for (const std::string& line : lines) widest = std::max(widest, stand_in_text::width(line, 1));
    if (widest <= 0) return;
    const float pixel = std::min(h / 110, (w - 2 * margin) / widest);
    float y = (h - margin - bar + float(lines.size()) * pixel * 14 - pixel * 6) / 2;
    for (const std::string& line : lines) {
        const float lw = stand_in_text::width(line, pixel);
        stand_in_text::add(list, *this, toWorld, line, {(w - lw) / 2, y}, pixel,
                           tinted(ink, color, opacity));
        y -= pixel * 14;
    }
}

}  // namespace eng
