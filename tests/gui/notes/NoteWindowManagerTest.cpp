// Notes under a real window manager (openbox in a private X session): placed where they were,
// utility windows without a taskbar entry, and "Always On Top" kept when other windows are raised.

#include <algorithm>
#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include <QApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QWidget>

#include "core/model/ToDoItem.h"
#include "core/settings/AppSettings.h"
#include "core/settings/MemorySettingsBackend.h"
#include "gui/notes/StickyWnd.h"
#include "platform/desktop/DesktopWindowsFactory.h"
#include "support/ItemBuilder.h"

namespace quorvalen::gui {
namespace {

class NoteWindowManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb")) {
            GTEST_SKIP() << "needs the private X session of with_xsession.sh (Xvfb and openbox)";
        }
        windows = platform::makeDesktopWindows();
        other.setWindowTitle(QStringLiteral("Other"));
        other.setGeometry(150, 150, 300, 300);
        ASSERT_TRUE(showManaged(other)) << "openbox did not manage a window";
    }

    // openbox lists its clients before it manages new windows, and a window mapped in that moment
    // (more likely on a busy machine) is never managed; such a window is shown again until it is.
    bool showManaged(QWidget& window) const
    {
        for (int attempt = 0; attempt < 20; ++attempt) {
            window.hide();
            window.show();
            if (QTest::qWaitFor([&] { return position(window) >= 0; }, 500)) {
                return true;
            }
        }
        return false;
    }

    // Where the window stands in the stacking order, top first; -1 when it is not listed.
    int position(const QWidget& window) const
    {
        const std::vector<views::SnapCandidate> listed = windows->visibleWindows();
        const auto it = findIn(listed, window);
        return it == listed.end() ? -1 : static_cast<int>(it - listed.begin());
    }

    // Raises the window until the desktop stacks it above the other one. openbox stacks a new
    // window that it does not focus just below the focused one, and on a busy machine a single
    // raise may arrive before openbox has settled the window, so it is asked again.
    bool raisedAbove(QWidget& window, const QWidget& below) const
    {
        for (int attempt = 0; attempt < 10; ++attempt) {
            window.raise();
            window.activateWindow();
            if (QTest::qWaitFor([&] { return position(window) < position(below); }, 300)) {
                return true;
            }
        }
        return false;
    }

    // The window as the desktop lists it, if it does.
    std::optional<views::SnapCandidate> listedAs(const QWidget& window) const
    {
        const std::vector<views::SnapCandidate> listed = windows->visibleWindows();
        const auto it = findIn(listed, window);
        return it == listed.end() ? std::nullopt : std::optional(*it);
    }

    static std::vector<views::SnapCandidate>::const_iterator findIn(const std::vector<views::SnapCandidate>& listed,
                                                                    const QWidget& window)
    {
        return std::find_if(listed.begin(), listed.end(), [&](const views::SnapCandidate& candidate) {
            return candidate.window == window.winId();
        });
    }

    settings::MemorySettingsBackend backend;
    settings::CAppSettings settings{backend};
    std::unique_ptr<views::DesktopWindows> windows;
    QWidget other;
};

TEST_F(NoteWindowManagerTest, ANoteKeepsItsPlaceAndStaysAboveWhenAskedTo)
{
    const QRect body(100, 120, 240, 180);
    CStickyWnd note(settings, {"Work", 1}, body, test::ItemBuilder().title("Pinned").build());
    note.setOnTop(true);
    ASSERT_TRUE(showManaged(note));
    EXPECT_EQ(note.bodyRect(), body);
    // Asked again until listed: openbox may still be busy with the window for a moment.
    std::optional<views::SnapCandidate> self;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (self = listedAs(note)).has_value(); }, 3000));
    EXPECT_EQ(self->rect, (Rect{100, 120 - note.stripHeight(), 340, 300})) << "the window manager moved the note";

    // Raised over a plain window shown after it, so the raise is known to have been done; the
    // window manager may refuse it the focus, which does not matter here.
    QWidget third;
    third.setWindowTitle(QStringLiteral("Third"));
    third.setGeometry(200, 200, 200, 200);
    ASSERT_TRUE(showManaged(third));
    ASSERT_TRUE(raisedAbove(third, other));
    ASSERT_TRUE(raisedAbove(other, third));
    EXPECT_LT(position(note), position(other)) << "an always-on-top note went below";

    note.setOnTop(false);
    QTest::qWait(100);
    EXPECT_TRUE(raisedAbove(other, note)) << "a note no longer on top stayed above";
}

// Runs xdotool with the arguments; false when it is missing or fails.
bool xdotool(const QStringList& arguments)
{
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

// Holds Alt and drags with the first button from `grip` by `by`, as a user moves a window.
void altDrag(const QPoint& grip, const QPoint& by)
{
    // One step at a time: the window manager must see Alt held when the button goes down.
    xdotool({QStringLiteral("mousemove"), QString::number(grip.x()), QString::number(grip.y())});
    xdotool({QStringLiteral("keydown"), QStringLiteral("alt")});
    QTest::qWait(100);
    xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
    QTest::qWait(100);
    // In steps, slowly enough for the grab to take the keyboard and for the note to hear of it.
    for (int step = 1; step <= 10; ++step) {
        const QPoint at = grip + by * step / 10;
        xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
        QTest::qWait(60);
    }
    QTest::qWait(500); // held still at the end, past the delay after which a lost focus counts
    xdotool({QStringLiteral("mouseup"), QStringLiteral("1"), QStringLiteral("keyup"), QStringLiteral("alt")});
}

// Alt+drag is the window manager's move: the note loses the keyboard to the window manager's grab
// meanwhile, which must not hide and show its caption strip and so move or grow the window.
TEST_F(NoteWindowManagerTest, AnAltDragByTheWindowManagerMovesTheNoteExactly)
{
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) {
        GTEST_SKIP() << "xdotool is not installed";
    }
    // Clear of the other window, so that every grip takes the note.
    CStickyWnd note(settings, {"Work", 1}, QRect(700, 350, 240, 180), test::ItemBuilder().title("Moved").build());
    ASSERT_TRUE(showManaged(note));
    // Clicked into, as the user picks a note; the window manager may keep the focus from a window
    // that only asks for it.
    const QPoint inside = note.geometry().center();
    for (int attempt = 0; attempt < 10 && !note.isActiveWindow(); ++attempt) {
        xdotool({QStringLiteral("mousemove"),
                 QString::number(inside.x()),
                 QString::number(inside.y()),
                 QStringLiteral("click"),
                 QStringLiteral("1")});
        QTest::qWaitFor([&] { return note.isActiveWindow(); }, 500);
    }
    ASSERT_TRUE(note.isActiveWindow());
    ASSERT_TRUE(note.captionShown());
    const QSize size = note.size();
    for (const QPoint by : {QPoint(-150, -120), QPoint(200, 100)}) {
        const QRect before = note.geometry();
        const QRect expected(before.topLeft() + by, size);
        // On a busy machine openbox now and then lets a drag go by without moving the window at
        // all; such a drag is made again. A drag that moved the note must end exactly.
        for (int attempt = 0; attempt < 5 && note.geometry() == before; ++attempt) {
            altDrag(before.center(), by);
            QTest::qWaitFor([&] { return note.geometry() != before; }, 1000);
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return note.geometry() == expected; }, 3000))
            << "ended at " << note.geometry().x() << "," << note.geometry().y() << " " << note.width() << "x"
            << note.height() << ", dropped at " << expected.x() << "," << expected.y();
        QTest::qWait(300); // nothing moves it afterwards either
        EXPECT_EQ(note.geometry(), expected);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "releasing Alt after the drag opened the menu";
    }
}

} // namespace
} // namespace quorvalen::gui
