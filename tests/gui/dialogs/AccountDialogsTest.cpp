// The account dialogs over a real data folder: listing, choosing, renaming, deleting and importing
// accounts, and the name prompts.

#include <filesystem>

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "core/model/AccountFile.h"
#include "core/model/AccountManagement.h"
#include "core/model/Messages.h"
#include "core/model/ToDoGroup.h"
#include "gui/dialogs/AccountDlg.h"
#include "gui/dialogs/ImportFolderDlg.h"
#include "gui/dialogs/NewAccountDlg.h"
#include "gui/dialogs/NewGroupDlg.h"
#include "support/AccountFixture.h"

namespace quorvalen::test {
namespace {

namespace fs = std::filesystem;
namespace messages = model::messages;
using gui::CAccountDlg;
using Mode = CAccountDlg::Mode;

// The dialog must contain a button box, as the result of the search is used without a check.
QPushButton* okButton(const QDialog& dialog)
{
    return dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
}

// Finds a button by its object name, not its label, and gives null when no button has that name.
QPushButton* namedButton(const QDialog& dialog, const char* name)
{
    return dialog.findChild<QPushButton*>(QString::fromLatin1(name));
}

class AccountDialogsTest : public AccountFixture
{
protected:
    // Reads the rows from top to bottom, so comparing the result checks the sorting as well as the
    // texts.
    static std::vector<std::string> entries(const CAccountDlg& dialog)
    {
        std::vector<std::string> out;
        for (int row = 0; row < dialog.list().count(); ++row) {
            out.push_back(dialog.list().item(row)->text().toStdString());
        }
        return out;
    }

    // The text must match the whole entry, including a reason in brackets such as "Cut (damaged
    // account file)". Gives null when nothing matches, which doubleClick turns into a test
    // failure.
    static QListWidgetItem* entry(const CAccountDlg& dialog, const QString& text)
    {
        const QList<QListWidgetItem*> found = dialog.list().findItems(text, Qt::MatchExactly);
        return found.isEmpty() ? nullptr : found.front();
    }

    // Uses open(), which returns at once, where exec() would block until the dialog closes. The
    // assertion leaves only this helper; the calling test goes on after a failure.
    static void showActive(QDialog& dialog)
    {
        dialog.open();
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    }

    // Sends an ordinary click and then the press, double click and release, all at the centre of
    // the entry and to the viewport, whose coordinates visualItemRect uses.
    static void doubleClick(QListWidget& list, QListWidgetItem* item)
    {
        ASSERT_NE(item, nullptr);
        const QPoint pos = list.visualItemRect(item).center();
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, pos);
        QTest::mousePress(list.viewport(), Qt::LeftButton, {}, pos);
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, pos);
        QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, pos);
    }

    // An account folder outside the data folder, as another installation would have left it.
    fs::path makeForeignAccount(const std::string& name) const
    {
        // For "Away" this makes Away/Away.acf, holding the current format tag and the folder's own
        // path, and a group file that a test can look for after an import.
        const fs::path folder = elsewhere.path() / name;
        fs::create_directories(folder);
        writeBytes(folder / (name + ".acf"), model::accountFileBytes(model::CurrentFormatTag, folder.string()));
        writeBytes(folder / "Chores.grp", model::CToDoGroup("Chores").toBytes(model::CurrentFormatTag));
        return folder;
    }

    // Separate from the data folder, so accounts made here are foreign to it. GoogleTest builds a
    // new fixture for each test, so nothing is carried over.
    TempDir elsewhere;
};

TEST_F(AccountDialogsTest, OpenListsAccountsWithWhyTheyCannotOpenAndTakesTheDoubleClickedOne)
{
    // The mixed case of "Work" and "home" matters: the expected order, Cut, home, UnknownTag,
    // Work, ignores case.
    makeAccount("Work", {});
    makeAccount("home", {});
    // A folder without an account file; it must not be listed at all, unlike the two accounts
    // after it, which are listed with a reason.
    fs::create_directories(accountFolder("NotAnAccount"));
    writeAccountFile("UnknownTag", "NOT A TAG");
    writeAccountFile("Cut");
    // Cutting the file to three bytes leaves the account recognisable by its name but its contents
    // unreadable.
    fs::resize_file(accountFolder("Cut") / "Cut.acf", 3);

    CAccountDlg dialog(*account, prompts, Mode::Open);
    EXPECT_EQ(entries(dialog),
              (std::vector<std::string>{"Cut (damaged account file)", "home", "UnknownTag (unknown format)", "Work"}));
    // The dialog has not been shown yet, so isVisible() would be false for every button.
    // isHidden() tells which ones were hidden on purpose.
    EXPECT_TRUE(namedButton(dialog, "deleteButton")->isHidden());
    EXPECT_TRUE(namedButton(dialog, "renameButton")->isHidden());
    EXPECT_FALSE(namedButton(dialog, "importButton")->isHidden());

    showActive(dialog);
    // An entry that cannot open gives a message and leaves the dialog up, so the next double click
    // can still choose another account.
    doubleClick(dialog.list(), entry(dialog, QStringLiteral("Cut (damaged account file)")));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(messageTexts(), std::vector<std::string>{"The account could not be opened (damaged account file)."});
    doubleClick(dialog.list(), entry(dialog, QStringLiteral("Work")));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.chosenName(), "Work");
}

TEST_F(AccountDialogsTest, WithoutAccountsOpenTellsAndCancelsWhileManageShowsTheEmptyList)
{
    for (const Mode mode : {Mode::Open, Mode::Manage}) {
        SCOPED_TRACE(mode == Mode::Open ? "open" : "manage");
        prompts.messages.clear();
        CAccountDlg dialog(*account, prompts, mode);
        bool shown = false;
        // Queued before exec(), so it runs once the dialog's event loop starts, and rejecting
        // there ends a loop that would otherwise wait for a user. The dialog is the timer's
        // context: if exec() returns without running a loop, the lambda cannot run after the
        // dialog is gone, and shown stays false.
        QTimer::singleShot(0, &dialog, [&] {
            shown = dialog.isVisible();
            dialog.reject();
        });
        EXPECT_EQ(dialog.exec(), QDialog::Rejected);
        EXPECT_EQ(shown, mode == Mode::Manage);
        // Both modes end as rejected, so the message and the visibility are what tell them apart.
        EXPECT_EQ(messageTexts(),
                  mode == Mode::Open ? std::vector<std::string>{std::string(messages::NoAccounts)}
                                     : std::vector<std::string>{});
    }
}

TEST_F(AccountDialogsTest, OpenWithoutSelectionTellsAndStaysOpenThenReturnTakesTheClickedEntry)
{
    makeAccount("Home", {});
    makeAccount("Work", {});
    CAccountDlg dialog(*account, prompts, Mode::Open);
    showActive(dialog);
    EXPECT_EQ(dialog.list().currentItem()->text(), QStringLiteral("Home"));

    // Clearing the selection leaves the current item in place, so this checks that OK follows the
    // selection and not the current item.
    dialog.list().clearSelection();
    EXPECT_FALSE(okButton(dialog)->isEnabled());
    // Called directly because the disabled button would swallow a click; accept() has to guard
    // against an empty selection itself.
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(messageTexts(), std::vector<std::string>{std::string(messages::SelectAccountToOpen)});

    QListWidgetItem* work = entry(dialog, QStringLiteral("Work"));
    QTest::mouseClick(dialog.list().viewport(), Qt::LeftButton, {}, dialog.list().visualItemRect(work).center());
    EXPECT_TRUE(okButton(dialog)->isEnabled());
    // The key goes to the list, not to the button, and must still accept the dialog with the entry
    // just clicked.
    QTest::keyClick(&dialog.list(), Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.chosenName(), "Work");
}

TEST_F(AccountDialogsTest, ManageRenamesTheFolderOnlyWhenTheRenameWorks)
{
    struct Case
    {
        const char* label;
        bool homeOpen;
        bool viaButton;
        QString typed;
        std::vector<std::string> expectedEntries;
        std::vector<std::string> expectedMessages;
    };
    const std::string failed(messages::RenameFailed);
    // Each case tries to rename Home. A refused name gives one message and leaves the list as it
    // was; typing "HOME", which differs only in case, also changes nothing but gives no message.
    const std::vector<Case> cases{
        {"renamed with F2", false, false, QStringLiteral("Office"), {"Office", "Work"}, {}},
        {"renamed with the button", false, true, QStringLiteral("Office"), {"Office", "Work"}, {}},
        {"name taken", false, false, QStringLiteral("Work"), {"Home", "Work"}, {failed}},
        {"account open",
         true,
         false,
         QStringLiteral("Office"),
         {"Home", "Work"},
         {std::string(messages::RenameOpenAccount)}},
        {"slash", false, false, QStringLiteral("a/b"), {"Home", "Work"}, {std::string(messages::UnusableName)}},
        {"case only", false, false, QStringLiteral("HOME"), {"Home", "Work"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        restart();
        // Two cases rename Home to Office, so a folder left by the first would make the name taken
        // for the second. Home is made again below for the same reason: a successful rename took
        // it away.
        fs::remove_all(accountFolder("Office"));
        makeAccount("Home", {{"Chores", {}}});
        makeAccount("Work", {});
        prompts.messages.clear();
        if (c.homeOpen) {
            ASSERT_EQ(open("Home"), model::OpenResult::Opened);
        }
        CAccountDlg dialog(*account, prompts, Mode::Manage);
        showActive(dialog);
        // The key and the button must lead to the same inline editor, so the rest of the loop is
        // shared.
        if (c.viaButton) {
            QTest::mouseClick(namedButton(dialog, "renameButton"), Qt::LeftButton);
        } else {
            QTest::keyClick(&dialog.list(), Qt::Key_F2);
        }
        // The inline editor is reached as the widget with the focus, since the dialog offers no
        // access to it here.
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        // Selecting everything makes the typed text replace the old name instead of adding to it.
        editor->selectAll();
        QTest::keyClicks(editor, c.typed);
        QTest::keyClick(editor, Qt::Key_Return);
        // The editor commits queued, and the dialog renames queued after that.
        QApplication::processEvents();
        QApplication::processEvents();

        EXPECT_TRUE(dialog.isVisible()); // Return ended the edit, not the dialog
        EXPECT_EQ(entries(dialog), c.expectedEntries);
        EXPECT_EQ(messageTexts(), c.expectedMessages);
        // Home and Office both sort before Work, so the first expected entry is the name the
        // renamed account must have in the end.
        const std::string renamed = c.expectedEntries.front();
        EXPECT_TRUE(fs::exists(accountFolder(renamed) / (renamed + ".acf")));
        // The group file must be found under the final name, which shows that the account's
        // contents went along with the rename.
        EXPECT_TRUE(fs::exists(groupFile(renamed, "Chores")));
        EXPECT_EQ(fs::exists(accountFolder("Home")), renamed == "Home");
        std::vector<std::string> listed;
        // Lists the accounts from the data folder itself, so the dialog's entries are compared
        // with what is really on the disk.
        for (const model::AccountEntry& listedAccount : model::listAccounts(dataDir.path().string())) {
            listed.push_back(listedAccount.name);
        }
        EXPECT_EQ(listed, c.expectedEntries);
    }
}

// Renaming edits the name alone, and the account file written for the new name mends the account.
TEST_F(AccountDialogsTest, ManageRenamesAnAccountThatCannotOpenByItsName)
{
    makeAccount("Cut", {{"Chores", {}}});
    fs::resize_file(accountFolder("Cut") / "Cut.acf", 3);
    CAccountDlg dialog(*account, prompts, Mode::Manage);
    showActive(dialog);
    // The entry is looked up with its reason, but the editor below must offer just "Cut";
    // otherwise the reason would end up in the new name.
    dialog.list().setCurrentItem(entry(dialog, QStringLiteral("Cut (damaged account file)")));
    QTest::keyClick(&dialog.list(), Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text(), QStringLiteral("Cut"));
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("Mended"));
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    QApplication::processEvents();

    // No reason in brackets follows the new name, so the entry now counts as an account that can
    // open.
    EXPECT_EQ(entries(dialog), std::vector<std::string>{"Mended"});
    EXPECT_EQ(dialog.list().currentItem()->text(), QStringLiteral("Mended"));
    EXPECT_TRUE(messageTexts().empty());
}

TEST_F(AccountDialogsTest, ManageDeleteRefusesOrAsksAndRemovesTheEntryOnlyWhenTheFolderWent)
{
    struct Case
    {
        const char* label;
        bool answer;
        bool homeOpen;
        bool removed;
        std::vector<std::string> expectedMessages;
    };
    // With the account open the answer is yes, yet the folder must stay, so a refusal that came
    // only after the question would show up here.
    const std::vector<Case> cases{
        {"yes", true, false, true, {}},
        {"no", false, false, false, {}},
        {"account open", true, true, false, {std::string(messages::DeleteOpenAccount)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        restart();
        makeAccount("Home", {{"Chores", {}}});
        makeAccount("Work", {});
        prompts.messages.clear();
        prompts.questions.clear();
        prompts.answers = {c.answer};
        if (c.homeOpen) {
            ASSERT_EQ(open("Home"), model::OpenResult::Opened);
        }
        CAccountDlg dialog(*account, prompts, Mode::Manage);
        // In Manage mode there is nothing to cancel, so OK is relabelled and the Cancel button is
        // hidden.
        EXPECT_EQ(okButton(dialog)->text(), QStringLiteral("&Done"));
        EXPECT_TRUE(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->isHidden());
        showActive(dialog);
        // No entry is selected first: the button acts on the one the dialog starts with, which is
        // Home as the first in the list.
        QTest::mouseClick(namedButton(dialog, "deleteButton"), Qt::LeftButton);

        // An open account is refused before any question.
        EXPECT_EQ(prompts.questions,
                  c.homeOpen ? std::vector<std::string>{}
                             : std::vector<std::string>{"Are you sure you want to delete the 'Home' account?"});
        EXPECT_EQ(messageTexts(), c.expectedMessages);
        EXPECT_EQ(fs::exists(accountFolder("Home")), !c.removed);
        // The entry must stay in the list exactly when the folder stays on the disk, which the
        // line above checks.
        EXPECT_EQ(entries(dialog),
                  (c.removed ? std::vector<std::string>{"Work"} : std::vector<std::string>{"Home", "Work"}));
        // Deleting Home must leave the dialog usable, with Done still enabled while Work remains.
        EXPECT_TRUE(okButton(dialog)->isEnabled());
    }
}

TEST_F(AccountDialogsTest, F1OpensTheHelpTopicOfTheFocusedControl)
{
    makeAccount("Home", {});
    std::vector<int> topics;
    // The help callback stores the topic numbers in the order of the key presses: the list first,
    // then delete, rename and import.
    CAccountDlg dialog(*account, prompts, Mode::Manage, [&](int topic) { topics.push_back(topic); });
    QTest::keyClick(&dialog.list(), Qt::Key_F1);
    for (const char* name : {"deleteButton", "renameButton", "importButton"}) {
        QTest::keyClick(namedButton(dialog, name), Qt::Key_F1);
    }
    EXPECT_EQ(topics, (std::vector<int>{1009, 1011, 1012, 1140}));
}

TEST_F(AccountDialogsTest, ImportBrowserStatusAndOkFollowTheSelectedFolder)
{
    makeAccount("Home", {{"Chores", {}}});
    const fs::path foreign = makeForeignAccount("Away");
    fs::create_directories(elsewhere.path() / "Plain");

    gui::CImportFolderDlg browser(dataDir.path().string());
    // The browser starts at the folder it was given. Comparing with equivalent() asks whether both
    // paths lead to the same folder, so a different spelling of the path does not matter.
    EXPECT_TRUE(fs::equivalent(browser.selectedFolder(), dataDir.path()));

    struct Case
    {
        fs::path folder;
        std::string_view text;
        bool ok;
    };
    // The order counts: the data folder comes after the importable one, so OK has to be switched
    // off again and not merely stay off. Home is a proper account but already lies in the data
    // folder, so importing it is not needed.
    const std::vector<Case> cases{
        {elsewhere.path() / "Plain", messages::ImportNotAnAccount, false},
        {accountFolder("Home"), messages::ImportNotNeeded, false},
        {foreign, messages::ImportPossible, true},
        {dataDir.path(), messages::ImportNotAnAccount, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder.string());
        browser.selectFolder(c.folder.string());
        EXPECT_EQ(browser.statusText().toStdString(), c.text);
        EXPECT_EQ(browser.okEnabled(), c.ok);
        EXPECT_TRUE(fs::equivalent(browser.selectedFolder(), c.folder));
    }
}

TEST_F(AccountDialogsTest, ManageImportCopiesTheChosenAccountInAndSelectsIt)
{
    makeAccount("Home", {{"Chores", {}}});
    makeForeignAccount("Away");
    CAccountDlg dialog(*account, prompts, Mode::Manage);
    showActive(dialog);

    bool browsed = false;
    // Has to be queued before the click below, because it runs inside the browser's event loop
    // while that click is still being handled.
    QTimer::singleShot(0, &dialog, [&] {
        auto* browser = dialog.findChild<gui::CImportFolderDlg*>();
        // A failed assertion leaves only the lambda. The flag is set after it, so the check after
        // the click also notices a browser that never appeared.
        ASSERT_NE(browser, nullptr);
        browsed = true;
        browser->selectFolder((elsewhere.path() / "Away").string());
        QTest::mouseClick(okButton(*browser), Qt::LeftButton);
    });
    QTest::mouseClick(namedButton(dialog, "importButton"), Qt::LeftButton);

    EXPECT_TRUE(browsed);
    EXPECT_EQ(messageTexts(), std::vector<std::string>{});
    // The new entry is sorted in before Home and not added at the end, and it becomes the current
    // one.
    EXPECT_EQ(entries(dialog), (std::vector<std::string>{"Away", "Home"}));
    EXPECT_EQ(dialog.list().currentItem()->text(), QStringLiteral("Away"));
    EXPECT_TRUE(fs::exists(groupFile("Away", "Chores")));
}

// A name that cannot be used is refused inside the prompt, which keeps what was typed, selected.
TEST_F(AccountDialogsTest, NamePromptsRefuseUnusableAndDuplicateNamesAndStayOpen)
{
    // Returns the text of the refusal, or nothing when the name is free. Only the group prompt is
    // given this check.
    const auto inUse = [](const std::string& name) {
        return name == "Work" ? std::optional<std::string>("in use") : std::nullopt;
    };
    gui::CNewGroupDlg newGroup(prompts, inUse);
    gui::CNewAccountDlg newAccount(prompts);
    struct Case
    {
        // Pointing to the common base class lets one loop drive both prompts.
        gui::CNamePromptDlg* dialog;
        QString typed;
        std::optional<std::string> refusal;
    };
    // The group prompt is used for refused names first and an accepted one later, so a refusal
    // must not keep it from accepting a good name. " Errands " is accepted with its spaces.
    const std::vector<Case> cases{
        {&newGroup, QStringLiteral("Work"), "in use"},
        {&newGroup, QStringLiteral("a/b"), std::string(messages::UnusableName)},
        {&newAccount, QStringLiteral(".."), std::string(messages::UnusableName)},
        {&newGroup, QStringLiteral(" Errands "), std::nullopt},
        {&newAccount, QStringLiteral("Trip"), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        prompts.messages.clear();
        showActive(*c.dialog);
        QLineEdit& edit = c.dialog->nameEdit();
        edit.clear();
        // An empty field disables OK.
        EXPECT_FALSE(okButton(*c.dialog)->isEnabled());
        QTest::keyClicks(&edit, c.typed);
        // OK is enabled even for "a/b", so the name is judged only when the button is pressed. An
        // assertion, because a click on a disabled button would do nothing and make the checks
        // below meaningless.
        ASSERT_TRUE(okButton(*c.dialog)->isEnabled());
        QTest::mouseClick(okButton(*c.dialog), Qt::LeftButton);

        EXPECT_EQ(c.dialog->isVisible(), c.refusal.has_value());
        EXPECT_EQ(messageTexts(), c.refusal ? std::vector<std::string>{*c.refusal} : std::vector<std::string>{});
        EXPECT_EQ(edit.text(), c.typed);
        // After a refusal the whole text is selected, so the next typing replaces it; after an
        // accepted name nothing is.
        EXPECT_EQ(edit.selectedText(), c.refusal ? c.typed : QString());
        // The name is handed out as typed, outer spaces included.
        EXPECT_EQ(c.dialog->name(), c.typed.toStdString());
        // A refused prompt is still open, and the same object is shown again in a later case, so
        // it is closed here first.
        c.dialog->hide();
    }
}

} // namespace
} // namespace quorvalen::test
