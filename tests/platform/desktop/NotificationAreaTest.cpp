// A notification area coming and going under X: a second X client stands in for the tray host,
// taking the tray selection, announcing it as such hosts do, and going away.
#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QSignalSpy>

#include "platform/desktop/NotificationAreaWatch.h"

namespace quorvalen::platform {
namespace {

// An upper bound only: QSignalSpy::wait returns at the first signal, so a passing run never sits
// out the 20 seconds.
constexpr int WaitMs = 20000;

// Holds its own connection to the X server, apart from Qt's, so the watch sees its actions as
// those of a foreign client. The object owns the connection; windows from take() that are still
// open go when it disconnects.
class TrayHost
{
public:
    TrayHost()
        : m_connection(xcb_connect(nullptr, nullptr))
    {
        const xcb_setup_t* setup = xcb_get_setup(m_connection);
        // A failed connection has no setup. m_root then stays 0 and connected() returns false,
        // which the test must check before using any other method.
        if (setup != nullptr && xcb_setup_roots_length(setup) > 0) {
            m_root = xcb_setup_roots_iterator(setup).data->root;
        }
    }
    ~TrayHost() { xcb_disconnect(m_connection); }
    TrayHost(const TrayHost&) = delete;
    TrayHost& operator=(const TrayHost&) = delete;

    [[nodiscard]] bool connected() const { return xcb_connection_has_error(m_connection) == 0 && m_root != 0; }

    xcb_atom_t atom(const std::string& name)
    {
        // Waits for the server's answer; the 0 argument creates the atom if nobody has yet. The
        // reply is malloc'd and belongs to the caller, hence std::free as the deleter.
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(
                m_connection,
                xcb_intern_atom(m_connection, 0, static_cast<std::uint16_t>(name.size()), name.data()),
                nullptr),
            &std::free);
        return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }

    // Takes the selection with a new window and says so to the root window; returns the window.
    xcb_window_t take(const std::string& selectionName)
    {
        const xcb_window_t window = xcb_generate_id(m_connection);
        xcb_create_window(m_connection,
                          XCB_COPY_FROM_PARENT,
                          window,
                          m_root,
                          0,
                          0,
                          1,
                          1,
                          0,
                          XCB_WINDOW_CLASS_INPUT_ONLY,
                          XCB_COPY_FROM_PARENT,
                          0,
                          nullptr);
        const xcb_atom_t selection = atom(selectionName);
        // Ownership comes before the announcement, so a client that reacts to the message by
        // asking for the owner already finds the new window.
        xcb_set_selection_owner(m_connection, window, selection, XCB_CURRENT_TIME);
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = m_root;
        message.type = atom("MANAGER");
        message.data.data32[0] = XCB_CURRENT_TIME;
        // A MANAGER message carries the time, the selection atom and the owner window, in that
        // order. The atom is what tells a tray from other managers.
        message.data.data32[1] = selection;
        message.data.data32[2] = window;
        xcb_send_event(
            m_connection, 0, m_root, XCB_EVENT_MASK_STRUCTURE_NOTIFY, reinterpret_cast<const char*>(&message));
        xcb_flush(m_connection);
        return window;
    }

    void destroy(xcb_window_t window)
    {
        xcb_destroy_window(m_connection, window);
        xcb_flush(m_connection);
    }

private:
    xcb_connection_t* m_connection;
    xcb_window_t m_root = 0;
};

TEST(X11NotificationArea, AnnouncesATrayHostArrivingBeingReplacedAndLeaving)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        GTEST_SKIP() << "needs the private X session of with_xsession.sh (Xvfb and openbox)";
    }
    TrayHost host;
    ASSERT_TRUE(host.connected());
    NotificationAreaWatch watch;
    QSignalSpy changed(&watch, &NotificationAreaWatch::changed);

    // Another kind of manager (a compositor's selection) is no notification area.
    const xcb_window_t compositor = host.take("_NET_WM_CM_S0");
    // Requests of one connection are handled in order, so the compositor's announcement precedes
    // this one. A count of 1 below therefore shows that it raised no signal.
    const xcb_window_t first = host.take("_NET_SYSTEM_TRAY_S0");
    ASSERT_TRUE(changed.wait(WaitMs));
    EXPECT_EQ(changed.count(), 1);

    const xcb_window_t second = host.take("_NET_SYSTEM_TRAY_S0");
    ASSERT_TRUE(changed.wait(WaitMs)) << "a new host taking over";
    host.destroy(first); // the host it replaced, already watched, ends too
    ASSERT_TRUE(changed.wait(WaitMs)) << "the replaced host's window ends";

    host.destroy(compositor);
    host.destroy(second);
    ASSERT_TRUE(changed.wait(WaitMs)) << "the notification area goes away";
    // One signal each for the arrival, the takeover, the end of the first window and the end of
    // the second; destroying the compositor window adds none.
    EXPECT_EQ(changed.count(), 4);
}

} // namespace
} // namespace quorvalen::platform

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    const bool privateSession = qEnvironmentVariableIsSet("QUORVALEN_TEST_XSESSION");
    // Qt reads this variable while the application object is constructed, so it must be set before
    // that.
    qputenv("QT_QPA_PLATFORM", privateSession ? "xcb" : "offscreen");
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
