#pragma once

#include <memory>
#include <string>

#include <QAction>
#include <QString>

#include "core/settings/AppSettings.h"
#include "gui/app/MainFrame.h"
#include "gui/app/StartOptions.h"
#include "gui/app/ToDoApp.h"
#include "platform/QSettingsBackend.h"
#include "support/AccountFixture.h"

namespace quorvalen::gui {
class CGroupView;
class CItemListCtrl;
} // namespace quorvalen::gui

namespace quorvalen::gui::test {

// The desktop program in this process over a temporary data folder and settings file, with the
// user's answers scripted and a still clock. Each startApp() is a new run of the program.
class AppFixture : public quorvalen::test::AccountFixture
{
protected:
    AppFixture();
    ~AppFixture() override;

    // Times around the fixture clock, which stands at 2020-09-13 12:26:40 (the widget tests run in UTC).
    static constexpr Time Sep12At0900 = 1599901200;
    static constexpr Time Sep13LastSecond = 1600041599;

    CToDoApp& startApp(const StartOptions& options = {});
    // Starts with the account "Home": in its group "Work", "overdue" (due Sep12At0900) and
    // "tonight" (message "call back", due Sep13LastSecond).
    CToDoApp& startWithDueItems();
    // Starts with the named account folder (made by makeAccount) on the command line.
    CToDoApp& startWith(const std::string& accountName);
    // Closes the main window as the user does; the run ends.
    void closeApp();

    [[nodiscard]] CMainFrame& mainFrame() const { return app->frame(); }
    [[nodiscard]] CItemListCtrl& list() const;
    [[nodiscard]] CGroupView& tree() const;
    // Makes the main window the active one, as a user's click would.
    void activateMainFrame();
    // The command's action with its rules evaluated now.
    [[nodiscard]] QAction& command(int id) const;
    [[nodiscard]] std::string accountPathOf(const std::string& name) const { return accountFolder(name).string(); }

    // The settings file as the next run reads it.
    [[nodiscard]] settings::CAppSettings& stored() { return m_storedSettings; }

    std::unique_ptr<CToDoApp> app;
    bool trayAvailable = false;
    bool tipsAtStartUp = false;          // a modal tip over the window would get in most tests' way
    quorvalen::test::TempDir unsavedDir; // where a forced end keeps what it could not save
    SyncKeyring syncKeyring;             // empty: the desktop's keyring
    ServerFactory syncServer;            // empty: CalDAV over HTTP

private:
    quorvalen::test::TempDir m_configDir;
    QString m_settingsFile;
    platform::QSettingsBackend m_storedBackend;
    settings::CAppSettings m_storedSettings;
};

} // namespace quorvalen::gui::test
