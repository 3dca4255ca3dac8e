/*
 * Chooses on each call from what x11Connection() returns: a connection is handed to the X11 grabs,
 * null selects the refusing version.
 */
#include "platform/desktop/HotKeysFactory.h"

#include "platform/desktop/NullHotKeys.h"
#include "platform/desktop/X11Connection.h"
#include "platform/desktop/X11HotKeys.h"

namespace quorvalen::platform {

std::unique_ptr<HotKeys> makeHotKeys()
{
    if (xcb_connection_t* connection = x11Connection()) {
        return std::make_unique<X11HotKeys>(connection);
    }
    return std::make_unique<NullHotKeys>();
}

} // namespace quorvalen::platform
