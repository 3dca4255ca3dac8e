#include "gui/app/ToDoApp.h"

#include <algorithm>
#include <filesystem>

#include <QApplication>
#include <QFile>
#include <QScreen>
#include <QSystemTrayIcon>

#include "core/base/Text.h"
#include "gui/app/AppTexts.h"
#include "gui/app/DocumentCommands.h"
#include "gui/app/MainFrame.h"
#include "gui/app/StartOptions.h"
#include "gui/common/MessagePrompts.h"
#include "gui/common/QtConvert.h"
#include "gui/views/GroupView.h"
#include "gui/views/ItemView.h"

namespace quorvalen::gui {

namespace fs = std::filesystem;

namespace {

// The desktop's GUI font, the default "Note Font".
LogFont desktopFont()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int dpi = screen != nullptr ? qRound(screen->logicalDotsPerInchY()) : 96;
    return toLogFont(QApplication::font(), dpi);
}

QString settingsFile(const AppConfig& config)
{
    return config.settingsFile.isEmpty() ? platform::QSettingsBackend::defaultFilePath() : config.settingsFile;
}

} // namespace

CToDoApp::CToDoApp(AppConfig config)
    : CToDoApp(std::move(config), nullptr, nullptr)
{}

CToDoApp::CToDoApp(AppConfig config, model::UserPrompts& prompts, const Clock& clock)
    : CToDoApp(std::move(config), &prompts, &clock)
{}

CToDoApp::CToDoApp(AppConfig config, model::UserPrompts* prompts, const Clock* clock)
    : m_config(std::move(config))
    , m_clock(clock != nullptr ? *clock : m_systemClock)
    , m_settingsBackend(settingsFile(m_config))
    , m_settings(m_settingsBackend, desktopFont())
    , m_messagePrompts(prompts != nullptr ? nullptr
                                          : std::make_unique<MessagePrompts>([this] { return m_frame.get(); },
                                                                             [this] { return accountNames(); }))
    , m_prompts(prompts != nullptr ? *prompts : *m_messagePrompts)
    , m_account(m_config.dataFolder, {m_settings, m_clock, m_lock, m_reminderQueue, m_quickList, m_prompts})
    , m_autoSave(m_account)
    , m_reminderShell(m_settings, m_clock, [this]() -> QWidget* { return m_frame.get(); })
{
    m_reminderShell.drive(m_reminderQueue);
}

CToDoApp::~CToDoApp()
{
    // The views go before the account that points at them.
    m_account.attachViews({});
}

std::vector<std::string> CToDoApp::accountNames() const
{
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(m_config.dataFolder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (it->is_directory(error) && fs::is_regular_file(it->path() / (name + ".acf"), error)) {
            names.push_back(name);
        }
    }
    std::sort(
        names.begin(), names.end(), [](const std::string& a, const std::string& b) { return compareNoCase(a, b) < 0; });
    return names;
}

bool CToDoApp::trayAvailable() const
{
    return m_config.trayAvailable ? m_config.trayAvailable() : QSystemTrayIcon::isSystemTrayAvailable();
}

void CToDoApp::start(const StartOptions& options)
{
    createFrame();
    openAccountAtStart(options);
    m_frame->restorePlacement();
    if (options.sticky) {
        if (m_account.isOpen()) {
            m_commands->makeItemOnRequest();
        } else {
            askForAccountForNote();
        }
    }
    finishStartUp();
}

void CToDoApp::createFrame()
{
    m_frame = std::make_unique<CMainFrame>(m_account, m_settings, m_prompts, m_actions, m_clock);
    m_frame->setHidingAllowed([this] { return trayAvailable(); });
    m_account.attachViews({&m_frame->groupView(), &m_frame->itemView(), nullptr, m_frame.get()});
    m_commands = new DocumentCommands(m_account, m_settings, m_prompts, m_actions, *m_frame);
    if (m_config.quitWhenClosed) {
        connect(m_frame.get(), &CMainFrame::closed, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    }
    // The end of the session: everything is stored while the session may still be cancelled, and
    // the account is closed when the program really ends.
    connect(qApp, &QGuiApplication::commitDataRequest, m_frame.get(), &CMainFrame::saveSessionState);
    connect(qApp, &QCoreApplication::aboutToQuit, m_frame.get(), &CMainFrame::saveFrameState);
}

void CToDoApp::openAccountAtStart(const StartOptions& options)
{
    if (options.accountPath.isEmpty()) {
        m_account.start();
    } else {
        m_account.openByPath(QFile::encodeName(options.accountPath).toStdString());
    }
}

void CToDoApp::askForAccountForNote()
{
    if (m_prompts.askYesNo(std::string(texts::NoAccountCreateOne))) {
        m_commands->newAccount();
    }
}

void CToDoApp::finishStartUp()
{
    CItemView& pane = m_frame->itemView();
    pane.setContentMode(0);
    registerCalendarHotKey();
    if (m_account.isOpen()) {
        pane.setContentMode(m_settings.rightPaneContent());
    }
    m_frame->acceptFolderDrops();
    m_autoSave.applyInterval(m_settings.autoSaveInterval());
    startNetworkListener();
    showTipOfTheDayAtStartUp();
    // Until now no reminder may fire, even one that was already due; the first check comes with
    // the queue's next tick.
    m_reminderQueue.attach({m_account, m_clock, m_settings, m_reminderShell, m_prompts, m_reminderShell});
    m_reminderQueue.release();
    m_actions.refresh();
}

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
        m_commands->makeItemOnRequest();
        break;
    }
}

} // namespace quorvalen::gui
