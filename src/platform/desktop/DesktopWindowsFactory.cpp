#include "platform/desktop/DesktopWindowsFactory.h"

#include <QGuiApplication>

#include "platform/desktop/OwnDesktopWindows.h"
#include "platform/desktop/X11DesktopWindows.h"

namespace quorvalen::platform {

std::unique_ptr<views::DesktopWindows> makeDesktopWindows()
{
#if QT_CONFIG(xcb)
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        // Answers null on other platforms, and under xcb only if the plugin failed to load.
        if (const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
            if (xcb_connection_t* connection = x11->connection()) {
                return std::make_unique<X11DesktopWindows>(connection);
            }
        }
    }
#endif
    return std::make_unique<OwnDesktopWindows>();
}

} // namespace quorvalen::platform
