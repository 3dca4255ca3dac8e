/*
 * Lets a sync pass on a worker thread use an account that belongs to the bridge's thread.
 * WorkerSide queues each call there, waits while it runs on m_local, and returns the result. The
 * bridge listens to the account and sets m_lost when it opens or closes, or when a group is
 * removed or renamed from elsewhere; the next call finds that, does nothing and sets the worker's
 * own flag. begin() has to come before a pass, as the bridge starts out lost.
 */
#include "gui/sync/AccountBridge.h"

#include <utility>

#include "core/model/ToDoAccount.h"

namespace quorvalen::gui {

// Runs each call on the bridge's thread and waits for it; the worker is blocked meanwhile, so the
// answers and the lost flag need no lock.
class AccountBridge::WorkerSide final : public sync::LocalSide
{
public:
    explicit WorkerSide(AccountBridge& bridge)
        : m_bridge(bridge)
    {}

    std::string accountName() override
    {
        std::string name;
        call([&](sync::LocalSide& local) { name = local.accountName(); });
        return name;
    }
    std::vector<std::string> groupNames() override
    {
        std::vector<std::string> names;
        call([&](sync::LocalSide& local) { names = local.groupNames(); });
        return names;
    }
    std::vector<std::string> damagedGroups() override
    {
        std::vector<std::string> names;
        call([&](sync::LocalSide& local) { names = local.damagedGroups(); });
        return names;
    }
    std::vector<model::CToDoItem> items(const std::string& group) override
    {
        std::vector<model::CToDoItem> items;
        call([&](sync::LocalSide& local) { items = local.items(group); });
        return items;
    }
    bool addGroup(const std::string& name) override
    {
        bool added = false;
        // The true marks a call that changes the account, so that group events raised during it
        // are not taken for an interruption.
        call([&](sync::LocalSide& local) { added = local.addGroup(name); }, true);
        return added;
    }
    bool removeGroup(const std::string& name) override
    {
        bool removed = false;
        call([&](sync::LocalSide& local) { removed = local.removeGroup(name); }, true);
        return removed;
    }
    bool renameGroup(const std::string& oldName, const std::string& newName) override
    {
        bool renamed = false;
        call([&](sync::LocalSide& local) { renamed = local.renameGroup(oldName, newName); }, true);
        return renamed;
    }
    std::vector<sync::CreatedItem> apply(const std::string& group, const std::vector<sync::LocalOp>& ops) override
    {
        std::vector<sync::CreatedItem> created;
        call([&](sync::LocalSide& local) { created = local.apply(group, ops); }, true);
        return created;
    }
    bool save() override
    {
        bool saved = false;
        call([&](sync::LocalSide& local) { saved = local.save(); }, true);
        return saved;
    }
    // Results stay at their defaults once this is true, so an empty list of groups may only mean
    // that the account is gone: ask here before relying on it. The flag is never cleared, so a
    // later begin() does not revive this object.
    bool lost() override { return m_lost; }

private:
    template <typename Work>
    void call(Work work, bool changes = false)
    {
        if (m_lost) {
            return;
        }
        AccountBridge& bridge = m_bridge;
        bool& lost = m_lost;
        // Capturing locals by reference works because the call returns only after the lambda has
        // run. It must not be made from the bridge's own thread, which would wait for itself.
        QMetaObject::invokeMethod(
            &bridge,
            [&bridge, &lost, &work, changes] {
                // Tested on the bridge's thread, just before the work: the account may have closed
                // while the call was queued.
                if (bridge.m_lost) {
                    lost = true;
                    return;
                }
                bridge.m_applying = changes;
                work(bridge.m_local);
                bridge.m_applying = false;
            },
            Qt::BlockingQueuedConnection);
    }

    AccountBridge& m_bridge;
    bool m_lost = false;
};

AccountBridge::AccountBridge(model::CToDoAccount& account, QObject* parent)
    : QObject(parent)
    , m_account(account)
    , m_local(account)
{
    m_account.addListener(*this);
}

AccountBridge::~AccountBridge()
{
    m_account.removeListener(*this);
}

void AccountBridge::begin()
{
    // Without an open account the pass is lost from the start, and its first call finds out.
    m_lost = !m_account.isOpen();
    m_interrupted = false;
}

void AccountBridge::shut()
{
    m_lost = true;
}

std::unique_ptr<sync::LocalSide> AccountBridge::workerSide()
{
    return std::make_unique<WorkerSide>(*this);
}

// The same object now holds another account's data, so a pass begun earlier must not go on with
// it.
void AccountBridge::accountOpened(const model::CToDoAccount& /*account*/)
{
    m_lost = true;
}

void AccountBridge::accountClosing(const model::CToDoAccount& /*account*/)
{
    m_lost = true;
}

void AccountBridge::accountClosed(const model::CToDoAccount& /*account*/)
{
    m_lost = true;
}

void AccountBridge::groupRemoved(const model::CToDoAccount& /*account*/, const std::string& /*group*/)
{
    interrupt();
}

void AccountBridge::groupRenamed(const model::CToDoAccount& /*account*/,
                                 const std::string& /*oldName*/,
                                 const std::string& /*newName*/)
{
    interrupt();
}

void AccountBridge::interrupt()
{
    // The pass's own changes are part of its plan.
    if (m_applying || m_lost) {
        return;
    }
    m_lost = true;
    m_interrupted = true;
}

} // namespace quorvalen::gui
