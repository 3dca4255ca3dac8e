#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/model/ToDoAccount.h"
#include "core/sync/SyncEngine.h"

namespace quorvalen::sync {

// Where a new item went: its id and creation time, and the digest of its own fields (which the
// device's defaults for new items decide where the to-do says nothing of them).
struct CreatedItem
{
    std::uint32_t id = 0;
    Time created = 0;
    Fingerprint own = 0;
};

// The account as a sync pass sees it. The desktop serves it on its own thread, so that the pass
// changes the open account through the document rather than its files.
class LocalSide
{
public:
    LocalSide() = default;
    LocalSide(const LocalSide&) = delete;
    LocalSide& operator=(const LocalSide&) = delete;
    virtual ~LocalSide() = default;

    virtual std::string accountName() = 0;
    virtual std::vector<std::string> groupNames() = 0;
    // Groups whose files could not be read whole: what they lack must not be taken as deleted.
    virtual std::vector<std::string> damagedGroups() { return {}; }
    // Empty when the group does not exist any more.
    virtual std::vector<model::CToDoItem> items(const std::string& group) = 0;
    virtual bool addGroup(const std::string& name) = 0;
    // Deletes a group with its items (its collection went on the server).
    virtual bool removeGroup(const std::string& name) = 0;
    // Renames a group (its collection was renamed on the server); saved at once.
    virtual bool renameGroup(const std::string& oldName, const std::string& newName) = 0;
    // Makes the changes; for each Create and AddCopy, in order, where the new item went.
    virtual std::vector<CreatedItem> apply(const std::string& group, const std::vector<LocalOp>& ops) = 0;
    // Writes what changed to disk; the sync state is only saved after this succeeded.
    virtual bool save() = 0;
    // True once the account went away under the pass (closed, or another one opened): what the
    // calls answered since then says nothing about the account, so the pass must not act on it.
    virtual bool lost() { return false; }
};

// The local side over an open account document.
class AccountLocalSide final : public LocalSide
{
public:
    explicit AccountLocalSide(model::CToDoAccount& account)
        : m_account(account)
    {}

    std::string accountName() override { return m_account.accountName(); }
    std::vector<std::string> groupNames() override { return m_account.groupNames(); }
    std::vector<std::string> damagedGroups() override
    {
        return {m_account.damagedGroups().begin(), m_account.damagedGroups().end()};
    }
    std::vector<model::CToDoItem> items(const std::string& group) override { return m_account.itemsOfGroup(group); }
    bool addGroup(const std::string& name) override
    {
        const model::CToDoAccount::UnrecordedScope unrecorded(m_account);
        return m_account.addGroup(name);
    }
    bool removeGroup(const std::string& name) override
    {
        const model::CToDoAccount::UnrecordedScope unrecorded(m_account);
        return m_account.removeGroup(name);
    }
    bool renameGroup(const std::string& oldName, const std::string& newName) override
    {
        const model::CToDoAccount::UnrecordedScope unrecorded(m_account);
        return m_account.renameGroup(oldName, newName);
    }
    std::vector<CreatedItem> apply(const std::string& group, const std::vector<LocalOp>& ops) override;
    bool save() override;

private:
    model::CToDoAccount& m_account;
};

} // namespace quorvalen::sync
