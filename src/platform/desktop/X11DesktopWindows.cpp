/*
 * Asks the X server for the window manager's stacking list and turns each window that passes the
 * filters into a snap rectangle, topmost first. The constructor finds the root window and interns
 * the atoms once; visibleWindows relies on both. The requests about all windows go out before the
 * first of their replies is awaited, so a call costs a few round trips however many windows are
 * open. Each cookie sendQuery obtains is redeemed once by snapRect. Without a root, the atoms, a
 * working connection or a stacking list, the fallback answers with the program's own windows.
 */
#include "platform/desktop/X11DesktopWindows.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QScreen>

namespace quorvalen::platform {

namespace {

// These index both AtomNames and Atoms, so names and enumerators keep the same order. A new one
// goes before AtomCount and also needs the size of m_atoms in the header raised, because the two
// array types must match.
enum Atom : std::size_t
{
    ClientListStacking,
    CurrentDesktop,
    WmDesktop,
    WmState,
    WmStateHidden,
    FrameExtents,
    NetWmName,
    AtomCount
};

constexpr std::array<std::string_view, AtomCount> AtomNames{"_NET_CLIENT_LIST_STACKING",
                                                            "_NET_CURRENT_DESKTOP",
                                                            "_NET_WM_DESKTOP",
                                                            "_NET_WM_STATE",
                                                            "_NET_WM_STATE_HIDDEN",
                                                            "_NET_FRAME_EXTENTS",
                                                            "_NET_WM_NAME"};

using Atoms = std::array<xcb_atom_t, AtomCount>;

// Far more windows than anyone keeps open; the topmost ones are read, so the requests stay bounded.
constexpr std::uint32_t MaxWindows = 1024;
constexpr std::uint32_t MaxStateAtoms = 64;
constexpr std::uint32_t AllDesktops = 0xFFFFFFFF;

// xcb allocates replies with malloc, so they go back through free, not delete.
struct FreeReply
{
    void operator()(void* reply) const { std::free(reply); }
};

template <typename T>
using Reply = std::unique_ptr<T, FreeReply>;

// The reply to one request; none when the server answered with an error (a window gone meanwhile)
// or the connection broke.
template <typename T, typename Cookie>
Reply<T> take(xcb_connection_t* connection, Cookie cookie, T* (*read)(xcb_connection_t*, Cookie, xcb_generic_error_t**))
{
    // Stays null unless the server sent an error; that is malloc memory too, and freeing null does
    // nothing.
    xcb_generic_error_t* error = nullptr;
    Reply<T> reply(read(connection, cookie, &error));
    std::free(error);
    return reply;
}

xcb_get_property_cookie_t requestProperty(
    xcb_connection_t* connection, xcb_window_t window, xcb_atom_t property, xcb_atom_t type, std::uint32_t longLength)
{
    // The first 0 leaves the property in place, the second reads from its start. longLength counts
    // 32-bit units, so 4 asks for at most 16 bytes.
    return xcb_get_property(connection, 0, window, property, type, 0, longLength);
}

Reply<xcb_get_property_reply_t> takeProperty(xcb_connection_t* connection, xcb_get_property_cookie_t cookie)
{
    return take(connection, cookie, xcb_get_property_reply);
}

// The 32-bit values of a property of the given type; empty when it is missing or malformed.
std::vector<std::uint32_t> values32(const xcb_get_property_reply_t* reply, xcb_atom_t type)
{
    // A missing property comes back with type None and format 0, and one of another type without
    // its data, so neither is read as numbers.
    if (reply == nullptr || reply->type != type || reply->format != 32) {
        return {};
    }
    const int bytes = xcb_get_property_value_length(reply);
    if (bytes <= 0) {
        return {};
    }
    // The length is in bytes: 16 make four values. They are copied, so the caller may drop the
    // reply right away.
    const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
    return {values, values + bytes / 4};
}

bool hasText(const xcb_get_property_reply_t* reply)
{
    // The type is left open, since names come as UTF8_STRING or STRING; both use format 8, and
    // only the length matters here.
    return reply != nullptr && reply->format == 8 && xcb_get_property_value_length(reply) > 0;
}

xcb_window_t defaultRoot(xcb_connection_t* connection)
{
    // Qt connects to the screen DISPLAY names; the rest of the desktop is on that screen's root.
    char* host = nullptr;
    int display = 0;
    int screen = 0;
    // A null name makes xcb read DISPLAY; a result of 0 means it could not be parsed, and the
    // first screen is taken.
    if (xcb_parse_display(nullptr, &host, &display, &screen) == 0) {
        screen = 0;
    }
    std::free(host);
    xcb_screen_iterator_t roots = xcb_setup_roots_iterator(xcb_get_setup(connection));
    xcb_window_t root = roots.rem > 0 ? roots.data->root : 0;
    // For screen 1 the loop stores root 0, then root 1. A number past the last screen ends on the
    // last root, and a server without screens leaves 0, which visibleWindows treats as not ready.
    for (int i = 0; roots.rem > 0 && i <= screen; ++i, xcb_screen_next(&roots)) {
        root = roots.data->root;
    }
    return root;
}

Atoms internAtoms(xcb_connection_t* connection)
{
    // All names are sent before the first reply is read, which makes one round trip instead of one
    // per atom.
    std::array<xcb_intern_atom_cookie_t, AtomCount> cookies{};
    for (std::size_t i = 0; i < AtomCount; ++i) {
        cookies[i] =
            xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(AtomNames[i].size()), AtomNames[i].data());
    }
    Atoms atoms{};
    for (std::size_t i = 0; i < AtomCount; ++i) {
        const auto reply = take(connection, cookies[i], xcb_intern_atom_reply);
        // The request lets the server create a missing atom, so None here means that the request
        // itself failed.
        atoms[i] = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }
    return atoms;
}

// The managed windows bottom to top (at most the topmost MaxWindows); none when the window manager
// does not publish its stacking order.
std::optional<std::vector<std::uint32_t>>
stackingOrder(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t property)
{
    auto reply = takeProperty(connection, requestProperty(connection, root, property, XCB_ATOM_WINDOW, MaxWindows));
    if (reply && reply->type == XCB_ATOM_WINDOW && reply->bytes_after > 0) {
        // With 1500 windows the first reply holds 1024 and leaves 1904 bytes, which is 476 more.
        // Reading again from offset 476 yields windows 476 to 1499, the top end of a list that
        // runs bottom to top.
        const std::uint32_t total = reply->value_len + reply->bytes_after / 4;
        reply = takeProperty(
            connection,
            xcb_get_property(connection, 0, root, property, XCB_ATOM_WINDOW, total - MaxWindows, MaxWindows));
    }
    // This also checks the second reply: if the list has shrunk below the offset meanwhile, the
    // server answers with an error and there is no order. An existing but empty list passes and
    // gives an empty vector, not nullopt.
    if (!reply || reply->type != XCB_ATOM_WINDOW || reply->format != 32) {
        return std::nullopt;
    }
    return values32(reply.get(), XCB_ATOM_WINDOW);
}

// All requests about one window, sent before any reply is awaited so the server answers them in one go.
struct WindowQuery
{
    xcb_window_t window = 0;
    xcb_get_window_attributes_cookie_t attributes{};
    xcb_get_geometry_cookie_t geometry{};
    xcb_translate_coordinates_cookie_t origin{};
    xcb_get_property_cookie_t state{};
    xcb_get_property_cookie_t desktop{};
    xcb_get_property_cookie_t extents{};
    xcb_get_property_cookie_t netName{};
    xcb_get_property_cookie_t name{};
};

// Sends eight requests and waits for none, so 20 windows put 160 requests under way before
// snapRect reads the first reply.
WindowQuery sendQuery(xcb_connection_t* connection, xcb_window_t window, xcb_window_t root, const Atoms& atoms)
{
    WindowQuery query;
    query.window = window;
    query.attributes = xcb_get_window_attributes(connection, window);
    query.geometry = xcb_get_geometry(connection, window);
    // The geometry's own position is relative to the parent, which is often the window manager's
    // frame, so the window's corner is translated to the root.
    query.origin = xcb_translate_coordinates(connection, window, root, 0, 0);
    query.state = requestProperty(connection, window, atoms[WmState], XCB_ATOM_ATOM, MaxStateAtoms);
    query.desktop = requestProperty(connection, window, atoms[WmDesktop], XCB_ATOM_CARDINAL, 1);
    query.extents = requestProperty(connection, window, atoms[FrameExtents], XCB_ATOM_CARDINAL, 4);
    // One 32-bit unit of a name is enough to know it is not empty.
    query.netName = requestProperty(connection, window, atoms[NetWmName], XCB_GET_PROPERTY_TYPE_ANY, 1);
    query.name = requestProperty(connection, window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 1);
    return query;
}

bool onDesktop(const std::vector<std::uint32_t>& windowDesktop, const std::vector<std::uint32_t>& currentDesktop)
{
    // Only two known, differing numbers exclude a window: one on desktop 2 is left out while 0 is
    // current, but stays when either property is missing.
    return windowDesktop.empty() || currentDesktop.empty() || windowDesktop[0] == AllDesktops
           || windowDesktop[0] == currentDesktop[0];
}

// The window's rectangle in root coordinates with its border and the frame the window manager
// drew around it.
Rect frameRect(const xcb_get_geometry_reply_t& geometry,
               const xcb_translate_coordinates_reply_t& origin,
               const std::vector<std::uint32_t>& extents)
{
    // Extents come from another program; capped so the sums below cannot overflow.
    const auto extent = [&extents](std::size_t i) {
        // Fewer than four values count as no frame at all.
        return extents.size() >= 4 ? static_cast<std::int32_t>(std::min<std::uint32_t>(extents[i], 0xFFFF)) : 0;
    };
    // The translated origin lies inside the border, and the width leaves the border out. Origin
    // 100,200, size 300 by 150, border 1 and extents 2, 3, 20, 4 (left, right, top, bottom) give
    // left 97, top 179, right 404 and bottom 355.
    const std::int32_t border = geometry.border_width;
    const std::int32_t left = origin.dst_x - border;
    const std::int32_t top = origin.dst_y - border;
    return {left - extent(0),
            top - extent(2),
            left + geometry.width + 2 * border + extent(1),
            top + geometry.height + 2 * border + extent(3)};
}

// Collects every reply of the query (so none is left waiting in the connection) and returns the
// window's rectangle when notes may snap to it.
std::optional<Rect> snapRect(xcb_connection_t* connection,
                             const WindowQuery& query,
                             const Atoms& atoms,
                             const std::vector<std::uint32_t>& currentDesktop)
{
    const auto attributes = take(connection, query.attributes, xcb_get_window_attributes_reply);
    const auto geometry = take(connection, query.geometry, xcb_get_geometry_reply);
    const auto origin = take(connection, query.origin, xcb_translate_coordinates_reply);
    const auto state = takeProperty(connection, query.state);
    const auto desktop = takeProperty(connection, query.desktop);
    const auto extents = takeProperty(connection, query.extents);
    const auto netName = takeProperty(connection, query.netName);
    const auto name = takeProperty(connection, query.name);
    // Viewable means that the window and all its ancestors are mapped. A window on another screen
    // has no usable position on this root.
    if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE || !geometry || !origin
        || origin->same_screen == 0) {
        return std::nullopt;
    }
    const std::vector<std::uint32_t> states = values32(state.get(), XCB_ATOM_ATOM);
    // The hidden state is tested as well, because a window manager may keep a minimised window
    // mapped. Either of the two names is enough.
    if (std::find(states.begin(), states.end(), atoms[WmStateHidden]) != states.end()
        || !onDesktop(values32(desktop.get(), XCB_ATOM_CARDINAL), currentDesktop)
        || !(hasText(netName.get()) || hasText(name.get()))) {
        return std::nullopt;
    }
    return frameRect(*geometry, *origin, values32(extents.get(), XCB_ATOM_CARDINAL));
}

// X coordinates are device pixels; QWindow geometry, which notes use, is scaled by the ratio.
Rect toDeviceIndependent(const Rect& rect, double ratio)
{
    // Each edge is rounded by itself, not the width, so windows that touch still touch after
    // scaling: at ratio 1.5 an edge at 100 becomes 67 for both.
    const auto scale = [ratio](std::int32_t value) {
        return static_cast<std::int32_t>(std::lround(static_cast<double>(value) / ratio));
    };
    return {scale(rect.left), scale(rect.top), scale(rect.right), scale(rect.bottom)};
}

double devicePixelRatio()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double ratio = screen != nullptr ? screen->devicePixelRatio() : 1.0;
    // The result is a divisor, so it must stay above zero.
    return ratio > 0 ? ratio : 1.0;
}

} // namespace

X11DesktopWindows::X11DesktopWindows(xcb_connection_t* connection)
    : m_connection(connection)
{
    // On a null or broken connection m_root keeps its 0, which sends visibleWindows to the
    // fallback.
    if (m_connection != nullptr && xcb_connection_has_error(m_connection) == 0) {
        m_root = defaultRoot(m_connection);
        m_atoms = internAtoms(m_connection);
    }
}

std::vector<views::SnapCandidate> X11DesktopWindows::visibleWindows() const
{
    // The root is tested first, so a null connection never reaches xcb. One atom that could not be
    // interned is enough to use the fallback.
    const bool ready = m_root != 0 && xcb_connection_has_error(m_connection) == 0
                       && std::find(m_atoms.begin(), m_atoms.end(), XCB_ATOM_NONE) == m_atoms.end();
    const auto stacking = ready ? stackingOrder(m_connection, m_root, m_atoms[ClientListStacking]) : std::nullopt;
    if (!stacking) {
        return m_fallback.visibleWindows();
    }
    const auto rootGeometry = xcb_get_geometry(m_connection, m_root);
    const auto current = requestProperty(m_connection, m_root, m_atoms[CurrentDesktop], XCB_ATOM_CARDINAL, 1);
    std::vector<WindowQuery> queries;
    queries.reserve(stacking->size());
    // The list runs bottom to top; walking it backwards puts the topmost window first among the
    // candidates.
    for (auto window = stacking->rbegin(); window != stacking->rend(); ++window) {
        queries.push_back(sendQuery(m_connection, *window, m_root, m_atoms));
    }
    const auto screen = take(m_connection, rootGeometry, xcb_get_geometry_reply);
    const std::vector<std::uint32_t> currentDesktop =
        values32(takeProperty(m_connection, current).get(), XCB_ATOM_CARDINAL);
    const double ratio = devicePixelRatio();
    std::vector<views::SnapCandidate> candidates;
    // The loop runs over all queries even when windows are rejected, since each still has replies
    // to collect.
    for (const WindowQuery& query : queries) {
        if (const auto rect = snapRect(m_connection, query, m_atoms, currentDesktop)) {
            candidates.push_back({query.window, toDeviceIndependent(*rect, ratio)});
        }
    }
    // The screen comes last, under the root's id and with its corner at 0,0. If its geometry could
    // not be read, the windows are still returned.
    if (screen) {
        candidates.push_back({m_root, toDeviceIndependent({0, 0, screen->width, screen->height}, ratio)});
    }
    return candidates;
}

} // namespace quorvalen::platform
