// The program under a real window manager (openbox in a private X session): the notes come to the
// front after the main window when the tray brings it up or a reminder fires, new notes open clear
// of the main window, and the spelling dialog of a note at the bottom of the screen stays on it.

#include <algorithm>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include "AppFixture.h"
#include "core/views/NotePlacement.h"
#include "gui/app/NoteCommands.h"
#include "gui/common/CommandActions.h"
#include "gui/common/CommandIds.h"
#include "gui/controls/NoteEdit.h"
#include "gui/notes/NoteList.h"
#include "gui/notes/StickyWnd.h"
#include "gui/reminders/ReminderShell.h"
#include "gui/spelling/SpellingDlg.h"
#include "gui/tray/SystemTray.h"
#include "platform/desktop/DesktopWindowsFactory.h"
#include "support/ItemBuilder.h"

namespace quorvalen::gui::test {
namespace {

using quorvalen::test::ItemBuilder;

class AppWindowManagerTest : public AppFixture
{
protected:
    void SetUp() override
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb")) {
            GTEST_SKIP() << "needs the private X session of with_xsession.sh (Xvfb and openbox)";
        }
        windows = platform::makeDesktopWindows();
    }

    // Where the window stands in the desktop's stacking order, top first; -1 when not listed.
    int position(const QWidget& window) const
    {
        const std::vector<views::SnapCandidate> listed = windows->visibleWindows();
        const auto it = std::find_if(listed.begin(), listed.end(), [&](const views::SnapCandidate& candidate) {
            return candidate.window == window.window()->winId();
        });
        return it == listed.end() ? -1 : static_cast<int>(it - listed.begin());
    }

    // The window is listed by the desktop and stacked above `below`.
    bool above(const QWidget& window, const QWidget& below) const
    {
        const int top = position(window);
        const int under = position(below);
        return top >= 0 && under >= 0 && top < under;
    }

    CStickyWnd* note(std::uint32_t id) const { return app->noteCommands().notes().findNote("Work", id); }

    std::unique_ptr<views::DesktopWindows> windows;
};

// The notes lie over the main window's place, so their order is what the user sees.
TEST_F(AppWindowManagerTest, ATrayClickBringsTheHiddenWindowUpUnderTheNotes)
{
    makeAccount("Home",
                {{"Work",
                  {ItemBuilder().id(1).title("One").noteShown().noteRect({120, 160, 320, 360}).build(),
                   ItemBuilder().id(2).title("Two").noteShown().noteRect({340, 160, 540, 360}).build()}}});
    startWith("Home");
    mainFrame().setGeometry(100, 100, 700, 500);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return position(mainFrame()) >= 0 && note(2) && position(*note(2)) >= 0; }, 5000));
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        mainFrame().hide();
        ASSERT_TRUE(QTest::qWaitFor([&] { return position(mainFrame()) < 0; }, 3000));
        app->tray().setClickInterval(0);
        app->tray().onActivated(QSystemTrayIcon::Trigger);
        ASSERT_TRUE(QTest::qWaitFor([&] { return position(mainFrame()) >= 0; }, 3000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return above(*note(1), mainFrame()) && above(*note(2), mainFrame()); }, 3000))
            << "window " << position(mainFrame()) << ", notes " << position(*note(1)) << " " << position(*note(2));
    }
}

// The reminder shows its note and its dialog, which brings the main window up from under another
// program's window; the note must end in front of the main window.
TEST_F(AppWindowManagerTest, AReminderBringsItsNoteInFrontOfTheMainWindow)
{
    model::CToDoItem due = ItemBuilder().id(1).title("Call").due(clock.now() - 60).reminder().build();
    due.reminder.showNote = true;
    due.reminder.playSound = false;
    due.noteRect = {200, 200, 400, 400};
    makeAccount("Home", {{"Work", {due}}});
    startWith("Home");
    mainFrame().setGeometry(100, 100, 700, 500);
    ASSERT_TRUE(QTest::qWaitFor([&] { return position(mainFrame()) >= 0; }, 5000));
    QWidget elsewhere;
    elsewhere.setWindowTitle(QStringLiteral("Elsewhere"));
    elsewhere.setGeometry(50, 50, 900, 600);
    elsewhere.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return above(elsewhere, mainFrame()); }, 5000));
    app->reminderShell().checkSoon();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return note(1) != nullptr && QApplication::activeModalWidget() != nullptr; }, 10000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return above(*note(1), mainFrame()); }, 3000))
        << "window " << position(mainFrame()) << ", note " << position(*note(1));
    QApplication::activeModalWidget()->close();
}

TEST_F(AppWindowManagerTest, NewNotesOpenClearOfTheMainWindowAndOfEachOther)
{
    makeAccount("Home", {{"Work", {}}});
    startWith("Home");
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    mainFrame().setGeometry(area.left(), area.top() + 30, 760, 560);
    ASSERT_TRUE(QTest::qWaitFor([&] { return position(mainFrame()) >= 0; }, 5000));
    QCursor::setPos(mainFrame().frameGeometry().center()); // Insert pressed with the pointer on the window
    std::vector<QRect> opened;
    for (int i = 0; i < 2; ++i) {
        app->actions().trigger(cmd::MakeItemAndNote);
        const std::vector<CStickyWnd*> notes = app->noteCommands().notes().notes();
        ASSERT_EQ(notes.size(), opened.size() + 1);
        CStickyWnd* made = notes.back();
        ASSERT_TRUE(QTest::qWaitFor([&] { return position(*made) >= 0; }, 3000));
        // The whole window, its caption strip included.
        QRect window = made->bodyRect();
        window.setTop(window.top() - made->stripHeight());
        EXPECT_FALSE(window.intersects(mainFrame().frameGeometry())) << "note " << i << " over the main window";
        EXPECT_TRUE(area.contains(window)) << "note " << i;
        for (const QRect& other : opened) {
            EXPECT_FALSE(window.intersects(other)) << "note " << i << " over another";
        }
        opened.push_back(window);
    }
}

// Framed by the window manager, the dialog is taller than the window it was placed for; it must
// still end above the bottom of the screen.
TEST_F(AppWindowManagerTest, TheSpellingDialogOfANoteAtTheBottomStaysOnTheScreen)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // Narrow, in the bottom left corner: the dialog goes beside it, as low as the screen allows.
    const Rect body{area.left(), area.bottom() - 200, area.left() + 200, area.bottom() + 1};
    makeAccount("Home",
                {{"Work", {ItemBuilder().id(1).title("Low").message("the catt").noteShown().noteRect(body).build()}}});
    startWith("Home");
    ASSERT_TRUE(QTest::qWaitFor([&] { return note(1) && position(*note(1)) >= 0; }, 5000));
    QRect framed;
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<CSpellingDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        seen = true;
        // Once the window manager has framed it, and whatever the dialog did about that.
        QTest::qWaitFor([&] { return dialog->frameGeometry() != dialog->geometry(); }, 3000);
        QTest::qWaitFor([&] { return area.contains(dialog->frameGeometry()); }, 2000);
        framed = dialog->frameGeometry();
        dialog->reject();
    });
    CNoteEdit& text = note(1)->body();
    text.setFocus();
    QTest::keyClick(&text, Qt::Key_F7);
    ASSERT_TRUE(seen);
    EXPECT_NE(framed, QRect()) << "no frame";
    EXPECT_TRUE(area.contains(framed)) << framed.x() << "," << framed.y() << " " << framed.width() << "x"
                                       << framed.height() << " on a work area to " << area.bottom();
}

} // namespace
} // namespace quorvalen::gui::test
