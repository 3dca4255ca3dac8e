#pragma once

#include <memory>
#include <string>

#include <QObject>

#include "core/model/AccountListener.h"
#include "core/sync/LocalSide.h"

namespace quorvalen::gui {

// The open account as a sync pass on a worker thread sees it: every call is carried out on the
// GUI thread through the live account, so that the views hear each change as they hear the
// user's. Once the account closes, another one opens, or the program ends, the calls fail and
// the pass stops without saving its state; so it does when a group is renamed or deleted under
// it, which would otherwise make it take the group's items for deleted ones.
class AccountBridge final
    : public QObject
    , private model::AccountListener
{
    Q_OBJECT

public:
    explicit AccountBridge(model::CToDoAccount& account, QObject* parent = nullptr);
    ~AccountBridge() override;

    // A pass begins on the account open now.
    void begin();
    // Fails every call from now on (the program ends).
    void shut();
    // True while a pass's changes are made: the change events then come from the sync itself.
    [[nodiscard]] bool applying() const { return m_applying; }
    // True when the pass was stopped by a group renamed or deleted under it: it is to run again.
    [[nodiscard]] bool interrupted() const { return m_interrupted; }
    // For the worker thread; must not outlive the bridge.
    [[nodiscard]] std::unique_ptr<sync::LocalSide> workerSide();

private:
    class WorkerSide;

    void accountOpened(const model::CToDoAccount& account) override;
    void accountClosing(const model::CToDoAccount& account) override;
    void accountClosed(const model::CToDoAccount& account) override;
    void groupRemoved(const model::CToDoAccount& account, const std::string& group) override;
    void
    groupRenamed(const model::CToDoAccount& account, const std::string& oldName, const std::string& newName) override;
    void interrupt();

    model::CToDoAccount& m_account;
    sync::AccountLocalSide m_local;
    bool m_lost = true;
    bool m_applying = false;
    bool m_interrupted = false;
};

} // namespace quorvalen::gui
