#include "platform/desktop/X11Connection.h"

#include <QGuiApplication>

namespace quorvalen::platform {

xcb_connection_t* x11Connection()
{
#if QT_CONFIG(xcb)
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        // Answers null on other platforms, and under xcb only if the plugin failed to load.
        if (const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
            return x11->connection();
        }
    }
#endif
    return nullptr;
}

} // namespace quorvalen::platform
