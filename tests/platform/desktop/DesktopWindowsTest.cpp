/*
 * Checks which windows are offered as snapping candidates, in what order and with which
 * rectangles: titled, visible windows from top to bottom, and the whole screen last. One group of
 * tests runs against a real X server and window manager and asks over raw xcb what is managed; the
 * others use the program's own windows through Qt. A window manager works asynchronously, so the X
 * tests poll until the expected state is reached before they compare. The Qt platform chosen in
 * main decides which tests skip themselves.
 */
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include "platform/desktop/DesktopWindowsFactory.h"
#include "platform/desktop/OwnDesktopWindows.h"

namespace quorvalen::platform {
namespace {

using views::SnapCandidate;

// Adds width and height because QRect::right() and bottom() lie one pixel inside. {10, 20, 200,
// 100} becomes {10, 20, 210, 120}, with right and bottom just past the last pixel.
Rect toRect(const QRect& rect)
{
    return {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

// The list runs from the top window down, so a smaller index means nearer to the user.
std::optional<std::size_t> indexOf(const std::vector<SnapCandidate>& candidates, std::uint64_t window)
{
    const auto found = std::find_if(candidates.begin(), candidates.end(), [window](const SnapCandidate& candidate) {
        return candidate.window == window;
    });
    if (found == candidates.end()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(found - candidates.begin());
}

struct TestWindow
{
    TestWindow(const QString& title, const QRect& geometry)
    {
        window.setTitle(title);
        window.setGeometry(geometry);
    }
    QWindow window;
};

// Works on Qt's own X connection, which it must not close. Raw requests wait in that connection's
// buffer until a flush or a call that waits for a reply.
class X11DesktopWindows : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb")) {
            GTEST_SKIP() << "needs the private X session of with_xsession.sh (Xvfb and openbox)";
        }
        m_connection = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
        m_screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        // Needed before the check for the window manager, since managed() reads the property with
        // this name.
        m_stackingAtom = intern("_NET_CLIENT_LIST_STACKING");
        ASSERT_TRUE(windowManagerReady()) << "openbox did not start";
        m_windows = makeDesktopWindows();
    }

    // Openbox publishes its client list before it handles windows, and a window mapped in between
    // is never managed. So a probe window is mapped again until openbox takes it.
    bool windowManagerReady() const
    {
        const xcb_window_t probe = createUnnamedWindow(0, 0);
        bool ready = false;
        // At most 20 rounds of 500 ms, so a window manager that never starts fails the test after
        // about ten seconds.
        for (int attempt = 0; attempt < 20 && !ready; ++attempt) {
            xcb_unmap_window(m_connection, probe);
            xcb_map_window(m_connection, probe);
            xcb_flush(m_connection);
            ready = QTest::qWaitFor([this, probe] { return isManaged(probe); }, 500);
        }
        xcb_destroy_window(m_connection, probe);
        xcb_flush(m_connection);
        return ready;
    }

    // A plain X window without a name, as some programs leave their windows.
    xcb_window_t createUnnamedWindow(std::int16_t x, std::int16_t y) const
    {
        // Only creates the window: the caller maps, flushes and finally destroys it, as no object
        // owns it.
        const xcb_window_t window = xcb_generate_id(m_connection);
        const std::uint16_t size = 100;
        xcb_create_window(m_connection,
                          XCB_COPY_FROM_PARENT,
                          window,
                          m_screen->root,
                          x,
                          y,
                          size,
                          size,
                          0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT,
                          m_screen->root_visual,
                          0,
                          nullptr);
        return window;
    }

    xcb_atom_t intern(const char* name) const
    {
        // The 0 asks the server to create the atom if it does not exist yet, so the result is
        // valid even before any program has used the name. xcb replies are allocated with malloc
        // and must be released with free.
        const auto cookie = xcb_intern_atom(m_connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(m_connection, cookie, nullptr), &std::free);
        return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }

    // The windows openbox manages, whether or not they may be snapped to.
    std::vector<xcb_window_t> managed() const
    {
        // The length 1024 counts 32-bit units, so up to 1024 window ids are read. A property that
        // is not set has another type and gives an empty list.
        const auto cookie = xcb_get_property(m_connection, 0, m_screen->root, m_stackingAtom, XCB_ATOM_WINDOW, 0, 1024);
        std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(m_connection, cookie, nullptr), &std::free);
        if (!reply || reply->type != XCB_ATOM_WINDOW) {
            return {};
        }
        const auto* windows = static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
        // The length is in bytes and an id takes 4, so 12 bytes are three windows. The ids are
        // copied because the reply is freed on return.
        return std::vector<xcb_window_t>(windows, windows + xcb_get_property_value_length(reply.get()) / 4);
    }

    bool isManaged(xcb_window_t window) const
    {
        const std::vector<xcb_window_t> windows = managed();
        return std::find(windows.begin(), windows.end(), window) != windows.end();
    }

    xcb_connection_t* m_connection = nullptr;
    xcb_screen_t* m_screen = nullptr;
    xcb_atom_t m_stackingAtom = XCB_ATOM_NONE;
    std::unique_ptr<views::DesktopWindows> m_windows;
};

TEST_F(X11DesktopWindows, NamedWindowsTopFirstWithTheirFramesThenTheScreen)
{
    TestWindow lower(QStringLiteral("Lower"), {100, 120, 200, 150});
    TestWindow upper(QStringLiteral("Upper"), {400, 300, 220, 160});
    lower.window.show();
    // Waits for the first window before showing the second, so that Upper is mapped last and lies
    // on top.
    ASSERT_TRUE(QTest::qWaitFor([&] { return isManaged(static_cast<xcb_window_t>(lower.window.winId())); }));
    upper.window.show();

    // Listed once openbox has framed both windows: the frame is where Qt sees it, and the title bar
    // makes it reach above the window.
    const auto framed = [](const std::vector<SnapCandidate>& list, std::size_t at, const QWindow& window) {
        return list[at].rect == toRect(window.frameGeometry()) && list[at].rect.top < window.geometry().top();
    };
    std::vector<SnapCandidate> list;
    std::optional<std::size_t> lowerAt;
    std::optional<std::size_t> upperAt;
    // Fetches the list anew at each poll and fills the variables outside, so that after the wait
    // they hold the round that matched. Both positions are tested before framed() uses them as an
    // index.
    const auto listed = [&] {
        list = m_windows->visibleWindows();
        lowerAt = indexOf(list, lower.window.winId());
        upperAt = indexOf(list, upper.window.winId());
        return lowerAt && upperAt && framed(list, *lowerAt, lower.window) && framed(list, *upperAt, upper.window);
    };
    ASSERT_TRUE(QTest::qWaitFor(listed));
    EXPECT_LT(*upperAt, *lowerAt);
    EXPECT_EQ(list.back().window, m_screen->root);
    EXPECT_EQ(list.back().rect, (Rect{0, 0, m_screen->width_in_pixels, m_screen->height_in_pixels}));

    lower.window.raise();
    // listed() has to come first, as it renews both positions before they are compared.
    EXPECT_TRUE(QTest::qWaitFor([&] { return listed() && *lowerAt < *upperAt; })) << "raising reorders the list";
}

TEST_F(X11DesktopWindows, LeavesOutUnnamedMinimisedAndOtherDesktopsWindows)
{
    const xcb_window_t unnamed = createUnnamedWindow(50, 50);
    xcb_map_window(m_connection, unnamed);
    xcb_flush(m_connection);
    TestWindow minimised(QStringLiteral("Minimised"), {300, 300, 100, 100});
    minimised.window.showMinimized();
    TestWindow elsewhere(QStringLiteral("Elsewhere"), {500, 300, 100, 100});
    elsewhere.window.show();
    TestWindow shown(QStringLiteral("Shown"), {700, 300, 100, 100});
    shown.window.show();
    const auto elsewhereId = static_cast<xcb_window_t>(elsewhere.window.winId());
    ASSERT_TRUE(QTest::qWaitFor([&] { return isManaged(elsewhereId); }));

    // Ask the window manager to move the window to the second desktop, as a pager would.
    xcb_client_message_event_t move{};
    move.response_type = XCB_CLIENT_MESSAGE;
    move.format = 32;
    move.window = elsewhereId;
    move.type = intern("_NET_WM_DESKTOP");
    // Desktops count from 0, so 1 is the second; the 2 in the next field marks the sender as a
    // pager.
    move.data.data32[0] = 1;
    move.data.data32[1] = 2;
    // Goes to the root window with these masks because that is where a window manager listens for
    // such requests.
    xcb_send_event(m_connection,
                   0,
                   m_screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&move));
    xcb_flush(m_connection);

    std::vector<SnapCandidate> list;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        list = m_windows->visibleWindows();
        // Waiting until the unnamed and minimised windows are managed gives their absence a
        // meaning: they were left out, and not merely late.
        return isManaged(unnamed) && isManaged(static_cast<xcb_window_t>(minimised.window.winId()))
               && indexOf(list, shown.window.winId()) && !indexOf(list, elsewhereId);
    })) << "the window manager took the windows and moved one away";
    EXPECT_FALSE(indexOf(list, unnamed));
    EXPECT_FALSE(indexOf(list, minimised.window.winId()));
    xcb_destroy_window(m_connection, unnamed);
    xcb_flush(m_connection);
}

TEST(OwnDesktopWindows, TheProgramsVisibleTitledWindowsAndTheDesktop)
{
    TestWindow named(QStringLiteral("Named"), {10, 20, 200, 100});
    named.window.show();
    TestWindow untitled(QString(), {30, 40, 200, 100});
    untitled.window.show();
    TestWindow hidden(QStringLiteral("Hidden"), {50, 60, 200, 100});
    TestWindow minimised(QStringLiteral("Minimised"), {70, 80, 200, 100});
    minimised.window.showMinimized();

    // Four windows exist but only Named is visible, titled and not minimised; the second entry is
    // the desktop, which spans all screens.
    const std::vector<SnapCandidate> list = OwnDesktopWindows().visibleWindows();
    ASSERT_EQ(list.size(), 2U);
    EXPECT_EQ(list[0].window, named.window.winId());
    EXPECT_EQ(list[0].rect, toRect(named.window.frameGeometry()));
    EXPECT_EQ(list[1].rect, toRect(QGuiApplication::primaryScreen()->virtualGeometry()));
}

TEST(OwnDesktopWindows, ChosenWhereTheProgramDoesNotRunOnX)
{
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        GTEST_SKIP() << "runs under the offscreen platform";
    }
    const std::unique_ptr<views::DesktopWindows> windows = makeDesktopWindows();
    EXPECT_NE(dynamic_cast<OwnDesktopWindows*>(windows.get()), nullptr);
}

} // namespace
} // namespace quorvalen::platform

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // The X tests use the private X session with_xsession.sh starts; anything else runs offscreen,
    // so the tests never open windows on the user's display.
    const bool privateSession = qEnvironmentVariableIsSet("QUORVALEN_TEST_XSESSION");
    // Must be set before QGuiApplication is constructed, which reads it to load the platform
    // plugin.
    qputenv("QT_QPA_PLATFORM", privateSession ? "xcb" : "offscreen");
    QGuiApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
