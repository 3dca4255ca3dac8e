#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <QAbstractNativeEventFilter>

struct xcb_connection_t;

namespace quorvalen::platform {

// The owners of the system tray selections (_NET_SYSTEM_TRAY_S<screen>) of every screen. A new
// owner announces itself with a MANAGER message to its root window; an owner that goes away
// destroys its window. Both arrive through Qt's native event filter and call onChange.
class X11TraySelectionWatch final : private QAbstractNativeEventFilter
{
public:
    // The connection stays Qt's; it must outlive this object. Needs the QCoreApplication.
    X11TraySelectionWatch(xcb_connection_t* connection, std::function<void()> onChange);
    ~X11TraySelectionWatch() override;
    X11TraySelectionWatch(const X11TraySelectionWatch&) = delete;
    X11TraySelectionWatch& operator=(const X11TraySelectionWatch&) = delete;

private:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    // Asks for the owner window's destruction to be reported.
    void watchOwner(std::uint32_t window);

    xcb_connection_t* m_connection;
    std::function<void()> m_onChange;
    std::uint32_t m_manager = 0;             // the MANAGER atom
    std::vector<std::uint32_t> m_selections; // one atom per screen
    std::vector<std::uint32_t> m_owners;     // owner windows watched for their end
};

} // namespace quorvalen::platform
