#pragma once

#include <vector>

#include "core/views/NotePlacement.h"

namespace quorvalen::platform {

// The program's own visible, titled top-level windows and the virtual desktop: what notes can snap
// to where the window system does not tell about other programs' windows.
class OwnDesktopWindows final : public views::DesktopWindows
{
public:
    // Windows by QWindow::winId() in the order Qt keeps them, which is not the stacking order; the
    // desktop comes last, as window 0.
    std::vector<views::SnapCandidate> visibleWindows() const override;
};

} // namespace quorvalen::platform
