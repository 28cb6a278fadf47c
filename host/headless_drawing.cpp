#include "host/headless_drawing.hpp"

#include <string>

#include "engine/render/renderer.hpp"
#include "engine/render/screen_capture.hpp"
#include "frame/screen_layout.hpp"
#include "host/host_session.hpp"

namespace host {

HeadlessDrawing::HeadlessDrawing(HostSession& session)
    // The game's own design size: the drawing may be made before the game has given its view.
    : renderer_(eng::Renderer::createHeadless(int(game::kDesignSize.width),
                                              int(game::kDesignSize.height))) {
    eng::Renderer* renderer = renderer_.get();
    session.setDrawer([renderer, &session] {
        if (!renderer || eng::ScreenCapture::pendingCount() == 0) return;
        renderer->drawFrame();
        session.countDrawnFrame();
    });
    session.setSnapper([renderer, &session](const std::string& file) {
        if (!renderer) return false;
        renderer->drawFrame();
        session.countDrawnFrame();
        return eng::ScreenCapture::savePng(file);
    });
}

// Defined here because unique_ptr needs the complete renderer type to delete it.
HeadlessDrawing::~HeadlessDrawing() = default;

}  // namespace host
