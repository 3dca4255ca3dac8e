#pragma once

#include <memory>

#include "core/views/NotePlacement.h"

namespace quorvalen::platform {

// The window list notes snap to: the X window manager's under the xcb platform, otherwise the
// program's own windows. Needs the QGuiApplication.
std::unique_ptr<views::DesktopWindows> makeDesktopWindows();

} // namespace quorvalen::platform
