/*
 * Picks the window list by whether Qt hands out an X connection: the X11 list borrows it, and null
 * leads to the program's own windows.
 */
#include "platform/desktop/DesktopWindowsFactory.h"

#include "platform/desktop/OwnDesktopWindows.h"
#include "platform/desktop/X11Connection.h"
#include "platform/desktop/X11DesktopWindows.h"

namespace quorvalen::platform {

std::unique_ptr<views::DesktopWindows> makeDesktopWindows()
{
    if (xcb_connection_t* connection = x11Connection()) {
        return std::make_unique<X11DesktopWindows>(connection);
    }
    return std::make_unique<OwnDesktopWindows>();
}

} // namespace quorvalen::platform
