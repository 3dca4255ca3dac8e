// Check Spelling in the preview pane (the command and F7) and in a note.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "AppFixture.h"
#include "gui/app/NoteCommands.h"
#include "gui/common/CommandActions.h"
#include "gui/common/CommandIds.h"
#include "gui/controls/NoteEdit.h"
#include "gui/notes/NoteList.h"
#include "gui/notes/StickyWnd.h"
#include "gui/spelling/SpellingDlg.h"
#include "gui/views/GroupView.h"
#include "gui/views/ItemView.h"
#include "support/ItemBuilder.h"

namespace quorvalen::gui::test {
namespace {

using quorvalen::test::ItemBuilder;

// These tests run the whole program on a "Home" account holding two misspelt tasks and check a
// word through the real spelling dialog. Each test calls startHome, queues its answer with
// answerNextDialog, and only then triggers the check, because the dialog is modal and blocks the
// triggering call until it is answered. The queued answer also stores the dialog's parent in
// dialogOwner, which tells whether the main frame or the note opened it.
class SpellCommandsTest : public AppFixture
{
protected:
    void startHome()
    {
        makeAccount(
            "Home",
            {{"Work",
              {ItemBuilder().title("One").message("the catt").build(),
               ItemBuilder().title("Two").message("teh cat").noteShown().noteRect({40, 60, 240, 220}).build()}}});
        startWith("Home");
        activateMainFrame();
    }

    // Answers the next spelling dialog with Change to `replacement`, and returns its owner.
    void answerNextDialog(const QString& replacement)
    {
        // A zero timer fires once an event loop runs, here the loop of the modal dialog the next
        // command opens. Queued after the command it would come too late, as the command does not
        // return while the dialog is open. The ASSERT leaves only this lambda, so the test body
        // still goes on after a failure.
        QTimer::singleShot(0, [this, replacement] {
            auto* dialog = qobject_cast<CSpellingDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialogOwner = dialog->parentWidget();
            dialog->changeTo()->setText(replacement);
            QTest::mouseClick(dialog->button(QStringLiteral("&Change")), Qt::LeftButton);
        });
    }

    QWidget* dialogOwner = nullptr;
};

TEST_F(SpellCommandsTest, CheckSpellingWorksOnTheEditablePreview)
{
    startHome();
    tree().selectGroup("Work");
    EXPECT_FALSE(command(cmd::CheckSpelling).isEnabled()) << "a list, no message, is shown";
    tree().selectItem("Work", 1);
    ASSERT_TRUE(command(cmd::CheckSpelling).isEnabled());
    answerNextDialog(QStringLiteral("cat"));
    app->actions().trigger(cmd::CheckSpelling);
    CNoteEdit& preview = *mainFrame().itemView().preview();
    EXPECT_EQ(preview.toPlainText(), u"the cat");
    EXPECT_EQ(dialogOwner, &mainFrame());
    // Stored at once, though the preview never had the focus to lose.
    model::CToDoItem item;
    ASSERT_TRUE(app->account().getItem("Work", 1, item));
    EXPECT_EQ(item.message, "the cat");
    ASSERT_EQ(prompts.messages.size(), 1U);
    EXPECT_EQ(prompts.messages[0].first, "The spelling check is complete.");

    // F7 in the preview does the same.
    preview.setPlainText(QStringLiteral("catt"));
    preview.setFocus();
    answerNextDialog(QStringLiteral("the"));
    QTest::keyClick(&preview, Qt::Key_F7);
    EXPECT_EQ(preview.toPlainText(), u"the");
}

// A read-only preview keeps the user from typing into it, not from asking for a check: the
// command, F7 and the edit menu check it, and the corrections are stored.
TEST_F(SpellCommandsTest, CheckSpellingAlsoCorrectsAReadOnlyPreview)
{
    startHome();
    app->settings().set<settings::Setting::PreviewPaneEditable>(false);
    tree().selectItem("Work", 1);
    CNoteEdit& preview = *mainFrame().itemView().preview();
    ASSERT_TRUE(preview.isReadOnly());
    EXPECT_TRUE(command(cmd::CheckSpelling).isEnabled());
    preview.setFocus();
    answerNextDialog(QStringLiteral("cat"));
    QTest::keyClick(&preview, Qt::Key_F7);
    EXPECT_EQ(preview.toPlainText(), u"the cat");
    model::CToDoItem item;
    ASSERT_TRUE(app->account().getItem("Work", 1, item));
    EXPECT_EQ(item.message, "the cat");

    QMenu* menu = preview.showEditMenu(preview.mapToGlobal(QPoint(5, 5)));
    ASSERT_NE(menu, nullptr);
    bool offered = false;
    for (const QAction* action : menu->actions()) {
        offered = offered || (action->text().startsWith(u"Check &Spelling") && action->isEnabled());
    }
    menu->close();
    EXPECT_TRUE(offered);
}

TEST_F(SpellCommandsTest, F7InANoteChecksItsTextOverTheNote)
{
    startHome();
    CStickyWnd* note = app->noteCommands().notes().findNote("Work", 2);
    ASSERT_NE(note, nullptr);
    answerNextDialog(QStringLiteral("the"));
    QTest::keyClick(&note->body(), Qt::Key_F7);
    EXPECT_EQ(note->body().toPlainText(), u"the cat");
    EXPECT_EQ(dialogOwner, note);
}

} // namespace
} // namespace quorvalen::gui::test
