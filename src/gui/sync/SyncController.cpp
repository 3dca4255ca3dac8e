/*
 * Turns edits of the account, a periodic timer and direct requests into calls of
 * SyncRunner::syncNow, and shows on a label how each pass went. Account notifications meet in
 * changed(), which restarts a one-shot timer; both timers end in syncNow. The copy in m_settings
 * decides whether the timers run, so reload() has to be called once new settings are saved, or the
 * old timing goes on. The runner's signals lead back here, to the label and, after a rename, to a
 * fresh read of the settings.
 */
#include "gui/sync/SyncController.h"

#include <QDateTime>
#include <QLabel>

#include "core/model/ToDoAccount.h"
#include "core/sync/SyncFiles.h"

namespace quorvalen::gui {

namespace {

constexpr int ChangeDelayMs = 20 * 1000;
// Counted in QChars, with the ellipsis included: a reason of 60 is shown whole, one of 61 as its
// first 59 and "…".
constexpr int MaxStatusReason = 60;

} // namespace

SyncController::SyncController(model::CToDoAccount& account,
                               SyncKeyring keyring,
                               ServerFactory makeServer,
                               const Clock& clock,
                               QWidget* statusParent)
    : m_account(account)
    , m_runner(account, std::move(keyring), std::move(makeServer), clock)
    , m_status(new QLabel(statusParent))
{
    m_status->setObjectName(QStringLiteral("syncStatus"));
    // A repeating timer would go on syncing at this interval after a single edit.
    m_changed.setSingleShot(true);
    m_changed.setInterval(ChangeDelayMs);
    connect(&m_changed, &QTimer::timeout, this, &SyncController::syncNow);
    connect(&m_periodic, &QTimer::timeout, this, &SyncController::syncNow);
    connect(&m_runner, &SyncRunner::passStarted, this, [this] { m_status->setText(QStringLiteral("Syncing…")); });
    connect(&m_runner, &SyncRunner::passFinished, this, &SyncController::showOutcome);
    // A rename can change the group names held in the settings, so the copy is read again.
    // reload() would not do here: it also stops the change timer, and the pass waiting for that
    // edit would be lost.
    connect(&m_runner, &SyncRunner::syncFilesRenamed, this, [this] {
        if (m_account.isOpen()) {
            m_settings = sync::loadSyncSettings(m_account.path());
        }
    });
    m_account.addListener(*this);
    // An account that is already open sends no accountOpened, so its settings are taken up here.
    reload();
}

SyncController::~SyncController()
{
    // While the settings the runner's last signals reach are still here.
    m_runner.stop();
    m_account.removeListener(*this);
}

void SyncController::reload()
{
    m_settings = m_account.isOpen() ? sync::loadSyncSettings(m_account.path()) : sync::SyncSettings{};
    // Both timers stop first, so a pass still pending for the former account or settings is
    // dropped, and without a server neither starts again.
    m_changed.stop();
    m_periodic.stop();
    if (m_settings.server.empty()) {
        return;
    }
    // 0 means no periodic sync, the "Off" of the dialog. 15 minutes become 900,000 ms.
    if (m_settings.intervalMinutes > 0) {
        m_periodic.start(m_settings.intervalMinutes * 60 * 1000);
    }
}

void SyncController::accountOpened(const model::CToDoAccount& /*account*/)
{
    // The last outcome belongs to the account that was open before.
    m_status->clear();
    m_status->setToolTip({});
    reload();
}

void SyncController::accountClosed(const model::CToDoAccount& /*account*/)
{
    m_status->clear();
    m_status->setToolTip({});
    reload();
}

void SyncController::groupAdded(const model::CToDoAccount& /*account*/, const std::string& /*group*/)
{
    changed();
}

void SyncController::groupRemoved(const model::CToDoAccount& /*account*/, const std::string& /*group*/)
{
    changed();
}

void SyncController::groupRenamed(const model::CToDoAccount& /*account*/,
                                  const std::string& oldName,
                                  const std::string& newName)
{
    // Without this the next pass would see the group under its new name as a new one, and the
    // old one as deleted. A rename the pass made itself (following the server) is in its files.
    if (!m_runner.applyingPass()) {
        // The path is handed over now because the rename may have to wait for a running job, and
        // another account may be open by then.
        m_runner.renameGroup(m_account.path(), oldName, newName);
    }
    changed();
}

void SyncController::itemsAdded(const model::CToDoAccount& /*account*/, const std::vector<model::ItemRef>& /*items*/)
{
    changed();
}

void SyncController::itemsChanged(const model::CToDoAccount& /*account*/,
                                  const std::vector<model::ChangedItem>& /*items*/)
{
    changed();
}

void SyncController::itemsRemoved(const model::CToDoAccount& /*account*/, const std::vector<model::ItemRef>& /*items*/)
{
    changed();
}

void SyncController::changed()
{
    // What a pass brings in is no reason for another pass.
    if (!m_settings.onChange || m_settings.server.empty() || m_runner.applyingPass()) {
        return;
    }
    // Starting a running timer begins its delay anew: with 20 s, edits at 0 s and 15 s lead to one
    // pass at 35 s.
    m_changed.start();
}

void SyncController::showOutcome(const SyncOutcome& outcome)
{
    // The time is in seconds since the epoch and is shown in local time.
    const QString time = QDateTime::fromSecsSinceEpoch(outcome.when).toString(QStringLiteral("HH:mm"));
    if (outcome.ok) {
        m_status->setText(QStringLiteral("Synced ") + time);
    } else {
        // A long reason would widen the window; the tooltip has it whole.
        QString reason = QString::fromStdString(outcome.error);
        if (reason.size() > MaxStatusReason) {
            reason = reason.left(MaxStatusReason - 1) + QStringLiteral("…");
        }
        m_status->setText(QStringLiteral("Sync failed: ") + reason);
    }
    const sync::PassSummary& s = outcome.summary;
    QString tip = QStringLiteral("Last sync %1: %2 sent, %3 received, %4 deleted, %5 conflicts")
                      .arg(time)
                      .arg(s.sent)
                      .arg(s.received)
                      .arg(s.deleted)
                      .arg(s.conflicts);
    // For a failure from SyncRunner::fail the list holds the same reason as the status text, which
    // is how the tooltip comes to have it uncut.
    for (const std::string& error : s.errors) {
        tip += QLatin1Char('\n') + QString::fromStdString(error);
    }
    for (const std::string& notice : s.notices) {
        tip += QLatin1Char('\n') + QString::fromStdString(notice);
    }
    m_status->setToolTip(tip);
}

} // namespace quorvalen::gui
