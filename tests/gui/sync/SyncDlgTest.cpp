// The Sync dialog: Sync.conf read and written, the password only in the keyring, addresses that
// cannot be used refused inline, Test Connection answering inside the dialog, and the collection
// chosen for each group.
#include "gui/sync/SyncDlg.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>

#include "SyncFixture.h"
#include "core/model/ToDoAccount.h"

namespace quorvalen::gui::test {
namespace {

// Looks the widget up by object name and by type at any depth, since findChild searches
// recursively by default. A child that is absent or of another type throws with its name, so a
// renamed widget fails the test with a readable message instead of dereferencing null.
template <typename T>
T& child(QWidget& parent, const char* name)
{
    T* found = parent.findChild<T*>(QString::fromLatin1(name));
    if (found == nullptr) {
        throw std::runtime_error(std::string("no child ") + name);
    }
    return *found;
}

// Replaces the text by key events, so the field goes through the same signals as under a user's
// hands. The Backspace is a step of its own because of the empty string: keyClicks then sends
// nothing, and the old text would stay selected but present.
void retype(QLineEdit& edit, const QString& text)
{
    edit.setFocus();
    edit.selectAll();
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QTest::keyClicks(&edit, text);
}

// Joins the bytes of each regular file below folder, subfolders included, so that one search can
// prove a text was written to none of them. File names are not part of the result, and an empty
// file adds nothing.
std::string everyFileIn(const std::string& folder)
{
    std::string all;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            all += text.str();
        }
    }
    return all;
}

// Adds Home and Private to the fixture's Work, so the dialog opens with three groups.
class SyncDlgTest : public SyncFixture
{
protected:
    SyncDlgTest()
    {
        account->addGroup("Home");
        account->addGroup("Private");
    }
    // Builds a new dialog on each call, so a second one shows what the first one stored. It is
    // shown at once because isVisible() on a child such as the problem label is true only inside a
    // visible window.
    std::unique_ptr<CSyncDlg> openDialog()
    {
        auto dialog = std::make_unique<CSyncDlg>(folder(), account->groupNames(), runner);
        dialog->show();
        return dialog;
    }
    // Return in a line edit reaches the dialog's default button, so this takes the keyboard user's
    // way to OK. The dialog may refuse, so callers check result() or isVisible() afterwards.
    static void pressOk(CSyncDlg& dialog) { QTest::keyClick(&child<QLineEdit>(dialog, "user"), Qt::Key_Return); }

    // Constructed after the SyncFixture base and destroyed before it, so the account and the
    // keyring and server callbacks it gets, which capture the fixture, outlive it.
    SyncRunner runner{*account, keyring(), connect(), clock};
};

TEST_F(SyncDlgTest, SettingsGoToSyncConfAndThePasswordOnlyToTheKeyring)
{
    sync::SyncSettings old;
    old.server = "https://old.example.com/dav/";
    old.user = "old";
    old.intervalMinutes = 5;
    // Private is a group of the account, while Phone Only is not. The second name has no row in
    // the dialog and must still survive the save.
    old.skippedGroups = {"Private", "Phone Only"};
    ASSERT_TRUE(sync::saveSyncSettings(folder(), old));

    auto dialog = openDialog();
    EXPECT_EQ(child<QLineEdit>(*dialog, "server").text(), QStringLiteral("https://old.example.com/dav/"));
    EXPECT_EQ(child<QLineEdit>(*dialog, "user").text(), QStringLiteral("old"));
    EXPECT_EQ(child<QSpinBox>(*dialog, "interval").value(), 5);
    auto& groups = child<QTreeWidget>(*dialog, "groups");
    ASSERT_EQ(groups.topLevelItemCount(), 3);
    // Keyed by group name, so the checks do not depend on the order of the rows.
    std::map<QString, Qt::CheckState> checks;
    for (int row = 0; row < groups.topLevelItemCount(); ++row) {
        checks[groups.topLevelItem(row)->text(0)] = groups.topLevelItem(row)->checkState(0);
    }
    EXPECT_EQ(checks[QStringLiteral("Private")], Qt::Unchecked);
    EXPECT_EQ(checks[QStringLiteral("Work")], Qt::Checked);

    retype(child<QLineEdit>(*dialog, "server"), QStringLiteral("https://dav.example.com/"));
    retype(child<QLineEdit>(*dialog, "user"), QStringLiteral("me"));
    retype(child<QLineEdit>(*dialog, "password"), QStringLiteral("s3cret-pw"));
    EXPECT_EQ(child<QLineEdit>(*dialog, "password").echoMode(), QLineEdit::Password);
    // Work off and Private on again, from the keyboard.
    groups.setFocus();
    for (int row = 0; row < groups.topLevelItemCount(); ++row) {
        QTreeWidgetItem* item = groups.topLevelItem(row);
        if (item->text(0) == QStringLiteral("Work") || item->text(0) == QStringLiteral("Private")) {
            // Space acts on the current cell, so column 0, which holds the check box, has to be
            // made current first. Private goes from off to on and Work from on to off; Home is not
            // touched.
            groups.setCurrentItem(item, 0);
            QTest::keyClick(&groups, Qt::Key_Space);
        }
    }
    auto& interval = child<QSpinBox>(*dialog, "interval");
    interval.setFocus();
    // One step up takes the interval from the loaded 5 to the 6 expected in the saved settings.
    QTest::keyClick(&interval, Qt::Key_Up);
    QTest::keyClick(&child<QCheckBox>(*dialog, "onChange"), Qt::Key_Space);
    pressOk(*dialog);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);

    const sync::SyncSettings saved = sync::loadSyncSettings(folder());
    EXPECT_EQ(saved.server, "https://dav.example.com/");
    EXPECT_EQ(saved.user, "me");
    EXPECT_EQ(saved.intervalMinutes, 6);
    EXPECT_TRUE(saved.onChange);
    // Starting from Private and Phone Only, Private was checked and leaves the list, Work was
    // unchecked and joins it, and the unknown Phone Only is carried over.
    EXPECT_EQ(saved.skippedGroups, (std::vector<std::string>{"Phone Only", "Work"}));
    EXPECT_TRUE(saved.chosenCollections.empty());
    // Comparing the whole map shows that there is a single entry and that its key comes from the
    // newly typed user and server, not from the old ones.
    EXPECT_EQ(passwords,
              (std::map<QString, QString>{
                  {platform::syncKeyringKey("me", "https://dav.example.com/"), QStringLiteral("s3cret-pw")}}));
    EXPECT_EQ(everyFileIn(dataDir.path().string()).find("s3cret-pw"), std::string::npos);
    EXPECT_TRUE(child<QLineEdit>(*dialog, "password").text().isEmpty());

    // Without a new password the stored one stays.
    passwords.clear();
    auto again = openDialog();
    EXPECT_TRUE(child<QLineEdit>(*again, "password").text().isEmpty());
    pressOk(*again);
    EXPECT_EQ(again->result(), QDialog::Accepted);
    // The map was emptied before the second OK, so an entry here would mean that the dialog had
    // written its blank password field over the stored password.
    EXPECT_TRUE(passwords.empty());
}

TEST_F(SyncDlgTest, UnusableSettingsKeepTheDialogOpenAndWriteNothing)
{
    struct Case
    {
        const char* server;
        const char* user;
        // A fragment that the message must contain, not its full wording.
        const char* says;
    };
    const Case cases[] = {
        {"ftp://dav.example.com/", "me", "must begin with https:// or http://"},
        {"https://me:pw@dav.example.com/", "me", "not inside the server address"},
        {"https://", "me", "no host name"},
        {"https://dav.example.com/a b", "me", "spaces"},
        {"https://dav.example.com/", "", "user name"},
        {"", "me", "server address"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.server);
        // A new dialog for each case, but the folder and keyring are shared: a case that wrote
        // something would also make the later ones fail.
        auto dialog = openDialog();
        retype(child<QLineEdit>(*dialog, "server"), QString::fromUtf8(c.server));
        retype(child<QLineEdit>(*dialog, "user"), QString::fromUtf8(c.user));
        // A password is typed in each case, so the empty keyring below shows that the settings are
        // checked before the password is stored.
        retype(child<QLineEdit>(*dialog, "password"), QStringLiteral("pw"));
        pressOk(*dialog);
        EXPECT_TRUE(dialog->isVisible());
        auto& problem = child<QLabel>(*dialog, "problem");
        EXPECT_TRUE(problem.isVisible());
        EXPECT_NE(problem.text().indexOf(QString::fromUtf8(c.says)), -1) << problem.text().toStdString();
        EXPECT_FALSE(std::filesystem::exists(folder() + "/" + std::string(sync::SettingsFileName)));
        EXPECT_TRUE(passwords.empty());
    }
}

TEST_F(SyncDlgTest, HelpButtonAndF1OpenTheSyncTopicAndNoHelpMeansNoButton)
{
    std::vector<int> opened;
    CSyncDlg dialog(folder(), account->groupNames(), runner, nullptr, [&](int topic) { opened.push_back(topic); });
    dialog.show();
    // The button is clicked with the mouse, so the window has to be exposed before the click is
    // sent.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto* box = dialog.findChild<QDialogButtonBox*>();
    ASSERT_NE(box, nullptr);
    QPushButton* help = box->button(QDialogButtonBox::Help);
    ASSERT_NE(help, nullptr);
    QTest::mouseClick(help, Qt::LeftButton);
    QTest::keyClick(&child<QLineEdit>(dialog, "server"), Qt::Key_F1);
    // One entry comes from the click and one from F1. The local pointer called help does not get
    // in the way, because a name before :: is looked up without regard to variables.
    EXPECT_EQ(opened, (std::vector<int>{help::Sync, help::Sync}));
    EXPECT_TRUE(dialog.isVisible());

    // openDialog() passes no help callback, and that alone decides that the button is absent.
    auto without = openDialog();
    EXPECT_EQ(without->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Help), nullptr);
}

TEST_F(SyncDlgTest, AKeyringThatRefusesKeepsTheDialogOpen)
{
    keyringError = QStringLiteral("No keyring daemon");
    auto dialog = openDialog();
    retype(child<QLineEdit>(*dialog, "server"), QStringLiteral("https://dav.example.com/"));
    retype(child<QLineEdit>(*dialog, "user"), QStringLiteral("me"));
    retype(child<QLineEdit>(*dialog, "password"), QStringLiteral("s3cret-pw"));
    pressOk(*dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(child<QLabel>(*dialog, "problem").text(),
              QStringLiteral("The password could not be stored in the keyring: No keyring daemon"));
    // The refused password must also hold back Sync.conf; otherwise the account would have a
    // server set with no password to go with it.
    EXPECT_FALSE(std::filesystem::exists(folder() + "/" + std::string(sync::SettingsFileName)));
}

TEST_F(SyncDlgTest, TestConnectionShowsTheCollectionsOrTheErrorInline)
{
    // The fixture has already created Work, so the server now offers two collections.
    server.createCollection("", "Errands");
    auto dialog = openDialog();
    retype(child<QLineEdit>(*dialog, "server"), QStringLiteral("https://dav.example.com/"));
    retype(child<QLineEdit>(*dialog, "user"), QStringLiteral("me"));
    auto& test = child<QPushButton>(*dialog, "test");
    auto& result = child<QLabel>(*dialog, "testResult");

    // Nothing is typed or stored yet, so the answer is there as soon as the click returns, with no
    // login and no wait.
    QTest::mouseClick(&test, Qt::LeftButton);
    EXPECT_EQ(result.text(), QStringLiteral("Give the password to test the connection."));
    EXPECT_TRUE(logins.empty());

    retype(child<QLineEdit>(*dialog, "password"), QStringLiteral("typed"));
    QTest::mouseClick(&test, Qt::LeftButton);
    // The button is disabled while the test runs, and its coming back is the sign that the answer
    // has arrived. The waits below rely on this.
    EXPECT_FALSE(test.isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return test.isEnabled(); }, 5000));
    EXPECT_EQ(result.text(), QStringLiteral("Connected; task collections: Errands, Work"));
    EXPECT_EQ(logins, std::vector<std::string>{"https://dav.example.com/ me typed"});

    server.down = true;
    test.setFocus();
    QTest::keyClick(&test, Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([&] { return test.isEnabled(); }, 5000));
    EXPECT_EQ(result.text(), QStringLiteral("The connection failed: down"));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(std::filesystem::exists(folder() + "/" + std::string(sync::SettingsFileName)));
}

TEST_F(SyncDlgTest, EachGroupTakesACollectionTheServerOffers)
{
    server.createCollection("", "Shopping");
    sync::SyncSettings old;
    old.server = "http://fake/";
    old.user = "me";
    // The choice for "private" has to match the group Private despite the case, and Gone belongs
    // to no group of the account.
    old.chosenCollections = {{"private", "http://fake/cal/Shopping/"}, {"Gone", "http://fake/cal/Work/"}};
    ASSERT_TRUE(sync::saveSyncSettings(folder(), old));
    // Stored under the key of the saved user and server, so Test Connection works below with the
    // password field left blank.
    passwords[platform::syncKeyringKey("me", "http://fake/")] = QStringLiteral("pw");

    auto dialog = openDialog();
    auto& groups = child<QTreeWidget>(*dialog, "groups");
    // Returns the collection box in column 1 of the row with this group name.
    const auto box = [&](const char* group) -> QComboBox& {
        for (int row = 0; row < groups.topLevelItemCount(); ++row) {
            if (groups.topLevelItem(row)->text(0) == QString::fromLatin1(group)) {
                return *qobject_cast<QComboBox*>(groups.itemWidget(groups.topLevelItem(row), 1));
            }
        }
        throw std::runtime_error("no group");
    };
    EXPECT_EQ(box("Home").currentText(), QStringLiteral("Same name"));
    EXPECT_EQ(box("Private").currentText(), QStringLiteral("http://fake/cal/Shopping/")) << "its name is not known yet";

    auto& test = child<QPushButton>(*dialog, "test");
    QTest::mouseClick(&test, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return test.isEnabled(); }, 5000));
    QStringList offered;
    for (int i = 0; i < box("Home").count(); ++i) {
        offered << box("Home").itemText(i);
    }
    EXPECT_EQ(offered, (QStringList{QStringLiteral("Same name"), QStringLiteral("Shopping"), QStringLiteral("Work")}));
    // The choice is held by address; once the test has brought the list, the box can show the name
    // in its place.
    EXPECT_EQ(box("Private").currentText(), QStringLiteral("Shopping"));

    // Home takes Shopping too, from the keyboard: refused while Private has it.
    box("Home").setFocus();
    // Down moves Home from entry 0, Same name, to entry 1, Shopping.
    QTest::keyClick(&box("Home"), Qt::Key_Down);
    ASSERT_EQ(box("Home").currentText(), QStringLiteral("Shopping"));
    pressOk(*dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_NE(child<QLabel>(*dialog, "problem").text().indexOf(QStringLiteral("one group only")), -1);
    // A refused OK leaves the file as it was, including the choice for Gone, which only a
    // successful save drops.
    EXPECT_EQ(sync::loadSyncSettings(folder()), old);

    // Private goes back to its name, and Home takes Work instead.
    box("Private").setFocus();
    // The Home key selects the first entry, Same name. That frees Shopping, and Down then moves
    // the group Home on from Shopping to Work.
    QTest::keyClick(&box("Private"), Qt::Key_Home);
    box("Home").setFocus();
    QTest::keyClick(&box("Home"), Qt::Key_Down);
    pressOk(*dialog);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    const sync::SyncSettings saved = sync::loadSyncSettings(folder());
    // Private has no entry, since Same name is stored as the absence of a choice.
    EXPECT_EQ(saved.chosenCollections, (std::vector<sync::ChosenCollection>{{"Home", "http://fake/cal/Work/"}}))
        << "a choice of a group that is gone is dropped";
}

} // namespace
} // namespace quorvalen::gui::test
