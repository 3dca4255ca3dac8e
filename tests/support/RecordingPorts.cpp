#include "support/RecordingPorts.h"

#include <algorithm>

namespace quorvalen::test {

void RecordingGroupTree::addGroup(const std::string& name)
{
    groups.push_back(name);
}

void RecordingGroupTree::removeGroup(const std::string& name)
{
    std::erase(groups, name);
}

void RecordingGroupTree::clear()
{
    groups.clear();
    items.clear();
    selected.clear();
    ++clears;
}

void RecordingGroupTree::selectGroup(const std::string& name)
{
    selected = name;
    selectCalls.push_back(name);
}

void RecordingGroupTree::addItem(const std::string& group, std::uint32_t id)
{
    items.emplace(group, id);
}

void RecordingGroupTree::removeItem(const std::string& group, std::uint32_t id)
{
    items.erase({group, id});
}

void RecordingGroupTree::removeAllItems(const std::string& group)
{
    std::erase_if(items, [&](const ItemKey& key) { return key.first == group; });
}

void RecordingGroupTree::refreshItem(const std::string& group, std::uint32_t id)
{
    refreshed.emplace_back(group, id);
}

void RecordingGroupTree::renameItem(const std::string& group, std::uint32_t id)
{
    refreshed.emplace_back(group, id);
}

void RecordingNoteList::open(const std::string& group, const model::CToDoItem& item)
{
    opened.emplace_back(group, item);
    openNow.emplace(group, item.id);
}

void RecordingNoteList::close(const std::string& group, std::uint32_t id)
{
    closed.emplace_back(group, id);
    openNow.erase({group, id});
}

void RecordingNoteList::refresh(const std::string& group, const model::CToDoItem& item)
{
    if (isOpen(group, item.id)) {
        refreshedNotes.emplace_back(group, item);
    }
}

void RecordingNoteList::closeAll()
{
    openNow.clear();
}

void RecordingNoteList::storeAndCloseAll()
{
    ++storeAndCloseAlls;
    openNow.clear();
}

bool RecordingNoteList::isOpen(const std::string& group, std::uint32_t id) const
{
    return openNow.contains({group, id});
}

void RecordingFrame::showTodayWindow()
{
    todayVisible = true;
    ++todayShows;
}

bool ScriptedPrompts::askYesNo(const std::string& question)
{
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
    if (refuse || refused.contains(accountFolder)) {
        return false;
    }
    held = accountFolder;
    acquired.push_back(accountFolder);
    return true;
}

} // namespace quorvalen::test
