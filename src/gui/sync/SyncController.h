#pragma once

#include <QObject>
#include <QTimer>

#include "core/model/AccountListener.h"
#include "core/sync/SyncSettings.h"
#include "gui/sync/SyncRunner.h"

class QLabel;
class QWidget;

namespace quorvalen::gui {

// When the open account is synced, and what the status bar says about it: every N minutes, a
// little after the last change when asked to, and on Sync Now. Failures are told on the status
// line only; nothing pops up.
class SyncController final
    : public QObject
    , private model::AccountListener
{
    Q_OBJECT

public:
    // statusParent holds the status line (the main window's status bar).
    SyncController(model::CToDoAccount& account,
                   SyncKeyring keyring,
                   ServerFactory makeServer,
                   const Clock& clock,
                   QWidget* statusParent);
    ~SyncController() override;
    SyncController(const SyncController&) = delete;
    SyncController& operator=(const SyncController&) = delete;

    [[nodiscard]] SyncRunner& runner() { return m_runner; }
    [[nodiscard]] QLabel* statusLine() const { return m_status; }
    [[nodiscard]] bool hasServer() const { return m_account.isOpen() && !m_settings.server.empty(); }
    [[nodiscard]] const sync::SyncSettings& settings() const { return m_settings; }

    void syncNow() { m_runner.syncNow(); }
    // The account's sync settings were changed: the timers follow them.
    void reload();
    // How long after the last change the pass starts; 20 s unless a test says otherwise.
    void setChangeDelay(int milliseconds) { m_changed.setInterval(milliseconds); }
    [[nodiscard]] const QTimer& periodicTimer() const { return m_periodic; }
    [[nodiscard]] const QTimer& changeTimer() const { return m_changed; }

private:
    void accountOpened(const model::CToDoAccount& account) override;
    void accountClosed(const model::CToDoAccount& account) override;
    void groupAdded(const model::CToDoAccount& account, const std::string& group) override;
    void groupRemoved(const model::CToDoAccount& account, const std::string& group) override;
    void
    groupRenamed(const model::CToDoAccount& account, const std::string& oldName, const std::string& newName) override;
    void itemsAdded(const model::CToDoAccount& account, const std::vector<model::ItemRef>& items) override;
    void itemsChanged(const model::CToDoAccount& account, const std::vector<model::ChangedItem>& items) override;
    void itemsRemoved(const model::CToDoAccount& account, const std::vector<model::ItemRef>& items) override;
    // An edit of the user's: the debounced pass starts again from now.
    void changed();
    void showOutcome(const SyncOutcome& outcome);

    model::CToDoAccount& m_account;
    SyncRunner m_runner;
    sync::SyncSettings m_settings;
    QTimer m_periodic;
    QTimer m_changed;
    QLabel* m_status;
};

} // namespace quorvalen::gui
