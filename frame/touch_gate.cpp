/*
 * Keeps the shared touch gate as one stored boolean, open while absent.
 */
#include "frame/touch_gate.hpp"

#include "frame/stored_keys.hpp"

namespace game::touch_gate {

void open() {
    write(keys::kTouchState, true);
}

void close() {
    write(keys::kTouchState, false);
}

bool isOpen() {
    return read(keys::kTouchState);
}

}  // namespace game::touch_gate
