// The Sync dialog: Sync.conf read and written, the password only in the keyring, addresses that
// cannot be used refused inline, and Test Connection answering inside the dialog.
#include "gui/sync/SyncDlg.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "SyncFixture.h"
#include "core/model/ToDoAccount.h"

namespace quorvalen::gui::test {
namespace {

template <typename T>
T& child(QWidget& parent, const char* name)
{
    T* found = parent.findChild<T*>(QString::fromLatin1(name));
    if (found == nullptr) {
        throw std::runtime_error(std::string("no child ") + name);
    }
    return *found;
}

void retype(QLineEdit& edit, const QString& text)
{
    edit.setFocus();
    edit.selectAll();
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QTest::keyClicks(&edit, text);
}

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

class SyncDlgTest : public SyncFixture
{
protected:
    SyncDlgTest()
    {
        account->addGroup("Home");
        account->addGroup("Private");
    }
    std::unique_ptr<CSyncDlg> openDialog()
    {
        auto dialog = std::make_unique<CSyncDlg>(folder(), account->groupNames(), runner);
        dialog->show();
        return dialog;
    }
    static void pressOk(CSyncDlg& dialog) { QTest::keyClick(&child<QLineEdit>(dialog, "user"), Qt::Key_Return); }

    SyncRunner runner{*account, keyring(), connect(), clock};
};

TEST_F(SyncDlgTest, SettingsGoToSyncConfAndThePasswordOnlyToTheKeyring)
{
    sync::SyncSettings old;
    old.server = "https://old.example.com/dav/";
    old.user = "old";
    old.intervalMinutes = 5;
    old.skippedGroups = {"Private", "Phone Only"};
    ASSERT_TRUE(saveSyncSettings(folder(), old));

    auto dialog = openDialog();
    EXPECT_EQ(child<QLineEdit>(*dialog, "server").text(), QStringLiteral("https://old.example.com/dav/"));
    EXPECT_EQ(child<QLineEdit>(*dialog, "user").text(), QStringLiteral("old"));
    EXPECT_EQ(child<QSpinBox>(*dialog, "interval").value(), 5);
    auto& groups = child<QListWidget>(*dialog, "groups");
    ASSERT_EQ(groups.count(), 3);
    std::map<QString, Qt::CheckState> checks;
    for (int row = 0; row < groups.count(); ++row) {
        checks[groups.item(row)->text()] = groups.item(row)->checkState();
    }
    EXPECT_EQ(checks[QStringLiteral("Private")], Qt::Unchecked);
    EXPECT_EQ(checks[QStringLiteral("Work")], Qt::Checked);

    retype(child<QLineEdit>(*dialog, "server"), QStringLiteral("https://dav.example.com/"));
    retype(child<QLineEdit>(*dialog, "user"), QStringLiteral("me"));
    retype(child<QLineEdit>(*dialog, "password"), QStringLiteral("s3cret-pw"));
    EXPECT_EQ(child<QLineEdit>(*dialog, "password").echoMode(), QLineEdit::Password);
    // Work off and Private on again, from the keyboard.
    groups.setFocus();
    for (int row = 0; row < groups.count(); ++row) {
        if (groups.item(row)->text() == QStringLiteral("Work")
            || groups.item(row)->text() == QStringLiteral("Private")) {
            groups.setCurrentRow(row);
            QTest::keyClick(&groups, Qt::Key_Space);
        }
    }
    auto& interval = child<QSpinBox>(*dialog, "interval");
    interval.setFocus();
    QTest::keyClick(&interval, Qt::Key_Up);
    QTest::keyClick(&child<QCheckBox>(*dialog, "onChange"), Qt::Key_Space);
    pressOk(*dialog);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);

    const sync::SyncSettings saved = loadSyncSettings(folder());
    EXPECT_EQ(saved.server, "https://dav.example.com/");
    EXPECT_EQ(saved.user, "me");
    EXPECT_EQ(saved.intervalMinutes, 6);
    EXPECT_TRUE(saved.onChange);
    EXPECT_EQ(saved.skippedGroups, (std::vector<std::string>{"Phone Only", "Work"}));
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
    EXPECT_TRUE(passwords.empty());
}

TEST_F(SyncDlgTest, UnusableSettingsKeepTheDialogOpenAndWriteNothing)
{
    struct Case
    {
        const char* server;
        const char* user;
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
        auto dialog = openDialog();
        retype(child<QLineEdit>(*dialog, "server"), QString::fromUtf8(c.server));
        retype(child<QLineEdit>(*dialog, "user"), QString::fromUtf8(c.user));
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
    EXPECT_FALSE(std::filesystem::exists(folder() + "/" + std::string(sync::SettingsFileName)));
}

TEST_F(SyncDlgTest, TestConnectionShowsTheCollectionsOrTheErrorInline)
{
    server.createCollection("", "Errands");
    auto dialog = openDialog();
    retype(child<QLineEdit>(*dialog, "server"), QStringLiteral("https://dav.example.com/"));
    retype(child<QLineEdit>(*dialog, "user"), QStringLiteral("me"));
    auto& test = child<QPushButton>(*dialog, "test");
    auto& result = child<QLabel>(*dialog, "testResult");

    QTest::mouseClick(&test, Qt::LeftButton);
    EXPECT_EQ(result.text(), QStringLiteral("Give the password to test the connection."));
    EXPECT_TRUE(logins.empty());

    retype(child<QLineEdit>(*dialog, "password"), QStringLiteral("typed"));
    QTest::mouseClick(&test, Qt::LeftButton);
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

} // namespace
} // namespace quorvalen::gui::test
