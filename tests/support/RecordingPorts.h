#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/model/AccountLock.h"
#include "core/model/AccountPorts.h"

// Fakes of the account's ports that remember what they were told, so tests can check which
// views, notes and questions the account kept in step.
namespace quorvalen::test {

using ItemKey = std::pair<std::string, std::uint32_t>;

class RecordingGroupTree final : public model::GroupTreeView
{
public:
    void addGroup(const std::string& name) override;
    void removeGroup(const std::string& name) override;
    void clear() override;
    void selectGroup(const std::string& name) override;
    [[nodiscard]] std::string selectedGroup() const override { return selected; }
    void addItem(const std::string& group, std::uint32_t id) override;
    void removeItem(const std::string& group, std::uint32_t id) override;
    void removeAllItems(const std::string& group) override;
    void refreshItem(const std::string& group, std::uint32_t id) override;
    void renameItem(const std::string& group, std::uint32_t id) override;

    std::vector<std::string> groups; // in the order added, removed ones taken out
    std::set<ItemKey> items;
    std::string selected;
    std::vector<std::string> selectCalls;
    std::vector<ItemKey> refreshed;
    int clears = 0;
};

class RecordingRightPane final : public model::RightPaneView
{
public:
    void refreshItemList() override { ++listRefreshes; }
    void refreshItem(const std::string& group, std::uint32_t id) override { refreshed.emplace_back(group, id); }
    void showNoAccount() override { ++noAccountShown; }
    [[nodiscard]] std::uint32_t contentMode() const override { return mode; }
    void setContentMode(std::uint32_t newMode) override { mode = newMode; }
    void commitPendingEdit() override { ++commits; }

    int listRefreshes = 0;
    int noAccountShown = 0;
    int commits = 0;
    std::uint32_t mode = 0;
    std::vector<ItemKey> refreshed;
};

// Notes by (group, id); open() keeps the item as the note window would show it.
class RecordingNoteList final : public model::NoteList
{
public:
    void open(const std::string& group, const model::CToDoItem& item) override;
    void close(const std::string& group, std::uint32_t id) override;
    void refresh(const std::string& group, const model::CToDoItem& item) override;
    void closeAll() override;
    void storeTexts() override { ++textStores; }
    void storeAndCloseAll() override;

    [[nodiscard]] bool isOpen(const std::string& group, std::uint32_t id) const;

    std::vector<std::pair<std::string, model::CToDoItem>> opened;         // every open() call
    std::vector<ItemKey> closed;                                          // every close() call
    std::vector<std::pair<std::string, model::CToDoItem>> refreshedNotes; // refresh() of open notes
    std::set<ItemKey> openNow;
    int textStores = 0;
    int storeAndCloseAlls = 0;
};

class RecordingFrame final : public model::FrameView
{
public:
    void setTitle(const std::string& newTitle) override { title = newTitle; }
    void focusMainWindow() override { ++focused; }
    [[nodiscard]] std::optional<Rect> todayWindowRect() const override { return todayRect; }
    [[nodiscard]] bool todayWindowVisible() const override { return todayVisible; }
    void showTodayWindow() override;
    void hideTodayWindow() override { todayVisible = false; }

    std::string title;
    int focused = 0;
    std::optional<Rect> todayRect;
    bool todayVisible = false;
    int todayShows = 0;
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
