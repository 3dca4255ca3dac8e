#include "platform/desktop/HotKeysFactory.h"

#include <QGuiApplication>

#include "platform/desktop/NullHotKeys.h"
#include "platform/desktop/X11HotKeys.h"

namespace quorvalen::platform {

std::unique_ptr<HotKeys> makeHotKeys()
{
#if QT_CONFIG(xcb)
    // Under offscreen or Wayland the X11 interface is absent or has no connection.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        if (const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
            if (xcb_connection_t* connection = x11->connection()) {
                return std::make_unique<X11HotKeys>(connection);
            }
        }
    }
#endif
    return std::make_unique<NullHotKeys>();
}

} // namespace quorvalen::platform
