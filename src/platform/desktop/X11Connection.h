#pragma once

#include <xcb/xcb.h>

namespace quorvalen::platform {

// The program's connection to the X server, or null when Qt does not run on X (offscreen,
// Wayland). Needs the QGuiApplication.
xcb_connection_t* x11Connection();

} // namespace quorvalen::platform
