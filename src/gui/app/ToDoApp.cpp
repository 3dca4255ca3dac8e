#include "gui/app/ToDoApp.h"

#include <sstream>

#include <QApplication>
#include <QCursor>
#include <QDBusConnection>
#include <QFile>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

#include "cli/CliMain.h"
#include "core/base/LocalTime.h"
#include "core/finders/DueItems.h"
#include "core/settings/ReadOnlySettingsBackend.h"
#include "core/spell/LazySpellChecker.h"
#include "gui/app/AppTexts.h"
#include "gui/app/CalendarCommands.h"
#include "gui/app/DataFiles.h"
#include "gui/app/DayDetailsWindow.h"
#include "gui/app/DocumentCommands.h"
#include "gui/app/FinderCommands.h"
#include "gui/app/IcalCommands.h"
#include "gui/app/ItemCommands.h"
#include "gui/app/ItemListCommands.h"
#include "gui/app/MailCommands.h"
#include "gui/app/MainFrame.h"
#include "gui/app/NetworkCommands.h"
#include "gui/app/NoteCommands.h"
#include "gui/app/PrintCommands.h"
#include "gui/app/ScriptServer.h"
#include "gui/app/StartOptions.h"
#include "gui/app/SyncCommands.h"
#include "gui/app/UndoCommands.h"
#include "gui/calendar/CalendarCtrl.h"
#include "gui/calendar/CalendarPopup.h"
#include "gui/common/AutostartEntry.h"
#include "gui/common/MessagePrompts.h"
#include "gui/common/QtConvert.h"
#include "gui/common/WindowUp.h"
#include "gui/controls/NoteEdit.h"
#include "gui/dialogs/AccountDlg.h"
#include "gui/dialogs/NewAccountDlg.h"
#include "gui/dialogs/SelectComputersDlg.h"
#include "gui/mail/DesktopMailClient.h"
#include "gui/network/ItemExchange.h"
#include "gui/network/NetworkNotices.h"
#include "gui/notes/NoteList.h"
#include "gui/notes/StickyWnd.h"
#include "gui/preferences/PreferencesSheet.h"
#include "gui/spelling/Speller.h"
#include "gui/sync/CalDavConnection.h"
#include "gui/sync/SyncController.h"
#include "gui/tips/AboutDlg.h"
#include "gui/tips/TipDlg.h"
#include "gui/tray/SystemTray.h"
#include "gui/views/GroupView.h"
#include "gui/views/ItemView.h"
#include "platform/desktop/DesktopWindowsFactory.h"
#include "platform/desktop/HotKeysFactory.h"
#include "platform/desktop/NotificationAreaWatch.h"
#include "platform/discovery/NullServiceDiscovery.h"
#include "platform/discovery/ServiceDiscoveryFactory.h"
#include "platform/mail/KeyringPassword.h"
#include "platform/mail/SmtpMailer.h"
#include "platform/mail/SmtpPassword.h"
#include "platform/spell/HunspellChecker.h"

namespace quorvalen::gui {

namespace {

// The desktop's GUI font, the default "Note Font".
LogFont desktopFont()
{
    // Both the screen and the font come from the running QApplication, so that must exist before a
    // CToDoApp is constructed. Without a screen 96 dots per inch are assumed; a fractional value
    // such as 95.6 is rounded to 96.
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int dpi = screen != nullptr ? qRound(screen->logicalDotsPerInchY()) : 96;
    return toLogFont(QApplication::font(), dpi);
}

QString settingsFile(const AppConfig& config)
{
    return config.settingsFile.isEmpty() ? platform::QSettingsBackend::defaultFilePath() : config.settingsFile;
}

} // namespace

// The null pointers make the private constructor use its own message boxes and the system clock.
CToDoApp::CToDoApp(AppConfig config)
    : CToDoApp(std::move(config), nullptr, nullptr)
{}

// The prompts and the clock are kept by reference, so the caller must keep both alive longer than
// this object.
CToDoApp::CToDoApp(AppConfig config, model::UserPrompts& prompts, const Clock& clock)
    : CToDoApp(std::move(config), &prompts, &clock)
{}

CToDoApp::CToDoApp(AppConfig config, model::UserPrompts* prompts, const Clock* clock)
    : m_config(std::move(config))
    , m_clock(clock != nullptr ? *clock : m_systemClock)
    , m_settingsBackend(settingsFile(m_config))
    , m_settings(m_settingsBackend, desktopFont())
    , m_messagePrompts(prompts != nullptr ? nullptr
                                          : std::make_unique<MessagePrompts>([this] { return m_frame.get(); }))
    , m_prompts(prompts != nullptr ? *prompts : *m_messagePrompts)
    , m_account(m_config.dataFolder, {m_settings, m_clock, m_lock, m_prompts, m_config.files})
    , m_unsavedKeeper(
          m_config.unsavedFolders, m_config.dataFolder, m_config.files != nullptr ? *m_config.files : m_systemFiles)
    , m_autoSave(m_account, m_settings)
    , m_reminderShell(m_settings, m_clock, [this]() -> QWidget* { return m_frame.get(); })
    , m_helpPages(HelpPages::locate(), m_prompts)
    , m_spellChecker(std::make_unique<spell::LazySpellChecker>(
          [make = m_config.spellChecker, folder = toQString(m_config.dataFolder)] {
              return make ? make() : platform::makeSpellChecker(folder);
          }))
    , m_speller(std::make_unique<Speller>(*m_spellChecker, m_settings, [this](QWidget* owner, const QString& text) {
        // Over the window the check ran in (a note, or the main window), unless questions are
        // answered elsewhere.
        if (m_messagePrompts) {
            QMessageBox::information(owner, QStringLiteral("Quorvalen"), text);
        } else {
            m_prompts.inform(toStdString(text), model::MessageIcon::Information);
        }
    }))
{
    m_account.addListener(m_reminderQueue);
    m_account.addListener(m_quickList);
    m_account.addListener(m_unsavedKeeper);
    m_reminderShell.drive(m_reminderQueue);
    if (m_config.desktopNotifications) {
        m_reminderShell.useNotifications(QDBusConnection::sessionBus());
    }
    if (m_messagePrompts) {
        m_messagePrompts->setAccountDialogs(
            [this](QWidget* owner) -> std::optional<std::string> {
                CAccountDlg dialog(m_account, m_prompts, CAccountDlg::Mode::Open, helpOpener(), owner);
                return dialog.exec() == QDialog::Accepted ? std::optional(dialog.chosenName()) : std::nullopt;
            },
            [this](QWidget* owner) -> std::optional<std::string> {
                CNewAccountDlg dialog(m_prompts, {}, owner);
                return dialog.exec() == QDialog::Accepted ? std::optional(dialog.name()) : std::nullopt;
            });
    }
}

CToDoApp::~CToDoApp()
{
    // The notes and the window, which take themselves off the account's listeners, go before the
    // account.
    m_reminderShell.onMail = nullptr;
    m_undoCommands.reset();
    m_syncCommands.reset();
    m_mailCommands.reset();
    m_hotKeys.reset();
    m_exchange.reset();
    m_discovery.reset();
    m_areaWatch.reset();
    if (m_tray) {
        m_account.removeListener(*m_tray);
    }
    m_tray.reset();
    m_calendarPopup.reset();
    m_dayDetails.reset();
    m_noteCommands.reset();
    m_saveStatus.reset();
    m_frame.reset();
    m_account.removeListener(m_unsavedKeeper);
    m_account.removeListener(m_quickList);
    m_account.removeListener(m_reminderQueue);
}

void CToDoApp::takeScript(QLocalSocket* socket, qsizetype payloadSize)
{
    if (m_scriptServer == nullptr) {
        m_scriptServer = new ScriptServer(
            [this](const cli::ScriptRequest& request, const cli::PreparedScript& prepared) {
                std::ostringstream out;
                std::ostringstream err;
                std::istringstream in(request.input);
                cli::CliIo io{out, err, in};
                // The command line only ever reads the settings; so does what it asks for here.
                settings::ReadOnlySettingsBackend readOnly(m_settingsBackend);
                const std::optional<int> code = cli::runInRunningProgram(request, prepared, io, m_account, readOnly);
                cli::ScriptAnswer answer;
                answer.runHere = !code;
                answer.exitCode = code.value_or(0);
                answer.out = std::move(out).str();
                answer.err = std::move(err).str();
                return answer;
            },
            [this](const cli::ScriptRequest& request) {
                // The new item's look comes from the settings, which stay on this thread.
                // The server keeps the request until its reading has ended.
                return [&request, freshItem = m_account.makeItem()] {
                    return cli::prepareScript(request, freshItem);
                };
            },
            [this] { return m_account.editOpen(); },
            this);
    }
    m_scriptServer->take(socket, payloadSize);
}

HelpOpener CToDoApp::helpOpener() const
{
    if (!m_helpPages.available()) {
        return {};
    }
    return [this](help::Topic topic) {
        m_helpPages.open(topic);
    };
}

bool CToDoApp::trayAvailable() const
{
    // The window hides only while our icon really is in a notification area to bring it back.
    return m_config.trayAvailable ? m_config.trayAvailable() : m_tray && m_tray->iconShown();
}

void CToDoApp::start(const StartOptions& options)
{
    // Start-up never waits on a message: the event loop, and with it the end by signal, comes first.
    if (m_messagePrompts) {
        m_messagePrompts->setWithoutWaiting(true);
    }
    createFrame();
    // What a forced end could not save goes back before the account shows.
    m_unsavedKeeper.offer(m_lock, m_prompts);
    openAccountAtStart(options);
    m_frame->restorePlacement();
    if (options.sticky) {
        if (m_account.isOpen()) {
            m_noteCommands->makeItemAndNote();
        } else {
            askForAccountForNote();
        }
    }
    finishStartUp();
    if (m_messagePrompts) {
        m_messagePrompts->setWithoutWaiting(false);
    }
}

void CToDoApp::endRegardless()
{
    if (m_frame) {
        m_frame->endRegardless();
    }
}

void CToDoApp::createFrame()
{
    m_frame = std::make_unique<CMainFrame>(m_account, m_settings, m_prompts, m_actions, m_clock);
    m_frame->setHidingAllowed([this] { return trayAvailable(); });
    m_saveStatus = std::make_unique<SaveStatus>(m_account, *m_frame, m_prompts);
    m_frame->setKeepUnsaved([this] { m_unsavedKeeper.keep(m_account); });
    // The command objects are the frame's children; each installs its handlers as it is made.
    m_commands = new DocumentCommands(m_account, m_settings, m_prompts, m_actions, *m_frame);
    m_commands->setManageDialog([this] {
        CAccountDlg dialog(m_account, m_prompts, CAccountDlg::Mode::Manage, helpOpener(), m_frame.get());
        dialog.exec();
    });
    m_commands->setHelpOpener(helpOpener());
    m_itemCommands = new ItemCommands(m_account, m_settings, m_prompts, m_actions, *m_frame, m_clock);
    m_itemCommands->setHelpOpener(helpOpener());
    new CalendarCommands(m_account, m_actions, *m_frame);
    m_listCommands = new ItemListCommands(m_account, m_actions, *m_frame, *m_itemCommands);
    m_finderCommands =
        new FinderCommands(m_account, m_settings, m_prompts, m_actions, *m_frame, m_clock, *m_listCommands);
    auto* ical = new IcalCommands(m_account, m_prompts, m_actions, *m_frame, m_clock);
    ical->setHelpOpener(helpOpener());
    m_printCommands = new PrintCommands(
        m_account, m_settings, m_prompts, m_actions, *m_itemCommands, *m_listCommands, *m_frame, m_clock);
    m_undoCommands = std::make_unique<UndoCommands>(m_account, m_actions, *m_frame->statusBar());
    m_actions.setHandler(cmd::Preferences, [this] { showPreferences(); });
    if (m_helpPages.available()) {
        m_actions.setHandler(cmd::HelpTopics, [this] { m_helpPages.open(help::None); });
    }
    m_noteCommands = std::make_unique<NoteCommands>(m_account,
                                                    m_settings,
                                                    m_prompts,
                                                    m_actions,
                                                    *m_frame,
                                                    *m_itemCommands,
                                                    m_quickList,
                                                    m_clock,
                                                    platform::makeDesktopWindows());
    m_noteCommands->setItemPrinter(
        [this](const model::ItemRef& item) { m_printCommands->printItem(item.group, item.id); });
    m_reminderShell.onFlashNote = [this](const std::string& group, std::uint32_t id) {
        m_noteCommands->notes().flash(group, id, 4);
        // The reminder's dialog comes next and brings the main window up with it; the note goes in
        // front once the window manager has put them up.
        QTimer::singleShot(0, m_frame.get(), [this, group, id] {
            QWidget* shown = QApplication::activeModalWidget();
            whenWindowIsUp(shown != nullptr ? *shown : static_cast<QWidget&>(*m_frame), [this, group, id] {
                if (CStickyWnd* note = m_noteCommands->notes().findNote(group, id)) {
                    note->raise();
                }
            });
        });
    };
    createCalendars();
    createSpelling();
    createTray();
    createNetwork();
    createMail();
    createSync();
    createTipsAndAbout();
    // Super+S makes a note from anywhere on the desktop, as a second start with "sticky" does.
    m_hotKeys = platform::makeHotKeys();
    m_hotKeys->grab(HotKey::MakeItemAndNote, [this] { m_noteCommands->makeItemAndNote(); });
    // The reminder dialog's Modify Item opens the sheet on its Details page.
    m_reminderShell.onModifyItem = [this](const std::string& group, std::uint32_t id) {
        m_itemCommands->modifyItem(group, id, SheetPage::Details);
    };
    if (m_config.quitWhenClosed) {
        connect(m_frame.get(), &CMainFrame::closed, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    }
    // The end of the session: everything is stored while the session may still be cancelled, and
    // the account is closed when the program really ends.
    connect(qApp, &QGuiApplication::commitDataRequest, m_frame.get(), &CMainFrame::saveSessionState);
    connect(qApp, &QCoreApplication::aboutToQuit, m_frame.get(), &CMainFrame::saveFrameState);
}

void CToDoApp::createCalendars()
{
    m_dayDetails = std::make_unique<DayDetailsWindow>(m_account, m_prompts, m_clock, *m_listCommands, m_frame.get());
    CalendarHost host;
    host.openDayDetails = [this](QDate date, const std::vector<finders::FoundItem>& items) {
        m_dayDetails->show(date, items);
    };
    host.newItemOn = [this](QDate date) {
        if (const std::optional<Time> midnight = fromLocalDateTime({date.year(), date.month(), date.day(), 0, 0, 0})) {
            m_itemCommands->addItem(*midnight);
        }
    };
    m_frame->itemView().calendar()->setHost(host);
    m_calendarPopup = std::make_unique<CalendarPopup>(m_account, m_clock, std::move(host));
}

void CToDoApp::createSpelling()
{
    CItemView& pane = m_frame->itemView();
    pane.preview()->setSpeller(m_speller.get());
    // F7 and the edit menu in the preview are the window's command, which also stores the result.
    pane.preview()->setSpellHandler([this] { m_actions.trigger(cmd::CheckSpelling); });
    m_noteCommands->notes().setSpeller(m_speller.get());
    // Whenever the pane shows an item's message: a read-only preview only keeps the user from
    // typing into it, and a check's corrections are asked for one by one.
    m_actions.setHandler(cmd::CheckSpelling, [this, &pane] {
        if (pane.previewShown()) {
            m_speller->check(*pane.preview(), m_frame.get());
            // The preview may not have had the focus, whose loss would store the changes.
            pane.commitCorrections();
        }
    });
    m_actions.setEnabledRule(cmd::CheckSpelling, [this, &pane] { return m_account.isOpen() && pane.previewShown(); });
}

void CToDoApp::registerCalendarHotKey()
{
    // Super+C opens the pop-up calendar where the pointer is.
    m_hotKeys->grab(HotKey::Calendar, [this] { m_calendarPopup->open(QCursor::pos()); });
}

void CToDoApp::createTray()
{
    TrayHost host;
    host.bringMainWindowToFront = [this] {
        m_frame->bringToFront();
    };
    host.raiseNotes = [this] {
        // After the window manager has put up a window that was hidden, or they go below it.
        whenWindowIsUp(*m_frame, [this] { m_noteCommands->notes().raiseAll(); });
    };
    host.showCalendar = [this](QPoint at) {
        m_calendarPopup->open(at);
    };
    host.chooseQuickListEntry = [this](std::size_t index) {
        m_noteCommands->chooseQuickListEntry(index);
    };
    host.dueTodayCount = [this] {
        return m_account.isOpen() ? finders::countDueToday(m_account, m_clock.now()) : std::size_t{0};
    };
    m_tray =
        std::make_unique<CSystemTray>(m_settings, m_actions, m_quickList, m_account, std::move(host), m_frame.get());
    m_account.addListener(*m_tray);
    m_areaWatch = std::make_unique<platform::NotificationAreaWatch>();
    connect(m_areaWatch.get(),
            &platform::NotificationAreaWatch::changed,
            m_tray.get(),
            &CSystemTray::checkNotificationArea);
    m_actions.setHandler(cmd::ExitFromTray, [this] { m_frame->close(); });
    // A notification area that goes away must not take a hidden window with it.
    connect(m_tray.get(), &CSystemTray::iconShownChanged, this, [this](bool shown) {
        if (!shown && !m_frame->isVisible()) {
            m_frame->bringToFront();
        }
    });
}

void CToDoApp::createMail()
{
    m_desktopMail = std::make_unique<DesktopMailClient>();
    m_smtpMailer = std::make_unique<platform::SmtpMailer>(m_settings);
    m_mailCommands = std::make_unique<MailCommands>(
        m_account, m_settings, m_prompts, m_actions, *m_itemCommands, *m_listCommands, *m_desktopMail, *m_smtpMailer);
    m_reminderShell.onMail = [this](const std::string& /*group*/, const model::CToDoItem& item) {
        m_mailCommands->mailReminder(item);
    };
}

// The configuration may replace the keyring and the server factory independently of each other.
// For the keyring only its read function is tested: if that is empty, both functions come from the
// platform's keyring.
void CToDoApp::createSync()
{
    m_syncCommands = std::make_unique<SyncCommands>(
        m_account,
        m_actions,
        m_config.syncKeyring.read ? m_config.syncKeyring
                                  : SyncKeyring{platform::readKeyringPassword, platform::storeKeyringPassword},
        m_config.syncServer ? m_config.syncServer
                            : ServerFactory([](const std::string& server,
                                               const std::string& user,
                                               const std::string& password) -> std::shared_ptr<sync::CalendarServer> {
                                  return connectCalDav(server, user, password);
                              }),
        m_clock,
        *m_frame);
    m_syncCommands->setHelpOpener(helpOpener());
    // A pass still running at the end is stopped before the account closes under it.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] { m_syncCommands->controller().runner().stop(); });
}

void CToDoApp::showPreferences()
{
    // The tray menu stays usable while the sheet is open: a second choice brings the first forward.
    if (m_preferences) {
        m_preferences->raise();
        m_preferences->activateWindow();
        return;
    }
    // On the heap and watched: the sheet goes with the main window should that close meanwhile.
    m_preferences = new CPreferencesSheet({m_settings,
                                           m_account.groupNames(),
                                           m_prompts,
                                           helpOpener(),
                                           platform::storeSmtpPassword,
                                           [this] {
                                               return m_exchange->listenerStatus();
                                           }},
                                          m_frame.get());
    m_preferences->exec();
    delete m_preferences;
}

void CToDoApp::createNetwork()
{
    m_exchange = std::make_unique<ItemExchange>(
        m_account, m_settings, m_prompts, [this] { return m_frame->groupView().selectedGroup(); });
    // Copies that take no port (tests) stay off the local network altogether.
    m_discovery =
        m_config.listenForItems ? platform::makeServiceDiscovery() : std::make_unique<platform::NullServiceDiscovery>();
    m_exchange->setDiscovery(*m_discovery);
    m_exchange->notices().setOwner(m_frame.get());
    m_networkCommands =
        new NetworkCommands(m_account, m_settings, m_actions, *m_itemCommands, *m_listCommands, *m_exchange);
    m_networkCommands->setComputerChooser([this]() -> std::optional<std::vector<std::string>> {
        CSelectComputersDlg dialog(m_prompts, *m_discovery, helpOpener(), m_frame.get());
        if (dialog.exec() != QDialog::Accepted) {
            return std::nullopt;
        }
        return dialog.chosenComputers();
    });
}

void CToDoApp::startNetworkListener()
{
    if (m_config.listenForItems) {
        m_exchange->startListening();
    }
}

void CToDoApp::openAccountAtStart(const StartOptions& options)
{
    if (options.accountPath.isEmpty()) {
        m_account.start();
    } else {
        // The QString is turned into the bytes the file system uses for names, since the account
        // takes its path as a std::string.
        m_account.openByPath(QFile::encodeName(options.accountPath).toStdString());
    }
}

void CToDoApp::askForAccountForNote()
{
    if (!m_messagePrompts) {
        if (m_prompts.askYesNo(std::string(texts::NoAccountCreateOne))) {
            m_commands->newAccount();
        }
        return;
    }
    m_messagePrompts->askYesNoLater(std::string(texts::NoAccountCreateOne), [this](bool yes) {
        if (yes) {
            m_commands->newAccount();
        }
    });
}

void CToDoApp::finishStartUp()
{
    registerCalendarHotKey();
    // The account opened above has filled the right pane already; only another mode rebuilds it.
    const views::ContentMode mode = m_account.isOpen()
                                        ? views::contentModeFrom(m_settings.get<settings::Setting::RightPaneContent>())
                                        : views::ContentMode::Items;
    if (!m_account.isOpen() || mode != m_frame->itemView().contentMode()) {
        m_frame->itemView().setContentMode(mode);
    }
    m_frame->acceptFolderDrops();
    m_autoSave.applyStoredInterval();
    startNetworkListener();
    if (!showTipOfTheDayAtStartUp()) {
        releaseReminders();
    }
    offerAutostart();
    m_actions.refresh();
}

void CToDoApp::offerAutostart()
{
    // Only the desktop's own message boxes ask; questions answered elsewhere (tests) are not disturbed.
    if (!m_messagePrompts || m_settings.get<settings::Setting::AutostartOffered>()) {
        return;
    }
    m_settings.set<settings::Setting::AutostartOffered>(true);
    auto* box = new QMessageBox(QMessageBox::Question,
                                QStringLiteral("Quorvalen"),
                                QStringLiteral("Start Quorvalen when I log in?"),
                                QMessageBox::Yes | QMessageBox::No,
                                m_frame.get());
    box->setInformativeText(QStringLiteral("Reminders then fire after the computer restarts. You can change this "
                                           "later on the General page of Preferences."));
    box->setDefaultButton(QMessageBox::No);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Not modal: start-up goes on, and a signal still ends the program while it waits.
    box->setWindowModality(Qt::NonModal);
    connect(box, &QMessageBox::finished, this, [box] {
        if (box->clickedButton() == box->button(QMessageBox::Yes)) {
            AutostartEntry(QCoreApplication::applicationFilePath()).setEnabled(true);
        }
    });
    box->show();
}

// Reached either directly from finishStartUp() or when the start-up tip closes, never both in one
// start. The queue must be attached to the account, clock and shell before it is released.
void CToDoApp::releaseReminders()
{
    // Until now no reminder may fire, even one that was already due; the first check comes with
    // the queue's next tick.
    m_reminderQueue.attach({m_account, m_clock, m_settings, m_reminderShell, m_prompts, m_reminderShell});
    m_reminderQueue.release();
}

void CToDoApp::createTipsAndAbout()
{
    m_actions.setHandler(cmd::TipOfTheDay, [this] {
        CTipDlg dialog(locateDataFile(QStringLiteral("tips.txt")), m_settings, m_frame.get());
        dialog.exec();
    });
    m_actions.setHandler(cmd::About, [this] {
        CAboutDlg dialog(m_frame.get());
        dialog.exec();
    });
}

// Returns true only if the dialog was opened and has taken over the release of the reminders.
// Every path that returns false leaves that to the caller; a new early return must keep to this,
// or reminders would stay silent.
bool CToDoApp::showTipOfTheDayAtStartUp()
{
    if (!m_config.tipsAtStartUp) {
        return false;
    }
    // Constructing the dialog reads the next tip, so the tips move on at every start, shown or not.
    auto* dialog = new CTipDlg(locateDataFile(QStringLiteral("tips.txt")), m_settings, m_frame.get());
    if (!dialog->showAtStartUp()) {
        delete dialog;
        return false;
    }
    // Not exec(): start-up returns to the event loop, and the reminders wait for the dialog.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &QDialog::finished, this, &CToDoApp::releaseReminders);
    dialog->open();
    return true;
}

// Serves what a later start of the program asks for. A request that arrives before createFrame()
// has made the window is dropped. Sticky takes the same path as the Super+S hotkey.
void CToDoApp::handleRequest(SingleInstance::Request request)
{
    if (!m_frame) {
        return;
    }
    switch (request) {
    case SingleInstance::Request::Show:
        m_frame->bringToFront();
        break;
    case SingleInstance::Request::Sticky:
        m_noteCommands->makeItemAndNote();
        break;
    }
}

} // namespace quorvalen::gui
