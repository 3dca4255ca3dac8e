#pragma once

namespace quorvalen::platform {

// Whether a mouse button is held down now, also while another program (the window manager moving
// a window) has the pointer. False where Qt does not run on X.
bool pointerButtonHeld();

} // namespace quorvalen::platform
