/*
 * Asks the X server for the pointer's state and tests its button bits; no connection, screen or
 * reply counts as not held.
 */
#include "platform/desktop/PointerButtons.h"

#include <cstdlib>
#include <memory>

#include "platform/desktop/X11Connection.h"

namespace quorvalen::platform {

bool pointerButtonHeld()
{
    xcb_connection_t* connection = x11Connection();
    if (connection == nullptr) {
        return false;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (screen == nullptr) {
        return false;
    }
    // The caller owns an xcb reply and must release it with free().
    const std::unique_ptr<xcb_query_pointer_reply_t, decltype(&std::free)> reply(
        xcb_query_pointer_reply(connection, xcb_query_pointer(connection, screen->root), nullptr), &std::free);
    // Buttons 4 and 5, by convention the wheel, are left out.
    constexpr unsigned Buttons = XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_2 | XCB_BUTTON_MASK_3;
    return reply != nullptr && (reply->mask & Buttons) != 0;
}

} // namespace quorvalen::platform
