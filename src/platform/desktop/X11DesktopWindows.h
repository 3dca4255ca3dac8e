#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/views/NotePlacement.h"
#include "platform/desktop/OwnDesktopWindows.h"

struct xcb_connection_t;

namespace quorvalen::platform {

// The desktop's visible, named top-level windows as the X window manager stacks them, frames
// included, plus the root window for the screen edges. Windows go by their X id, which for the
// program's own is QWindow::winId(); rectangles are in Qt's device-independent pixels, the unit of
// QWindow geometry. Without a window manager that publishes its stacking order it lists only the
// program's own windows.
class X11DesktopWindows final : public views::DesktopWindows
{
public:
    // The connection stays Qt's; it must outlive this object.
    explicit X11DesktopWindows(xcb_connection_t* connection);

    std::vector<views::SnapCandidate> visibleWindows() const override;

private:
    xcb_connection_t* m_connection;
    std::uint32_t m_root = 0;
    // The atoms this reads, interned once; see the list in the source file.
    std::array<std::uint32_t, 7> m_atoms{};
    OwnDesktopWindows m_fallback;
};

} // namespace quorvalen::platform
