#pragma once

#include "core/base/HotKeys.h"

namespace quorvalen::platform {

// Where the window system offers no keys for the whole desktop (Wayland, offscreen): every grab
// fails, and the log says so once.
class NullHotKeys final : public HotKeys
{
public:
    bool grab(HotKey key, std::function<void()> action) override;
    void release(HotKey key) override;

private:
    bool m_warned = false;
};

} // namespace quorvalen::platform
