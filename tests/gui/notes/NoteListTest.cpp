/*
 * Checks that sticky note windows and the items they belong to stay in step in both directions.
 * The note list listens to the account: an item shown, hidden, renamed or deleted there opens or
 * closes its window. What the user types, moves or clicks in a window goes back to the item, and
 * requests for the main window go to a host that only records them. Some of this happens after the
 * triggering call returns, so tests run the event loop with qWait before they look at the stored
 * item.
 */
#include "gui/notes/NoteList.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QMimeData>
#include <QScreen>
#include <QTest>
#include <QToolTip>

#include "core/views/NotePlacement.h"
#include "gui/common/QtConvert.h"
#include "gui/controls/NoteEdit.h"
#include "gui/notes/NoteHost.h"
#include "gui/notes/StickyWnd.h"
#include "platform/desktop/OwnDesktopWindows.h"
#include "support/AccountFixture.h"
#include "support/ItemBuilder.h"

namespace quorvalen::gui {
namespace {

using test::ItemBuilder;

// Notes what the windows ask of the main window and does nothing else, so no menu or dialog opens
// and a test never has to close one.
class RecordingHost final : public NoteHost
{
public:
    std::optional<QRect> visibleMainWindow() const override { return mainWindow; }
    void selectItem(const model::ItemRef& item) override { selected.push_back(item); }
    void editLook(const model::ItemRef& item) override { looks.push_back(item); }
    void showNoteMenu(const model::ItemRef& item, QWidget& /*note*/, const QPoint& /*globalPos*/) override
    {
        menus.push_back(item);
    }

    // Left empty by these tests, which tells the notes that no main window is visible.
    std::optional<QRect> mainWindow;
    std::vector<model::ItemRef> selected;
    std::vector<model::ItemRef> looks;
    std::vector<model::ItemRef> menus;
};

// Left, top, right and bottom, with right and bottom just outside: the body is 200 wide and 160
// high.
constexpr Rect Placed{100, 120, 300, 280};

// "Work" holds "shown" (id 1, its note open at Placed) and "hidden" (id 2).
class NoteListTest : public test::AccountFixture
{
protected:
    // The list is registered before any account is opened, so it hears the opening and creates the
    // notes itself. Home is only written to disk here; a test opens it with openHome.
    NoteListTest()
    {
        settings.set<settings::Setting::Sound>(false);
        notes = std::make_unique<CNoteList>(
            *account, settings, prompts, host, clock, std::make_unique<platform::OwnDesktopWindows>());
        account->addListener(*notes);
        makeAccount("Home",
                    {{"Work",
                      {ItemBuilder().id(1).title("shown").message("xyz").noteShown().noteRect(Placed),
                       ItemBuilder().id(2).title("hidden")}}});
    }
    // The account belongs to the base fixture and outlives the list, so the list must be
    // unregistered before it is destroyed, or the account would go on calling an object that is
    // gone.
    ~NoteListTest() override
    {
        account->removeListener(*notes);
        notes.reset();
    }

    void openHome() { ASSERT_EQ(open("Home"), model::OpenResult::Opened); }

    // An expectation, not an assertion, because gtest's ASSERT macros need a function returning
    // void. If the item is missing the test fails but goes on with a default item.
    [[nodiscard]] model::CToDoItem stored(const std::string& group, std::uint32_t id) const
    {
        model::CToDoItem item;
        EXPECT_TRUE(account->getItem(group, id, item));
        return item;
    }

    // Looks the window up anew each time. The reference holds only while that note is open: after
    // a hide or a reopened account it must be fetched again.
    CStickyWnd& shownNote()
    {
        CStickyWnd* note = notes->findNote("Work", 1);
        EXPECT_NE(note, nullptr);
        return *note;
    }

    // A point in the middle of the caption strip, which is shown first.
    static QPoint onStrip(CStickyWnd& note)
    {
        note.setCaptionShown(true);
        // Taken from the window's top left corner: past the frame, then half the strip down.
        return {note.width() / 3, CStickyWnd::FrameWidth + note.stripHeight() / 2};
    }

    RecordingHost host;
    std::unique_ptr<CNoteList> notes;
};

TEST_F(NoteListTest, NotesFollowTheItemsAndTheirGroups)
{
    openHome();
    ASSERT_EQ(notes->notes().size(), 1U);
    CStickyWnd& note = shownNote();
    EXPECT_TRUE(note.isVisible());
    EXPECT_EQ(toRect(note.bodyRect()), Placed);

    // Group names are matched without regard to case, here and with "office" below.
    account->setNoteVisibility("work", 2, true);
    EXPECT_NE(notes->findNote("Work", 2), nullptr);
    account->renameGroup("Work", "Office");
    EXPECT_NE(notes->findNote("office", 1), nullptr);
    account->deleteItem("Office", 1);
    EXPECT_EQ(notes->findNote("Office", 1), nullptr);
    account->setNoteVisibility("Office", 2, false);
    EXPECT_TRUE(notes->notes().empty());
    EXPECT_FALSE(stored("Office", 2).noteShown);

    account->setNoteVisibility("Office", 2, true);
    account->removeGroup("Office");
    EXPECT_TRUE(notes->notes().empty());
}

TEST_F(NoteListTest, TypedTextAndPlaceReachTheItemAtEveryStore)
{
    openHome();
    CStickyWnd* note = &shownNote();
    // The cursor starts in front of the text; without this move the words would land before "xyz",
    // as the "!" does at the end of this test.
    note->body().moveCursor(QTextCursor::End);
    QTest::keyClicks(&note->body(), QStringLiteral(" one"));
    account->save(model::CurrentFormatTag); // an autosave
    EXPECT_EQ(stored("Work", 1).message, "xyz one");

    // A title still being typed in the caption is stored as it stands, and the editor stays.
    QTest::mouseDClick(note, Qt::LeftButton, {}, onStrip(*note));
    ASSERT_NE(note->titleEditor(), nullptr);
    QTest::keyClicks(note->titleEditor(), QStringLiteral("half"));
    account->save(model::CurrentFormatTag);
    EXPECT_EQ(stored("Work", 1).title, "half");
    ASSERT_NE(note->titleEditor(), nullptr);
    // Continues behind "half": the save has neither closed the editor nor moved its cursor, so the
    // title becomes "half typed".
    QTest::keyClicks(note->titleEditor(), QStringLiteral(" typed"));

    QTest::keyClick(&note->body(), Qt::Key_Return);
    QTest::keyClicks(&note->body(), QStringLiteral("two"));
    note->move(note->pos() + QPoint(15, 25));
    account->closeAccount();
    EXPECT_TRUE(notes->notes().empty());
    openHome();
    const model::CToDoItem reopened = stored("Work", 1);
    EXPECT_EQ(reopened.title, "half typed");
    EXPECT_EQ(reopened.message, "xyz one\r\ntwo");
    // The move by 15 and 25 shifts all four edges, giving 115, 145, 315 and 305; the size is
    // unchanged.
    EXPECT_EQ(reopened.noteRect, (Rect{Placed.left + 15, Placed.top + 25, Placed.right + 15, Placed.bottom + 25}));
    EXPECT_TRUE(reopened.noteShown);

    // Closing the window (Alt+F4) hides the note and keeps what was just typed.
    note = &shownNote();
    QTest::keyClicks(&note->body(), QStringLiteral("!"));
    note->close();
    QTest::qWait(0);
    EXPECT_EQ(notes->findNote("Work", 1), nullptr);
    EXPECT_FALSE(stored("Work", 1).noteShown);
    EXPECT_EQ(stored("Work", 1).message, "!xyz one\r\ntwo");
}

TEST_F(NoteListTest, ActivatingSelectsTheItemAndLeavingStoresTheText)
{
    openHome();
    CStickyWnd& note = shownNote();
    // With the setting off, the caption shows only while its note is the active window, so
    // activation itself can be seen.
    settings.set<settings::Setting::ShowNoteCaption>(false);
    note.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&note));
    ASSERT_FALSE(host.selected.empty());
    EXPECT_EQ(host.selected.back().id, 1U);
    EXPECT_TRUE(note.captionShown());
    QTest::keyClicks(&note.body(), QStringLiteral("left "));

    // Another window has to take the activation: leaving the note is what stores the text and
    // hides the strip.
    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
    EXPECT_EQ(stored("Work", 1).message, "left xyz");
    EXPECT_FALSE(note.captionShown());
    // The strip has come and gone above the body, which has not moved.
    EXPECT_EQ(toRect(note.bodyRect()), Placed);
}

TEST_F(NoteListTest, ANoteOffTheScreensComesBack)
{
    openHome();
    CStickyWnd& note = shownNote();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // 500 pixels past the lower right corner, so no part of the note is on the primary screen.
    note.setBodyRect(QRect(screen.right() + 500, screen.bottom() + 500, 200, 150));
    notes->clampAll();
    EXPECT_TRUE(screen.contains(note.geometry())) << note.geometry().x() << "," << note.geometry().y();
    EXPECT_EQ(stored("Work", 1).noteRect, toRect(note.bodyRect()));
}

TEST_F(NoteListTest, HiddenFromElsewhereTheTypedTextFollows)
{
    // The group's notes are hidden through the account, so the window goes without being closed by
    // the user and its unsaved text must still be rescued.
    openHome();
    QTest::keyClicks(&shownNote().body(), QStringLiteral("typed "));
    account->showGroupNotes("Work", false);
    EXPECT_TRUE(notes->notes().empty());
    QTest::qWait(0); // the text is stored once the account has announced the change
    EXPECT_EQ(stored("Work", 1).message, "typed xyz");
}

TEST_F(NoteListTest, NotesWithoutAPlaceLineUpBesideEachOther)
{
    makeAccount("Fresh", {{"Work", {ItemBuilder().id(1).noteShown(), ItemBuilder().id(2).noteShown()}}});
    ASSERT_EQ(open("Fresh"), model::OpenResult::Opened);
    const QRect first = notes->findNote("Work", 1)->bodyRect();
    const QRect second = notes->findNote("Work", 2)->bodyRect();
    EXPECT_EQ(first.size(), QSize(views::DefaultNoteSize, views::DefaultNoteSize));
    // topRight() of a QRect is its last pixel inside. One more pixel leaves the note, and the
    // other 8 are the gap.
    EXPECT_EQ(second.topLeft(), first.topRight() + QPoint(1 + 8, 0)) << "beside it, a small gap apart";
    QTest::qWait(0);
    EXPECT_EQ(stored("Work", 2).noteRect, toRect(second)); // the place chosen is kept
}

TEST_F(NoteListTest, TheCaptionStripGrowsAboveTheBody)
{
    openHome();
    CStickyWnd& note = shownNote();
    note.setCaptionShown(false);
    // Without the strip the window and the body are the same rectangle, so this is where the body
    // must stay. With a strip 20 high, a body whose top is at 120 would have its window begin at
    // 100.
    const QRect window = note.geometry();
    note.setCaptionShown(true);
    EXPECT_EQ(note.bodyRect(), window);
    EXPECT_EQ(note.geometry().top(), window.top() - note.stripHeight());
    EXPECT_GE(note.stripHeight(), 20);
    settings.set<settings::Setting::ShowNoteCaption>(false);
    note.applyCaptionRule(); // not the active window
    EXPECT_FALSE(note.captionShown());
    // No call to applyCaptionRule this time: the change of the setting alone must bring the strip
    // back.
    settings.set<settings::Setting::ShowNoteCaption>(true); // heard by the note list
    EXPECT_TRUE(note.captionShown());
    EXPECT_EQ(note.bodyRect(), window);
}

TEST_F(NoteListTest, TheTitleIsEditedInPlace)
{
    openHome();
    CStickyWnd& note = shownNote();
    struct Case
    {
        QString typed;
        int endKey;
        const char* expected;
    };
    // The cases run in this order on one note. The first gives it the title "Renamed", and the
    // other three must leave that as it is.
    const Case cases[] = {
        {QStringLiteral("Renamed"), Qt::Key_Return, "Renamed"},
        {QStringLiteral("Not this"), Qt::Key_Escape, "Renamed"},
        {QString(), Qt::Key_Return, "Renamed"}, // no title, or spaces alone: the old title comes back
        {QStringLiteral("  "), Qt::Key_Return, "Renamed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        QTest::mouseDClick(&note, Qt::LeftButton, {}, onStrip(note));
        NoteTitleEditor* editor = note.titleEditor();
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->selectedText(), note.title());
        // Deletes the selected title, so a case that types nothing really ends with an empty
        // field.
        QTest::keyClick(editor, Qt::Key_Backspace);
        QTest::keyClicks(editor, c.typed);
        QTest::keyClick(editor, static_cast<Qt::Key>(c.endKey));
        // Return on an empty or blank title does not close the editor but puts the old title back,
        // selected. Escape then closes it, so that the next case can open its own.
        if (c.typed.trimmed().isEmpty()) {
            ASSERT_EQ(note.titleEditor(), editor) << "the editor stays open";
            EXPECT_EQ(editor->selectedText(), QStringLiteral("Renamed"));
            QTest::keyClick(editor, Qt::Key_Escape);
        }
        EXPECT_EQ(stored("Work", 1).title, c.expected);
        EXPECT_EQ(note.title(), QString::fromUtf8(c.expected));
        QTest::qWait(0);
    }
}

TEST_F(NoteListTest, TheCloseButtonHidesOrDeletesAsSet)
{
    struct Case
    {
        const char* what;
        bool xHides;
        Qt::KeyboardModifiers keys;
        std::optional<bool> answer; // asked, and the answer; nothing: not asked
        bool itemKept;
    };
    // A plain click hides when XHides is set and asks to delete when it is not; with Shift it asks
    // although XHides is set. Only a yes removes the item.
    const Case cases[] = {
        {"hides", true, Qt::NoModifier, std::nullopt, true},
        {"shift asks to delete", true, Qt::ShiftModifier, true, false},
        {"deleting, answered no", false, Qt::NoModifier, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        settings.set<settings::Setting::XHides>(c.xHides);
        openHome();
        prompts.questions.clear();
        if (c.answer) {
            // Queued before the click, because the question is answered from this list while the
            // click is being handled.
            prompts.answers.push_back(*c.answer);
        }
        CStickyWnd& note = shownNote();
        QTest::keyClicks(&note.body(), QStringLiteral("k"));
        note.setCaptionShown(true);
        auto* close = note.findChild<QAbstractButton*>(QStringLiteral("closeButton"));
        ASSERT_NE(close, nullptr);
        QTest::mouseClick(close, Qt::LeftButton, c.keys);
        EXPECT_EQ(prompts.questions.size(), c.answer ? 1U : 0U);
        model::CToDoItem item;
        EXPECT_EQ(account->getItem("Work", 1, item), c.itemKept);
        if (c.itemKept) {
            EXPECT_EQ(item.message, "kxyz"); // stored before anything else happened
            // Only two cases get here. The unasked click has hidden the note, so false is
            // expected; the refused deletion leaves it open, so true.
            EXPECT_EQ(item.noteShown, c.answer.has_value());
        }
        // The files are written afresh for the next case, since this one has changed or deleted
        // the item. The account is closed first, so that it cannot store over them.
        account->closeAccount();
        makeAccount("Home",
                    {{"Work", {ItemBuilder().id(1).title("shown").message("xyz").noteShown().noteRect(Placed)}}});
    }
}

TEST_F(NoteListTest, DroppedTextIsAppendedAfterALineBreak)
{
    openHome();
    CStickyWnd& note = shownNote();
    QMimeData data;
    data.setText(QStringLiteral("abc"));
    // Text may be dropped on the body or on the window around it, and both must take it. The
    // body's viewport is addressed directly, because a scroll area receives its drops there.
    for (QWidget* target : {static_cast<QWidget*>(note.body().viewport()), static_cast<QWidget*>(&note)}) {
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        EXPECT_TRUE(drop.isAccepted());
    }
    notes->saveAllTexts();
    // Each of the two drops adds a line break and "abc" behind what was there.
    EXPECT_EQ(stored("Work", 1).message, "xyz\r\nabc\r\nabc");
}

TEST_F(NoteListTest, AFlashTurnsTheFrameRedOrBlueOnARedNote)
{
    openHome();
    CStickyWnd& note = shownNote();
    // Read before any change of look: the frame must return to this same colour after both
    // flashes, whatever the background.
    const QColor resting = note.frameColour();
    // On yellow the flash is red. On red that would hardly be seen, so blue is used.
    for (const auto& [background, flashColour] :
         {std::pair{rgb(255, 255, 0), QColor(255, 0, 0)}, std::pair{rgb(255, 0, 0), QColor(0, 0, 255)}}) {
        note.applyLook(background, 0, defaultGuiFont());
        notes->flash("work", 1, 1);
        EXPECT_TRUE(note.flashing());
        // Long enough for the flash to begin, short enough to catch it before it ends.
        QTest::qWait(30);
        EXPECT_EQ(note.frameColour(), flashColour);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !note.flashing(); }, 2000));
        EXPECT_EQ(note.frameColour(), resting);
    }
}

TEST_F(NoteListTest, AReleasedNoteSnapsToANearbyNote)
{
    // The left note ends at x 300 and the right one begins at 340, so 40 pixels lie between them.
    makeAccount("Two",
                {{"Work",
                  {ItemBuilder().id(1).title("left").noteShown().noteRect({100, 300, 300, 500}),
                   ItemBuilder().id(2).title("right").noteShown().noteRect({340, 300, 540, 500})}}});
    ASSERT_EQ(open("Two"), model::OpenResult::Opened);
    CStickyWnd& left = *notes->findNote("Work", 1);
    CStickyWnd& right = *notes->findNote("Work", 2);
    left.setCaptionShown(false);
    const QPoint grip = onStrip(right);
    // The right note is to stop 4 pixels short of the left one: 340 - 300 - 4 = 36 pixels to the
    // left, which puts its edge at 304.
    const QPoint target = grip - QPoint(right.geometry().left() - (left.geometry().right() + 1) - 4, 0);
    QTest::mousePress(&right, Qt::LeftButton, {}, grip);
    QTest::mouseMove(&right, target);
    EXPECT_EQ(right.geometry().left(), left.geometry().right() + 1 + 4);
    QTest::mouseRelease(&right, Qt::LeftButton, {}, target);
    // Snapping waits for the release: during the drag the edge stood at 304, and now it is at 300.
    // The item is given the snapped place, not the one under the mouse.
    EXPECT_EQ(right.geometry().left(), left.geometry().right() + 1); // flush against it
    EXPECT_EQ(stored("Work", 2).noteRect.left, left.geometry().right() + 1);

    // The same short distance without snapping: dragged 3 pixels away, the note stays at 303.
    settings.set<settings::Setting::NoteSnap>(false);
    const QPoint again = onStrip(right);
    QTest::mousePress(&right, Qt::LeftButton, {}, again);
    QTest::mouseMove(&right, again + QPoint(3, 0));
    QTest::mouseRelease(&right, Qt::LeftButton, {}, again + QPoint(3, 0));
    EXPECT_EQ(right.geometry().left(), left.geometry().right() + 1 + 3);
}

TEST_F(NoteListTest, TheCaptionTipNamesTheItemInBold)
{
    openHome();
    CStickyWnd& note = shownNote();
    QTest::mouseMove(&note, onStrip(note));
    // Qt shows a tip only after the mouse has rested for a moment, so the test waits for it.
    ASSERT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, 1000));
    EXPECT_TRUE(QToolTip::text().contains(QStringLiteral("<b>shown</b>"))) << QToolTip::text().toStdString();
    EXPECT_TRUE(QToolTip::text().contains(QStringLiteral("<b>Group</b>: Work")));
    // The tip is shared by the whole application and would otherwise still be up in the next test.
    QToolTip::hideText();
}

TEST_F(NoteListTest, TheNotesKeysAndButtonsReachTheItemAndTheMainWindow)
{
    openHome();
    CStickyWnd& note = shownNote();
    QTest::keyClicks(&note.body(), QStringLiteral("m"));
    QTest::keyClick(&note.body(), Qt::Key_F10);
    ASSERT_EQ(host.menus.size(), 1U);
    // The typed text was stored before the menu was asked for, so a menu command would find the
    // item up to date.
    EXPECT_EQ(stored("Work", 1).message, "mxyz");
    clock.set(920819100); // 1999-03-07 15:05 UTC
    QTest::keyClick(&note.body(), Qt::Key_D, Qt::ControlModifier);
    // The time comes from the test clock and is inserted at the cursor, between the "m" just typed
    // and the old text.
    EXPECT_TRUE(note.body().toPlainText().startsWith(QStringLiteral("m03:05 PM, 03/07/99")));
    // The look button sits in the caption and can be clicked only while that is shown.
    note.setCaptionShown(true);
    QTest::mouseClick(note.findChild<QAbstractButton*>(QStringLiteral("lookButton")), Qt::LeftButton);
    ASSERT_EQ(host.looks.size(), 1U);
    EXPECT_EQ(host.looks.front().id, 1U);

    // The change is made on the item, and the open window must follow it both ways.
    account->setAlwaysOnTop("Work", 1, true);
    EXPECT_TRUE(note.onTop());
    account->setAlwaysOnTop("Work", 1, false);
    EXPECT_FALSE(note.onTop());
}

} // namespace
} // namespace quorvalen::gui
