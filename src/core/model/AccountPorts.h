#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/base/Types.h"
#include "core/model/ToDoItem.h"

// The windows and questions the account keeps in step. Shells implement them; the Null versions
// serve where a window does not exist (the command-line tool, tests).
namespace quorvalen::model {

// Ports are used through references and never copied.
class Port
{
public:
    Port() = default;
    Port(const Port&) = delete;
    Port& operator=(const Port&) = delete;
    virtual ~Port() = default;
};

// The group tree on the left of the main window.
class GroupTreeView : public Port
{
public:
    [[nodiscard]] virtual bool exists() const { return true; }
    virtual void addGroup(const std::string& name) = 0;
    virtual void removeGroup(const std::string& name) = 0;
    virtual void clear() = 0;
    virtual void selectGroup(const std::string& name) = 0;
    [[nodiscard]] virtual std::string selectedGroup() const = 0;
    virtual void addItem(const std::string& group, std::uint32_t id) = 0;
    virtual void removeItem(const std::string& group, std::uint32_t id) = 0;
    virtual void removeAllItems(const std::string& group) = 0;
    virtual void refreshItem(const std::string& group, std::uint32_t id) = 0;
    virtual void renameItem(const std::string& group, std::uint32_t id) = 0;
};

// The right-hand pane: item list, preview or calendar.
class RightPaneView : public Port
{
public:
    // Content modes: the selected group's items or item, or the month calendar.
    static constexpr std::uint32_t ItemsContent = 0;
    static constexpr std::uint32_t CalendarContent = 1;

    virtual void refreshItemList() = 0;
    virtual void refreshItem(const std::string& group, std::uint32_t id) = 0;
    virtual void showNoAccount() = 0;
    [[nodiscard]] virtual std::uint32_t contentMode() const = 0;
    virtual void setContentMode(std::uint32_t mode) = 0;
    // Stores a pending edit of the preview into its item before a save.
    virtual void commitPendingEdit() = 0;
};

// The desktop notes of the items.
class NoteList : public Port
{
public:
    // Opens (or raises) the item's note at its stored rectangle with its look.
    virtual void open(const std::string& group, const CToDoItem& item) = 0;
    virtual void close(const std::string& group, std::uint32_t id) = 0;
    // Shows the stored item again in its note, if that note is open.
    virtual void refresh(const std::string& group, const CToDoItem& item) = 0;
    // Closes every note without storing anything.
    virtual void closeAll() = 0;
    // Stores the text of every open note into its item.
    virtual void storeTexts() = 0;
    // Stores text and rectangle of every open note into its item, then closes them all.
    virtual void storeAndCloseAll() = 0;
};

// The main window's frame and the Things To Do Today window.
class FrameView : public Port
{
public:
    virtual void setTitle(const std::string& title) = 0;
    virtual void focusMainWindow() = 0;
    // Things To Do Today: its rectangle and visibility, for storing when the account closes.
    [[nodiscard]] virtual std::optional<Rect> todayWindowRect() const = 0;
    [[nodiscard]] virtual bool todayWindowVisible() const = 0;
    virtual void showTodayWindow() = 0;
    virtual void hideTodayWindow() = 0;
};

enum class MessageIcon
{
    Information,
    Warning,
    Question,
};

// Questions and messages to the user, and the two account dialogs the account runs itself.
class UserPrompts : public Port
{
public:
    virtual bool askYesNo(const std::string& question) = 0;
    virtual void inform(const std::string& message, MessageIcon icon) = 0;
    // The Open Account dialog: the chosen account's name, or nothing when cancelled.
    virtual std::optional<std::string> chooseAccount() = 0;
    // The New Account dialog: the entered name, or nothing when cancelled.
    virtual std::optional<std::string> askNewAccountName() = 0;
};

class NullGroupTreeView final : public GroupTreeView
{
public:
    [[nodiscard]] bool exists() const override { return false; }
    void addGroup(const std::string& /*name*/) override {}
    void removeGroup(const std::string& /*name*/) override {}
    void clear() override {}
    void selectGroup(const std::string& /*name*/) override {}
    [[nodiscard]] std::string selectedGroup() const override { return {}; }
    void addItem(const std::string& /*group*/, std::uint32_t /*id*/) override {}
    void removeItem(const std::string& /*group*/, std::uint32_t /*id*/) override {}
    void removeAllItems(const std::string& /*group*/) override {}
    void refreshItem(const std::string& /*group*/, std::uint32_t /*id*/) override {}
    void renameItem(const std::string& /*group*/, std::uint32_t /*id*/) override {}
};

class NullRightPaneView final : public RightPaneView
{
public:
    void refreshItemList() override {}
    void refreshItem(const std::string& /*group*/, std::uint32_t /*id*/) override {}
    void showNoAccount() override {}
    [[nodiscard]] std::uint32_t contentMode() const override { return 0; }
    void setContentMode(std::uint32_t /*mode*/) override {}
    void commitPendingEdit() override {}
};

class NullNoteList final : public NoteList
{
public:
    void open(const std::string& /*group*/, const CToDoItem& /*item*/) override {}
    void close(const std::string& /*group*/, std::uint32_t /*id*/) override {}
    void refresh(const std::string& /*group*/, const CToDoItem& /*item*/) override {}
    void closeAll() override {}
    void storeTexts() override {}
    void storeAndCloseAll() override {}
};

// Answers every question with No and every chooser with Cancel, and shows nothing: for work that
// runs without a person (previews, benchmarks).
class NullUserPrompts final : public UserPrompts
{
public:
    bool askYesNo(const std::string& /*question*/) override { return false; }
    void inform(const std::string& /*message*/, MessageIcon /*icon*/) override {}
    std::optional<std::string> chooseAccount() override { return std::nullopt; }
    std::optional<std::string> askNewAccountName() override { return std::nullopt; }
};

class NullFrameView final : public FrameView
{
public:
    void setTitle(const std::string& /*title*/) override {}
    void focusMainWindow() override {}
    [[nodiscard]] std::optional<Rect> todayWindowRect() const override { return std::nullopt; }
    [[nodiscard]] bool todayWindowVisible() const override { return false; }
    void showTodayWindow() override {}
    void hideTodayWindow() override {}
};

} // namespace quorvalen::model
