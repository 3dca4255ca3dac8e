#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QLocalSocket>
#include <QObject>
#include <QPointer>
#include <QString>

#include "core/base/Clock.h"
#include "core/base/HotKeys.h"
#include "core/model/QuickList.h"
#include "core/model/ToDoAccount.h"
#include "core/net/ServiceDiscovery.h"
#include "core/reminders/ReminderQueue.h"
#include "core/settings/AppSettings.h"
#include "gui/app/AutoSaveTimer.h"
#include "gui/app/HelpPages.h"
#include "gui/app/SaveStatus.h"
#include "gui/app/SingleInstance.h"
#include "gui/app/UnsavedKeeper.h"
#include "gui/common/CommandActions.h"
#include "gui/common/HelpOpener.h"
#include "gui/reminders/ReminderShell.h"
#include "gui/sync/SyncRunner.h"
#include "platform/FileAccountLock.h"
#include "platform/QSettingsBackend.h"

namespace quorvalen::platform {
class NotificationAreaWatch;
class SmtpMailer;
} // namespace quorvalen::platform
namespace quorvalen::spell {
class SpellChecker;
}

namespace quorvalen::gui {

class CMainFrame;
class CPreferencesSheet;
class CalendarPopup;
class DayDetailsWindow;
class DocumentCommands;
class FinderCommands;
class ItemCommands;
class ItemListCommands;
class NoteCommands;
class CSystemTray;
class ItemExchange;
class NetworkCommands;
class PrintCommands;
class MailCommands;
class SyncCommands;
class UndoCommands;
class ScriptServer;
class DesktopMailClient;
class MessagePrompts;
class Speller;
struct StartOptions;

// Where the program keeps things and how it ends.
struct AppConfig
{
    std::string dataFolder;              // holds the account folders; must exist
    QString settingsFile;                // empty: the desktop's settings file
    bool quitWhenClosed = true;          // closing the main window ends the event loop
    std::function<bool()> trayAvailable; // empty: asks the desktop whether it has a system tray
    bool listenForItems = true;          // false: no port taken, not announced (tests run many at once)
    bool tipsAtStartUp = true;           // false: the Tip of the Day waits for its command (tests)
    bool desktopNotifications = true;    // false: reminders post nothing on the session bus (tests)
    // The spell checker; empty: Hunspell with the user's language and "custom.dic" in dataFolder.
    std::function<std::unique_ptr<spell::SpellChecker>()> spellChecker = {};
    // The sync's keyring and server; empty: the desktop's keyring and CalDAV over HTTP.
    SyncKeyring syncKeyring = {};
    ServerFactory syncServer = {};
    // The calls that write the account's files; empty: the system's own (tests record or fail them).
    FileSystem* files = nullptr;
    // Where what cannot be saved at a forced end goes; empty: the state folder, then beside the data.
    std::vector<std::string> unsavedFolders = {};
};

// The application: owns the settings, the account document with its services, the main window and
// the document's commands, and runs start-up in its fixed order.
class CToDoApp final : public QObject
{
    Q_OBJECT

public:
    // The desktop program: message boxes and the system clock.
    explicit CToDoApp(AppConfig config);
    // With questions and messages answered elsewhere, and a clock of the caller's (tests).
    CToDoApp(AppConfig config, model::UserPrompts& prompts, const Clock& clock);
    ~CToDoApp() override;

    // Creates the main window, opens the account and starts the background services.
    void start(const StartOptions& options);
    // The end of the session or a signal: ends as Exit does, but never waits for an answer; what
    // cannot be saved is kept in a recovery copy and offered at the next start.
    void endRegardless();
    // A request of a later start of the program.
    void handleRequest(quorvalen::gui::SingleInstance::Request request);
    // A command line's request arriving on the single-instance socket.
    void takeScript(QLocalSocket* socket, qsizetype payloadSize);

    [[nodiscard]] CMainFrame& frame() const { return *m_frame; }
    [[nodiscard]] DocumentCommands& commands() const { return *m_commands; }
    [[nodiscard]] ItemCommands& itemCommands() const { return *m_itemCommands; }
    [[nodiscard]] ItemListCommands& listCommands() const { return *m_listCommands; }
    [[nodiscard]] FinderCommands& finderCommands() const { return *m_finderCommands; }
    [[nodiscard]] NoteCommands& noteCommands() const { return *m_noteCommands; }
    [[nodiscard]] CSystemTray& tray() const { return *m_tray; }
    [[nodiscard]] ItemExchange& exchange() const { return *m_exchange; }
    [[nodiscard]] NetworkCommands& networkCommands() const { return *m_networkCommands; }
    [[nodiscard]] PrintCommands& printCommands() const { return *m_printCommands; }
    [[nodiscard]] platform::SmtpMailer& smtpMailer() const { return *m_smtpMailer; }
    [[nodiscard]] model::CToDoAccount& account() { return m_account; }
    [[nodiscard]] settings::CAppSettings& settings() { return m_settings; }
    [[nodiscard]] CommandActions& actions() { return m_actions; }
    [[nodiscard]] const AutoSaveTimer& autoSave() const { return m_autoSave; }
    [[nodiscard]] const reminders::CReminderQueue& reminderQueue() const { return m_reminderQueue; }
    [[nodiscard]] const model::CQuickList& quickList() const { return m_quickList; }
    [[nodiscard]] ReminderShell& reminderShell() { return m_reminderShell; }
    [[nodiscard]] CalendarPopup& calendarPopup() const { return *m_calendarPopup; }
    [[nodiscard]] DayDetailsWindow& dayDetails() const { return *m_dayDetails; }
    [[nodiscard]] Speller& speller() const { return *m_speller; }
    [[nodiscard]] SyncCommands& syncCommands() const { return *m_syncCommands; }
    [[nodiscard]] UndoCommands& undoCommands() const { return *m_undoCommands; }

private:
    CToDoApp(AppConfig config, model::UserPrompts* prompts, const Clock* clock);
    void createFrame();
    void createTray();
    void createNetwork();
    // Mail Recipient and the mail of reminders.
    void createMail();
    // Account > Sync Settings... and Sync Now, their timers and status line.
    void createSync();
    // Account > Preferences..., also in the tray and the group tree's menus.
    void showPreferences();
    // The right pane's calendar and the pop-up: what their days open.
    void createCalendars();
    // F7 and Check Spelling in the preview and the notes, and their underlines.
    void createSpelling();
    void openAccountAtStart(const StartOptions& options);
    void askForAccountForNote();
    void finishStartUp();
    // Services that arrive later; their place in the start-up order is kept here.
    void registerCalendarHotKey();
    void startNetworkListener();
    // The Tip of the Day and About commands.
    void createTipsAndAbout();
    // True while the tip is shown; the reminders then wait for it to close.
    bool showTipOfTheDayAtStartUp();
    void releaseReminders();
    // At the first start: asks, without waiting, whether to start at login.
    void offerAutostart();
    [[nodiscard]] bool trayAvailable() const;
    // Opens help topics; empty when the help pages are missing.
    [[nodiscard]] HelpOpener helpOpener() const;

    AppConfig m_config;
    SystemClock m_systemClock;
    const Clock& m_clock;
    platform::QSettingsBackend m_settingsBackend;
    settings::CAppSettings m_settings;
    platform::FileAccountLock m_lock;
    reminders::CReminderQueue m_reminderQueue; // held until start-up has finished
    model::CQuickList m_quickList;
    std::unique_ptr<MessagePrompts> m_messagePrompts;
    model::UserPrompts& m_prompts;
    CommandActions m_actions;
    model::CToDoAccount m_account;
    PosixFileSystem m_systemFiles;
    UnsavedKeeper m_unsavedKeeper;
    AutoSaveTimer m_autoSave;
    ReminderShell m_reminderShell; // the queue's timer, sound and dialog
    HelpPages m_helpPages;
    std::unique_ptr<spell::SpellChecker> m_spellChecker; // outlives every edit that uses it
    std::unique_ptr<Speller> m_speller;
    std::unique_ptr<CMainFrame> m_frame;
    std::unique_ptr<SaveStatus> m_saveStatus;
    DocumentCommands* m_commands = nullptr; // owned by the frame, as the other command objects
    ItemCommands* m_itemCommands = nullptr;
    ItemListCommands* m_listCommands = nullptr;
    FinderCommands* m_finderCommands = nullptr;
    std::unique_ptr<NoteCommands> m_noteCommands;
    std::unique_ptr<DayDetailsWindow> m_dayDetails;
    std::unique_ptr<CalendarPopup> m_calendarPopup;
    std::unique_ptr<CSystemTray> m_tray;
    std::unique_ptr<platform::NotificationAreaWatch> m_areaWatch; // tells m_tray when to look again
    std::unique_ptr<HotKeys> m_hotKeys;
    std::unique_ptr<net::ServiceDiscovery> m_discovery;
    std::unique_ptr<ItemExchange> m_exchange;
    NetworkCommands* m_networkCommands = nullptr; // owned by the exchange
    PrintCommands* m_printCommands = nullptr;     // owned by the frame
    std::unique_ptr<DesktopMailClient> m_desktopMail;
    std::unique_ptr<platform::SmtpMailer> m_smtpMailer;
    std::unique_ptr<MailCommands> m_mailCommands;
    std::unique_ptr<SyncCommands> m_syncCommands;
    std::unique_ptr<UndoCommands> m_undoCommands;
    ScriptServer* m_scriptServer = nullptr;    // a child of this object
    QPointer<CPreferencesSheet> m_preferences; // while it is open
};

} // namespace quorvalen::gui
