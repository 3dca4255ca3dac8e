#pragma once

#include <memory>

#include "core/base/HotKeys.h"

namespace quorvalen::platform {

// Key grabs on the X display under the xcb platform; elsewhere the null version, which refuses
// every key. Needs the QGuiApplication.
std::unique_ptr<HotKeys> makeHotKeys();

} // namespace quorvalen::platform
