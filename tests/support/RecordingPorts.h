#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/model/AccountListener.h"
#include "core/model/AccountLock.h"
#include "core/model/AccountPorts.h"

// Fakes of the account's ports that remember what they were told, so tests can check which
// views, notes and questions the account kept in step.
namespace quorvalen::test {

using ItemKey = std::pair<std::string, std::uint32_t>;

// Writes down every event of the account, in order, as short texts: "opened", "aboutToSave",
// "closing", "closed", "group+ Work", "group- Work", "group Work>Jobs", "items+ Work/2",
// "items- Work/1 Work/2", "items~ Work/2"; the masks of changed items are kept beside.
class RecordingListener final : public model::AccountListener
{
public:
    void accountOpened(const model::CToDoAccount& account) override;
    void accountAboutToSave(const model::CToDoAccount& account) override;
    void accountClosing(const model::CToDoAccount& account) override;
    void accountClosed(const model::CToDoAccount& account) override;
    void groupAdded(const model::CToDoAccount& account, const std::string& group) override;
    void groupRemoved(const model::CToDoAccount& account, const std::string& group) override;
    void
    groupRenamed(const model::CToDoAccount& account, const std::string& oldName, const std::string& newName) override;
    void itemsAdded(const model::CToDoAccount& account, const std::vector<model::ItemRef>& items) override;
    void itemsChanged(const model::CToDoAccount& account, const std::vector<model::ChangedItem>& items) override;
    void itemsRemoved(const model::CToDoAccount& account, const std::vector<model::ItemRef>& items) override;

    [[nodiscard]] bool saw(const std::string& event) const;
    // Everything announced as changed about the item so far.
    [[nodiscard]] model::ItemChanges changesOf(const std::string& group, std::uint32_t id) const;
    void clear();

    std::vector<std::string> events;
    std::vector<model::ChangedItem> changes;
};

// Answers questions from a script (Yes when the script runs out) and records every message.
class ScriptedPrompts final : public model::UserPrompts
{
public:
    bool askYesNo(const std::string& question) override;
    void inform(const std::string& message, model::MessageIcon icon) override;
    std::optional<std::string> chooseAccount() override;
    std::optional<std::string> askNewAccountName() override;

    std::deque<bool> answers;
    std::deque<std::optional<std::string>> chosenAccounts;
    std::deque<std::optional<std::string>> newAccountNames;
    std::vector<std::string> questions;
    std::vector<std::pair<std::string, model::MessageIcon>> messages;
};

// A lock that can be told to refuse, every folder or some; remembers which folder it holds.
class FakeAccountLock final : public model::AccountLock
{
public:
    bool acquire(const std::string& accountFolder) override;
    void release() override { held.reset(); }

    bool refuse = false;
    std::set<std::string> refused;
    std::optional<std::string> held;
    std::vector<std::string> acquired;
};

} // namespace quorvalen::test
