/*
 * Runs the whole program inside a test. startApp builds a CToDoApp from the fixture's public
 * fields, so a test sets those, the scripted prompts and the account folders before it starts a
 * run. Successive runs share the data folder and the settings file, which is how a test sees what
 * one run leaves for the next. The accessors go through app and need a started run.
 */
#include "AppFixture.h"

#include <QTest>

#include "gui/common/CommandActions.h"
#include "gui/views/GroupView.h"
#include "gui/views/ItemListCtrl.h"
#include "gui/views/ItemView.h"
#include "support/FakeSpellChecker.h"
#include "support/ItemBuilder.h"

namespace quorvalen::gui::test {

AppFixture::AppFixture()
    : m_settingsFile(QString::fromStdString(m_configDir.file("Quorvalen.conf")))
    , m_storedBackend(m_settingsFile)
    , m_storedSettings(m_storedBackend)
{}

AppFixture::~AppFixture()
{
    // The app is declared before the temporary folders and the sync hooks, and members are
    // destroyed in reverse order. Without this reset it would outlive the folders it was given.
    app.reset();
}

CToDoApp& AppFixture::startApp(const StartOptions& options)
{
    // Ends the earlier run first; otherwise the new app would be built while the old one still
    // existed.
    app.reset();
    AppConfig config{dataDir.path().string(), m_settingsFile, false, [this] {
                         return trayAvailable;
                     }};
    config.listenForItems = false; // every test would want the same port
    config.tipsAtStartUp = tipsAtStartUp;
    config.desktopNotifications = false; // never on the desktop of whoever runs the tests
    config.syncKeyring = syncKeyring;
    config.syncServer = syncServer;
    config.files = &fileSystem;
    config.unsavedFolders = {unsavedDir.path().string()};
    // A dictionary of a few words, without loading a real one for every test.
    config.spellChecker = [] {
        return std::make_unique<quorvalen::test::FakeSpellChecker>(std::set<std::string, std::less<>>{"the", "cat"});
    };
    app = std::make_unique<CToDoApp>(std::move(config), prompts, clock);
    app->start(options);
    // A run may start with its window hidden, and waiting for exposure would then only time out.
    if (mainFrame().isVisible()) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&mainFrame()));
    }
    return *app;
}

CToDoApp& AppFixture::startWithDueItems()
{
    makeAccount(
        "Home",
        {{"Work",
          {quorvalen::test::ItemBuilder().title("overdue").due(Sep12At0900).build(),
           quorvalen::test::ItemBuilder().title("tonight").message("call back").due(Sep13LastSecond).build()}}});
    return startWith("Home");
}

CToDoApp& AppFixture::startWith(const std::string& accountName)
{
    StartOptions options;
    options.accountPath = QString::fromStdString(accountPathOf(accountName));
    return startApp(options);
}

void AppFixture::closeApp()
{
    mainFrame().close();
    app.reset();
}

CItemListCtrl& AppFixture::list() const
{
    return *mainFrame().itemView().list();
}

CGroupView& AppFixture::tree() const
{
    return mainFrame().groupView();
}

void AppFixture::activateMainFrame()
{
    mainFrame().activateWindow();
    // A failed assertion leaves only this helper; the calling test goes on.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&mainFrame()));
}

QAction& AppFixture::command(int id) const
{
    app->actions().refresh();
    return *app->actions().action(id);
}

} // namespace quorvalen::gui::test
