/*
 * Keeps m_owners in step with the tray windows that exist and calls m_onChange when that list may
 * have changed. The constructor makes one selection atom per screen, asks the X server for
 * structure events on each root and each present owner, and installs the event filter last. From
 * then on nativeEventFilter does the work: an announcement adds a window, a destroyed window is
 * taken out. The filter only listens, so each event goes on to Qt.
 */
#include "platform/desktop/X11TraySelectionWatch.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include <xcb/xcb.h>

#include <QCoreApplication>

namespace quorvalen::platform {

namespace {

struct FreeTrayReply
{
    void operator()(void* reply) const { std::free(reply); } // NOLINT(cppcoreguidelines-no-malloc)
};

template <typename Reply>
using TrayReply = std::unique_ptr<Reply, FreeTrayReply>;

// The server makes the atom if no program has used the name yet, so a tray started later gets the
// same number. A failed request gives XCB_ATOM_NONE.
xcb_atom_t internTrayAtom(xcb_connection_t* connection, const std::string& name)
{
    const TrayReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()), name.data()), nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// Adds structure events to what this client already hears from the window (Qt selects others on
// the roots), so that nothing Qt asked for is lost.
void addStructureEventsOf(xcb_connection_t* connection, xcb_window_t window)
{
    const TrayReply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, window), nullptr));
    if (!attributes) {
        return; // already gone
    }
    // Setting a window's event mask replaces the one this client had, hence the old bits are read
    // first and sent along.
    const std::uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, window, XCB_CW_EVENT_MASK, &mask);
}

} // namespace

X11TraySelectionWatch::X11TraySelectionWatch(xcb_connection_t* connection, std::function<void()> onChange)
    : m_connection(connection)
    , m_onChange(std::move(onChange))
    , m_manager(internTrayAtom(connection, "MANAGER"))
{
    int screen = 0;
    for (xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection)); it.rem != 0;
         xcb_screen_next(&it), ++screen) {
        const xcb_atom_t selection = internTrayAtom(connection, "_NET_SYSTEM_TRAY_S" + std::to_string(screen));
        m_selections.push_back(selection);
        // Comes before the question for the owner: a tray that starts between the two still
        // announces itself to a root already listened to.
        addStructureEventsOf(connection, it.data->root);
        const TrayReply<xcb_get_selection_owner_reply_t> owner(
            xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr));
        if (owner && owner->owner != XCB_WINDOW_NONE) {
            watchOwner(owner->owner);
        }
    }
    // The changed event masks may still wait in xcb's output buffer; without this the server could
    // learn of them late.
    xcb_flush(connection);
    if (QCoreApplication* app = QCoreApplication::instance()) {
        app->installNativeEventFilter(this);
    }
}

X11TraySelectionWatch::~X11TraySelectionWatch()
{
    if (QCoreApplication* app = QCoreApplication::instance()) {
        app->removeNativeEventFilter(this);
    }
}

void X11TraySelectionWatch::watchOwner(std::uint32_t window)
{
    // One window can own the selections of several screens or announce itself again. It is listed
    // once, so the single erase on its destruction removes it wholly.
    if (std::find(m_owners.begin(), m_owners.end(), window) == m_owners.end()) {
        m_owners.push_back(window);
        addStructureEventsOf(m_connection, window);
    }
}

bool X11TraySelectionWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr* /*result*/)
{
    if (message == nullptr || eventType != QByteArrayLiteral("xcb_generic_event_t")) {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    switch (event->response_type & 0x7f) { // the top bit only says a client sent it
    case XCB_CLIENT_MESSAGE: {
        const auto* client = reinterpret_cast<const xcb_client_message_event_t*>(event);
        // The format is checked before data32 is read. In a MANAGER message data32[1] is the
        // selection atom and data32[2] the new owner's window, so managers of other selections
        // drop out here.
        if (client->type != m_manager || client->format != 32
            || std::find(m_selections.begin(), m_selections.end(), client->data.data32[1]) == m_selections.end()) {
            break;
        }
        watchOwner(client->data.data32[2]);
        xcb_flush(m_connection);
        m_onChange();
        break;
    }
    case XCB_DESTROY_NOTIFY: {
        const auto* destroyed = reinterpret_cast<const xcb_destroy_notify_event_t*>(event);
        const auto it = std::find(m_owners.begin(), m_owners.end(), destroyed->window);
        if (it != m_owners.end()) {
            // Taken out before the callback, so the list is already up to date when m_onChange
            // runs.
            m_owners.erase(it);
            m_onChange();
        }
        break;
    }
    default:
        break;
    }
    return false; // Qt's own tray code needs the same events
}

} // namespace quorvalen::platform
