/*
 * Turns calls on the account's ports into plain data that tests can read back, and feeds prepared
 * replies the other way. The listener appends one text per callback to a shared log and keeps the
 * change masks beside it, to be merged per item later. The prompts take replies from the front of
 * queues, and the lock checks its refusal settings before it grants a folder.
 */
#include "support/RecordingPorts.h"

#include <algorithm>

namespace quorvalen::test {

namespace {

// An empty list gives the prefix alone, with no trailing space.
std::string refsText(const char* prefix, const std::vector<model::ItemRef>& items)
{
    std::string text = prefix;
    for (const model::ItemRef& item : items) {
        text += ' ' + item.group + '/' + std::to_string(item.id);
    }
    return text;
}

} // namespace

void RecordingListener::accountOpened(const model::CToDoAccount& /*account*/)
{
    events.emplace_back("opened");
}

void RecordingListener::accountAboutToSave(const model::CToDoAccount& /*account*/)
{
    events.emplace_back("aboutToSave");
}

void RecordingListener::accountClosing(const model::CToDoAccount& /*account*/)
{
    events.emplace_back("closing");
}

void RecordingListener::accountClosed(const model::CToDoAccount& /*account*/)
{
    events.emplace_back("closed");
}

void RecordingListener::groupAdded(const model::CToDoAccount& /*account*/, const std::string& group)
{
    events.push_back("group+ " + group);
}

void RecordingListener::groupRemoved(const model::CToDoAccount& /*account*/, const std::string& group)
{
    events.push_back("group- " + group);
}

void RecordingListener::groupRenamed(const model::CToDoAccount& /*account*/,
                                     const std::string& oldName,
                                     const std::string& newName)
{
    events.push_back("group " + oldName + '>' + newName);
}

void RecordingListener::itemsAdded(const model::CToDoAccount& /*account*/, const std::vector<model::ItemRef>& items)
{
    events.push_back(refsText("items+", items));
}

void RecordingListener::itemsChanged(const model::CToDoAccount& /*account*/,
                                     const std::vector<model::ChangedItem>& items)
{
    std::vector<model::ItemRef> refs;
    for (const model::ChangedItem& changed : items) {
        refs.push_back(changed.item);
        // The event text shows only which items changed, so the full entry is kept for
        // changesOf().
        changes.push_back(changed);
    }
    events.push_back(refsText("items~", refs));
}

void RecordingListener::itemsRemoved(const model::CToDoAccount& /*account*/, const std::vector<model::ItemRef>& items)
{
    events.push_back(refsText("items-", items));
}

bool RecordingListener::saw(const std::string& event) const
{
    // Compares the whole text: after "items+ Work/1 Work/2", asking for "items+ Work/2" gives
    // false.
    return std::find(events.begin(), events.end(), event) != events.end();
}

model::ItemChanges RecordingListener::changesOf(const std::string& group, std::uint32_t id) const
{
    model::ItemChanges all;
    for (const model::ChangedItem& changed : changes) {
        if (changed.item.group == group && changed.item.id == id) {
            // Merges the masks of separate announcements. Entries keep the group name they were
            // announced with, so changes logged before a rename are found only under the old name.
            all = all | changed.what;
        }
    }
    return all;
}

void RecordingListener::clear()
{
    events.clear();
    changes.clear();
}

bool ScriptedPrompts::askYesNo(const std::string& question)
{
    // Recorded before the script is consulted, so questions that get the default answer are logged
    // too. With answers holding just one false, the first question gets false and the second true.
    questions.push_back(question);
    if (answers.empty()) {
        return true;
    }
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
}

void ScriptedPrompts::inform(const std::string& message, model::MessageIcon icon)
{
    messages.emplace_back(message, icon);
}

std::optional<std::string> ScriptedPrompts::chooseAccount()
{
    if (chosenAccounts.empty()) {
        return std::nullopt;
    }
    // An entry may itself be nullopt, which scripts an empty reply ahead of later choices.
    std::optional<std::string> chosen = chosenAccounts.front();
    chosenAccounts.pop_front();
    return chosen;
}

std::optional<std::string> ScriptedPrompts::askNewAccountName()
{
    if (newAccountNames.empty()) {
        return std::nullopt;
    }
    std::optional<std::string> name = newAccountNames.front();
    newAccountNames.pop_front();
    return name;
}

bool FakeAccountLock::acquire(const std::string& accountFolder)
{
    // Like the real lock, taking another folder's lock lets go of the one held.
    if (held != accountFolder) {
        held.reset();
    }
    // A refusal comes after the release above: holding A and being refused B leaves held empty,
    // while being refused A again leaves A held.
    if (refuse || refused.contains(accountFolder)) {
        return false;
    }
    held = accountFolder;
    acquired.push_back(accountFolder);
    return true;
}

} // namespace quorvalen::test
