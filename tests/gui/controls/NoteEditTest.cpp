/*
 * Runs the note editor in a real window, with a second field beside it to take the focus, and
 * sends it keys, clicks and pointer moves. Links, spelling and the clock are supplied through
 * setters, so the tests see each effect as a recorded URL, a counter or changed text. The link
 * tests compare what is underlined with what a click opens. Others cover who gets a shared
 * shortcut, fonts surviving the stored record, focus loss, focus on hover and the edit menu.
 */
#include "gui/controls/NoteEdit.h"

#include <vector>

#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QVBoxLayout>

#include "gui/common/CommandActions.h"
#include "gui/common/CommandIds.h"
#include "support/FakeClock.h"

namespace quorvalen::gui {
namespace {

// A shown window holding the edit and a second widget that can take the focus from it.
struct NoteEditWindow
{
    // The editor and the field are children of host, which deletes them, so the struct keeps plain
    // pointers. host must stay declared before them, because members are initialised in
    // declaration order and both take its address.
    explicit NoteEditWindow(
        bool hoverFocusAllowed, std::function<bool()> hoverSetting = [] { return true; })
        : edit(new CNoteEdit(hoverFocusAllowed, std::move(hoverSetting), &host))
        , other(new QLineEdit(&host))
    {
        auto* layout = new QVBoxLayout(&host);
        layout->addWidget(edit);
        layout->addWidget(other);
        // Records the link instead of handing it to the desktop, so no browser starts during a
        // test.
        edit->setLinkOpener([this](const QUrl& url) { opened.push_back(url.toString()); });
        host.resize(400, 300);
        host.show();
        host.activateWindow();
        // An EXPECT, because gtest's ASSERT macros return from the function and cannot be used in
        // a constructor.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&host));
    }

    // The centre of the character at a position, in viewport coordinates.
    QPoint pointOf(int position) const
    {
        // The caret rectangle marks the edge before a character, so the middle of the carets
        // before and after it lies on the character. The position needs a character behind it on
        // the same line, otherwise the second caret is not its right edge.
        QTextCursor cursor(edit->document());
        cursor.setPosition(position);
        const QRect left = edit->cursorRect(cursor);
        cursor.setPosition(position + 1);
        const QRect right = edit->cursorRect(cursor);
        return {(left.x() + right.x()) / 2, left.center().y()};
    }

    // Mouse events of a scrolling text widget arrive at its viewport, and pointOf() returns
    // viewport coordinates.
    void click(int position) { QTest::mouseClick(edit->viewport(), Qt::LeftButton, {}, pointOf(position)); }

    QWidget host;
    CNoteEdit* edit;
    QLineEdit* other;
    std::vector<QString> opened;
};

// The underlined ranges the highlighter gave the first line, as (start, length).
std::vector<std::pair<int, int>> underlined(const CNoteEdit& edit)
{
    std::vector<std::pair<int, int>> ranges;
    // A highlighter stores its formats in the block's layout and leaves the document's own
    // character formats alone, so the underlines have to be read from there.
    for (const QTextLayout::FormatRange& range : edit.document()->firstBlock().layout()->formats()) {
        EXPECT_FALSE(range.format.hasProperty(QTextFormat::ForegroundBrush)) << "links keep the text colour";
        if (range.format.fontUnderline()) {
            ranges.emplace_back(range.start, range.length);
        }
    }
    return ranges;
}

TEST(NoteEdit, CtrlDAndF7AreTheControlsWhenItHandlesThemAndTheWindowsOtherwise)
{
    // Declared before the window, so the pointer later passed to setClock() stays valid for as
    // long as the editor exists.
    const test::FakeClock clock(920819100); // 1999-03-07 15:05 UTC; the tests run in UTC
    NoteEditWindow window(false);
    CNoteEdit& edit = *window.edit;
    // The main window's Insert Date and Time and Check Spelling, bound as the main window binds them.
    CommandActions actions;
    int windowInserts = 0;
    int windowSpellChecks = 0;
    actions.setHandler(cmd::InsertDateTime, [&] { ++windowInserts; });
    actions.setHandler(cmd::CheckSpelling, [&] { ++windowSpellChecks; });
    actions.refresh();
    // Qt offers a shortcut key to the focused widget before it triggers an action of the window.
    // Both sides are bound here, so the counters show which of them took the key.
    window.host.addActions({actions.action(cmd::InsertDateTime), actions.action(cmd::CheckSpelling)});
    edit.setPlainText(QStringLiteral("due XX!"));
    edit.setFocus();
    QTextCursor cursor = edit.textCursor();
    // Selects the two characters XX at positions 4 and 5. The inserted date must replace them and
    // leave the exclamation mark in place.
    cursor.setPosition(4);
    cursor.setPosition(6, QTextCursor::KeepAnchor);
    edit.setTextCursor(cursor);

    // Without a clock or a speller the keys are the window's, and the text stays as it is.
    QTest::keyClick(&edit, Qt::Key_D, Qt::ControlModifier);
    QTest::keyClick(&edit, Qt::Key_F7);
    EXPECT_EQ(windowInserts, 1);
    EXPECT_EQ(windowSpellChecks, 1);
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("due XX!"));

    int ownSpellChecks = 0;
    edit.setClock(&clock);
    edit.setSpellHandler([&] { ++ownSpellChecks; });
    QTest::keyClick(&edit, Qt::Key_D, Qt::ControlModifier);
    QTest::keyClick(&edit, Qt::Key_F7);
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("due 03:05 PM, 03/07/99!"));
    EXPECT_EQ(ownSpellChecks, 1);
    // Still 1 from the first round: once the editor handles a key, the window's action must not
    // run as well.
    EXPECT_EQ(windowInserts, 1);
    EXPECT_EQ(windowSpellChecks, 1);
}

TEST(NoteEdit, FontsGoThroughTheStoredRecord)
{
    CNoteEdit edit(false, {});
    // The expected numbers hold at 96 dpi only. A height of -13 means 13 pixels, which is 13 * 72
    // / 96 = 9.75 points and is expected as 10. Going back, 10 * 96 / 72 = 13.3 gives 13 again.
    if (edit.logicalDpiY() != 96) {
        GTEST_SKIP() << "screen is not 96 dpi";
    }
    LogFont semiBold;
    semiBold.height = -13;
    semiBold.weight = 600;
    semiBold.setFace("DejaVu Sans");
    edit.setBodyFont(semiBold);
    EXPECT_DOUBLE_EQ(edit.font().pointSizeF(), 10.0);
    // Weight 600 does not survive: it becomes a normal font and reads back as 400, while 700 below
    // stays bold.
    EXPECT_FALSE(edit.font().bold());
    const LogFont back = edit.bodyFont();
    EXPECT_EQ(back.height, -13);
    EXPECT_EQ(back.weight, 400);
    EXPECT_EQ(back.face(), "DejaVu Sans");

    LogFont bold = semiBold;
    bold.weight = 700;
    edit.setBodyFont(bold);
    EXPECT_TRUE(edit.font().bold());
    EXPECT_EQ(edit.bodyFont().weight, 700);
}

TEST(NoteEdit, WebLinksAreUnderlinedAndOpenOnAClickWithoutMovingTheCaret)
{
    NoteEditWindow window(false);
    CNoteEdit& edit = *window.edit;
    edit.setTextFormatted(QStringLiteral("see https://example.org now"));
    // The link starts after "see " at position 4 and is 19 characters long. The spaces around it
    // are not part of the range.
    EXPECT_EQ(underlined(edit), (std::vector<std::pair<int, int>>{{4, 19}}));

    // Puts the caret at 27, the end of the text and well away from the link. It would show any
    // move caused by the click on character 10.
    edit.moveCursor(QTextCursor::End);
    window.click(10);
    EXPECT_EQ(window.opened, std::vector<QString>{QStringLiteral("https://example.org")});
    EXPECT_EQ(edit.textCursor().position(), 27);

    // Plain text next to it is an ordinary click that moves the caret.
    window.click(1);
    EXPECT_EQ(window.opened.size(), 1U);
    // The click hits the middle of character 1, so the caret may settle on either side of it, at 1
    // or 2.
    EXPECT_LE(edit.textCursor().position(), 2);
}

TEST(NoteEdit, OnlyWebAndMailLinksOpen)
{
    struct Case
    {
        QString text;
        std::vector<QString> opened;
    };
    const Case cases[] = {
        {QStringLiteral("www.example.org"), {QStringLiteral("http://www.example.org")}},
        {QStringLiteral("mailto:me@example.org"), {QStringLiteral("mailto:me@example.org")}},
        {QStringLiteral("file:///etc/passwd"), {}},
        {QStringLiteral("/bin/sh"), {}},
        {QStringLiteral("javascript:alert(1)"), {}},
    };
    NoteEditWindow window(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // The window is shared by the cases, so links recorded by the previous one must go first.
        window.opened.clear();
        window.edit->setTextFormatted(c.text);
        // Text that will not open must not look like a link either, so underlining and opening
        // have to agree in each case.
        EXPECT_EQ(underlined(*window.edit).empty(), c.opened.empty());
        window.click(3);
        EXPECT_EQ(window.opened, c.opened);
    }
}

TEST(NoteEdit, TellsWhenItLosesTheFocus)
{
    NoteEditWindow window(false);
    QSignalSpy lost(window.edit, &CNoteEdit::focusLost);
    window.edit->setFocus();
    ASSERT_TRUE(window.edit->hasFocus());
    EXPECT_EQ(lost.count(), 0);
    window.other->setFocus();
    EXPECT_EQ(lost.count(), 1);
}

TEST(NoteEdit, HoverTakesTheFocusOnlyWhereAllowedAndSet)
{
    struct Case
    {
        const char* what;
        bool allowed;
        bool setting;
        bool takesFocus;
    };
    const Case cases[] = {
        {"note with the setting on", true, true, true},
        {"note with the setting off", true, false, false},
        {"content pane, whatever the setting", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NoteEditWindow window(c.allowed, [&] { return c.setting; });
        // A short delay keeps the test quick, and the wait of 120 ms in the negative cases is six
        // times as long.
        window.edit->setHoverDelay(20);
        window.other->setFocus();
        const QPoint inWindow = window.edit->viewport()->mapTo(&window.host, QPoint(30, 10));
        // The moves go to the window rather than the editor, so Qt itself works out which widget
        // the pointer has entered.
        QTest::mouseMove(window.host.windowHandle(), inWindow);
        QTest::mouseMove(window.host.windowHandle(), inWindow + QPoint(1, 1));
        if (c.takesFocus) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return window.edit->hasFocus(); }, 5000));
        } else {
            QTest::qWait(120); // long past the hover delay: it would have taken the focus by now
            EXPECT_FALSE(window.edit->hasFocus());
        }
    }
}

TEST(NoteEdit, EditMenuOffersSpellingOnlyWithAHandler)
{
    CNoteEdit edit(false, {});
    const auto texts = [](QMenu* menu) {
        std::vector<std::pair<QString, bool>> entries;
        for (QAction* action : menu->actions()) {
            entries.emplace_back(action->isSeparator() ? QStringLiteral("-") : action->text(), action->isEnabled());
        }
        // Closes the menu after reading it, so that no open pop-up is left to catch the events
        // that follow.
        menu->close();
        return entries;
    };
    edit.setPlainText(QStringLiteral("some text"));
    edit.selectAll();
    // Cut and Copy are enabled by the selection. Undo is not, because setPlainText() clears the
    // undo history. Paste depends on the clipboard of the machine, so the editor itself is asked.
    // A separator counts as enabled by default.
    const std::vector<std::pair<QString, bool>> expected = {
        {QStringLiteral("&Cut\tCtrl+X"), true},
        {QStringLiteral("C&opy\tCtrl+C"), true},
        {QStringLiteral("&Paste\tCtrl+V"), edit.canPaste()},
        {QStringLiteral("&Undo\tCtrl+Z"), false},
        {QStringLiteral("-"), true},
        {QStringLiteral("Check &Spelling\tF7"), false},
    };
    EXPECT_EQ(texts(edit.showEditMenu({})), expected);

    int checks = 0;
    edit.setSpellHandler([&] { ++checks; });
    QMenu* menu = edit.showEditMenu({});
    ASSERT_TRUE(menu->actions().back()->isEnabled());
    menu->actions().back()->trigger();
    QTest::keyClick(&edit, Qt::Key_F7);
    // One check from the menu entry and one from F7: both reach the same handler.
    EXPECT_EQ(checks, 2);
}

} // namespace
} // namespace quorvalen::gui
