#include "engine/scene/web_view.hpp"

#include "engine/base/diagnostics.hpp"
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
}

void WebView::draw(DrawList& list, const AffineTransform& toWorld, uint8_t opacity, Color3B color) {
    if (url_.empty()) return;
    addPlainQuad(list, *this, toWorld, opacity, color);
}

}  // namespace eng
