#pragma once

namespace game::touch_gate {

// The touch gate the scenes share: shut while a dialog is up or a scene is on its way out, and
// the screens that heed it refuse every touch meanwhile. It lives in the store ("touchState"),
// so that it holds across scenes and the tools that read the store see it; these three are the
// only way to it.
void open();
void close();
bool isOpen();

}  // namespace game::touch_gate
