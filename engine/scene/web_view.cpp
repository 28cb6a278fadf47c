#include "engine/scene/web_view.hpp"

#include <cmath>

#include "engine/base/diagnostics.hpp"
#include "engine/director/director.hpp"
#include "engine/platform/platform.hpp"
#include "engine/scene/draw_list.hpp"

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
    if (!wanted) {
        Platform::instance().hideWebView();
        return;
    }
    // The node's rectangle on the surface: world points (y up) through the exact-fit stretch to
    // pixels from the top left.
    const Size size = getContentSize();
    const Rect world = getNodeToWorldTransform().applyToRect(Rect(0, 0, size.width, size.height));
    const GLView* view = Director::instance().getOpenGLView();
    const float sx = view ? view->scaleX() : 1.0f;
    const float sy = view ? view->scaleY() : 1.0f;
    const float designHeight = view ? view->getDesignResolutionSize().height : 640.0f;
    PixelRect where;
    where.x = int(std::lround(world.minX() * sx));
    where.y = int(std::lround((designHeight - world.maxY()) * sy));
    where.width = int(std::lround(world.size.width * sx));
    where.height = int(std::lround(world.size.height * sy));
    Platform::instance().showWebView(url_, where);
}

void WebView::draw(DrawList& list, const AffineTransform& toWorld, uint8_t opacity, Color3B color) {
    if (url_.empty()) return;
    addPlainQuad(list, *this, toWorld, opacity, color);
}

}  // namespace eng
