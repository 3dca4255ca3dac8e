#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/Clock.h"
#include "core/base/FileSystem.h"
#include "core/model/AccountEdit.h"
#include "core/model/AccountListener.h"
#include "core/model/AccountLock.h"
#include "core/model/AccountPorts.h"
#include "core/model/ItemRef.h"
#include "core/model/ToDoGroup.h"

namespace quorvalen::settings {
class CAppSettings;
}

namespace quorvalen::model {

struct PendingAnnouncements;

enum class OpenResult
{
    Opened,
    Cancelled,   // the user closed the account chooser
    NotReadable, // no account file, a damaged one, an unknown tag or a moved folder
    InUse,       // another program holds the account
    InvalidName, // the name could not be a folder name
};

// What the account needs from the rest of the program. Everything is borrowed and must outlive
// the account.
struct AccountServices
{
    settings::CAppSettings& settings;
    const Clock& clock;
    AccountLock& lock;
    UserPrompts& prompts;
    // The calls that write the account's files; the system's own when not given (tests record or
    // fail them).
    FileSystem* files = nullptr;
};

// Why the last save did not write everything; empty after a good save.
struct SaveProblem
{
    int error = 0;                   // the errno of the first failure
    bool accountFile = false;        // the account file could not be written
    std::vector<std::string> groups; // groups whose files could not be written

    [[nodiscard]] bool any() const { return error != 0; }
    bool operator==(const SaveProblem&) const = default;
};

// How a save treats the files it writes.
enum class SaveScope
{
    EachFile, // every file that can be written is, each replaced on its own
    Together, // all of them or none, even across a crash (imports)
};

// Whether creating an account fills it with its first group and welcome item.
enum class FirstRunContent
{
    Add,
    Leave, // tools that fill the account themselves
};

// The one account document: holds the groups of the open account (or none), loads and saves the
// account folder, and is the single place through which items are read and changed. Every change
// is announced to the listeners (views, reminder queue, QuickList), which keep themselves in step.
class CToDoAccount
{
public:
    // dataFolder holds the account folders.
    CToDoAccount(std::string dataFolder, AccountServices services);
    CToDoAccount(const CToDoAccount&) = delete;
    CToDoAccount& operator=(const CToDoAccount&) = delete;
    ~CToDoAccount();

    // Listeners hear events in the order they were added; each must outlive the account or be
    // removed first.
    void addListener(AccountListener& listener);
    void removeListener(AccountListener& listener);

    // Account operations.
    [[nodiscard]] bool isOpen() const { return !m_path.empty(); }
    [[nodiscard]] const std::string& path() const { return m_path; }
    [[nodiscard]] const std::string& dataFolder() const { return m_dataFolder; }
    [[nodiscard]] std::string accountName() const;
    [[nodiscard]] std::string title() const;
    // The folder of an account of the data folder ("<data folder>/<name>").
    [[nodiscard]] std::string accountPath(std::string_view name) const;
    // An empty path asks the user to choose an account.
    OpenResult openAccount(std::string path);
    void closeAccount();
    // False when the account file or any changed group could not be written; groups that failed
    // stay changed for the next save, and lastSaveProblem() says why. The account file is written
    // only when its content would change.
    bool save(std::string_view formatTag, SaveScope scope = SaveScope::EachFile);
    [[nodiscard]] const SaveProblem& lastSaveProblem() const { return m_saveProblem; }
    // Why the open account's folder cannot take a save (the errno of a file that could not be made
    // there), or 0.
    [[nodiscard]] int folderWriteProblem();
    // Whether any group holds changes that are not on disk.
    [[nodiscard]] bool hasUnsavedChanges() const;
    // Saves the open account, if any; never asks and never stops what follows.
    void saveModified();
    // Creates the named account (or, with no name, the one the user enters) with its first group
    // and welcome item, or empty (tools that fill it themselves). Opened on success; an existing
    // account is opened when the user agrees.
    OpenResult newAccount(std::optional<std::string> name = std::nullopt,
                          FirstRunContent content = FirstRunContent::Add);
    // Adds the first group, numbered when "Things To Do" is taken; returns its name.
    std::string addFirstRunContent(bool withItem);
    // Start of the program: reopens the last used account, if any.
    void start();
    // Opens an account folder named on the command line or dropped on the window.
    void openByPath(const std::string& path);
    // The autosave step: saves when an account is open.
    void autoSave();
    // Group files of the open account that could not be read whole. Before such a file is first
    // overwritten it is kept as "<name>.grp.damaged".
    [[nodiscard]] const std::set<std::string>& damagedGroups() const { return m_damagedGroups; }

    // Group operations (names compared ignoring case).
    [[nodiscard]] const std::vector<CToDoGroup>& groups() const { return m_groups; }
    [[nodiscard]] int findGroup(std::string_view name) const;
    [[nodiscard]] const CToDoGroup* group(std::string_view name) const;
    bool addGroup(const std::string& name);
    bool removeGroup(const std::string& name);
    bool renameGroup(const std::string& oldName, const std::string& newName);
    [[nodiscard]] std::vector<std::string> groupNames() const;
    void allItems(std::vector<CToDoItem>& items, std::vector<std::string>& names) const;
    [[nodiscard]] std::vector<CToDoItem> itemsOfGroup(std::string_view name) const;
    // The dated items due within the bounds (and with that done flag, when given), appended with
    // their group names in account and group order.
    void itemsDue(std::optional<Time> from,
                  std::optional<Time> to,
                  std::vector<CToDoItem>& items,
                  std::vector<std::string>& names,
                  std::optional<bool> done = std::nullopt) const;
    void showGroupNotes(const std::string& name, bool show);

    // Item operations by (group, id); false, or 0, when either does not exist.
    bool getItem(std::string_view group, std::uint32_t id, CToDoItem& out) const;
    bool storeItem(std::string_view group, std::uint32_t id, const CToDoItem& item);
    std::uint32_t addItem(std::string_view group, const CToDoItem& item);
    // Adds several items to one group as one change, announced once; their ids, or none when the
    // group does not exist.
    std::vector<std::uint32_t> addItems(std::string_view group, const std::vector<CToDoItem>& items);
    bool deleteItem(std::string_view group, std::uint32_t id);
    // Deletes several items as one change; returns how many existed.
    std::size_t deleteItems(const std::vector<ItemRef>& items);
    // A blank title is refused with the title message.
    bool setTitle(std::string_view group, std::uint32_t id, std::string title);
    bool setMessage(std::string_view group, std::uint32_t id, std::string message);
    // Marking an item done whose reminder is on asks whether the reminder should go.
    bool setDone(std::string_view group, std::uint32_t id, bool done);
    bool setNoteVisibility(std::string_view group, std::uint32_t id, bool shown);
    bool addToQuickList(std::string_view group, std::uint32_t id);
    bool removeFromQuickList(std::string_view group, std::uint32_t id);
    bool setNoteRect(std::string_view group, std::uint32_t id, const Rect& rect);
    bool setAlwaysOnTop(std::string_view group, std::uint32_t id, bool onTop);
    bool disableReminder(std::string_view group, std::uint32_t id);
    bool setDueTime(std::string_view group, std::uint32_t id, Time dueTime);

    // Editing and moving whole items (ItemEditing.cpp).
    // Moves the item, as `item`, into another group, where it gets a new id; its note, QuickList
    // entry and reminder follow. Returns the new id, or 0 when nothing was moved.
    std::uint32_t
    moveItem(std::string_view fromGroup, std::uint32_t id, std::string_view toGroup, const CToDoItem& item);
    // Stores an item edited on its property sheet: in place, or moved when another group was chosen.
    // The item's note, QuickList entry and reminder are brought in line with the edited record.
    // Returns where the item is now, or nothing when it no longer exists.
    std::optional<ItemRef>
    modifyItem(std::string_view group, std::uint32_t id, const CToDoItem& edited, std::string_view chosenGroup);
    // Empties a group; the group and its file stay. Its notes close, and its reminders and QuickList
    // entries go with the items.
    bool deleteAllItems(std::string_view group);

    // Make Item And Note: a "To Do" item due now with the new-item defaults, in the given group or,
    // when there is none of that name, in a new "Things To Do" group; its note is shown. Where it
    // went, or nothing without an open account.
    std::optional<ItemRef> addItemAndNote(std::string_view selectedGroup);
    // Gives every item whose note is shown the note look (colours and font) of one item, as one
    // change. False when that item does not exist.
    bool copyLookToVisibleNotes(std::string_view group, std::uint32_t id);

    // A new item with the note look of the settings, created now.
    [[nodiscard]] CToDoItem makeItem() const;

    // Recording for Undo (AccountUndo.cpp). Each finished step of the user's changes goes to the
    // recorder; without one nothing is recorded. Changes the program makes by itself (a message
    // committed from a text field, a note dragged, a reminder moving on) are not steps.
    void setRecorder(EditRecorder* recorder) { m_recorder = recorder; }
    // The changes made while a scope lives form one step under its name; a scope inside another
    // joins the outer step.
    class EditScope
    {
    public:
        EditScope(CToDoAccount& account, std::string_view name);
        EditScope(const EditScope&) = delete;
        EditScope& operator=(const EditScope&) = delete;
        ~EditScope();

    private:
        CToDoAccount& m_account;
    };
    // Changes made while this lives are not recorded, even inside a step.
    class UnrecordedScope
    {
    public:
        explicit UnrecordedScope(CToDoAccount& account);
        UnrecordedScope(const UnrecordedScope&) = delete;
        UnrecordedScope& operator=(const UnrecordedScope&) = delete;
        ~UnrecordedScope();

    private:
        CToDoAccount& m_account;
    };
    // Questions and messages of the account's operations go to these prompts while this lives
    // (a request of another program, answered there rather than in a dialog here).
    class PromptsScope
    {
    public:
        PromptsScope(CToDoAccount& account, UserPrompts& prompts);
        PromptsScope(const PromptsScope&) = delete;
        PromptsScope& operator=(const PromptsScope&) = delete;
        ~PromptsScope();

    private:
        CToDoAccount& m_account;
        UserPrompts* m_previous;
    };
    // Whether a step is being made (an operation waits on a question inside one).
    [[nodiscard]] bool editOpen() const { return m_editDepth > 0; }
    // Takes back what the open step has changed so far and forgets it: a request that fails
    // changes nothing. False when there is no open step or it could not be taken back whole.
    bool cancelOpenEdit();
    // Takes a recorded step back or makes it again, announcing every change as the operations
    // do. False, with the account as it was, when it no longer holds what the step changed.
    bool applyEdit(const AccountEdit& edit, EditDirection direction);

private:
    [[nodiscard]] UserPrompts& prompts() const
    {
        return m_promptsOverride != nullptr ? *m_promptsOverride : m_services.prompts;
    }
    [[nodiscard]] bool recording() const { return m_recorder != nullptr && m_editDepth > 0 && m_unrecorded == 0; }
    void record(RecordedChange change);
    bool applyChange(const RecordedChange& change, EditDirection direction, PendingAnnouncements& pending);
    bool insertItemAt(std::string_view group, std::size_t index, const CToDoItem& item, PendingAnnouncements& pending);
    bool takeItem(std::string_view group, std::uint32_t id, PendingAnnouncements& pending);
    bool
    replaceFields(std::string_view group, const CToDoItem& from, const CToDoItem& to, PendingAnnouncements& pending);
    bool insertGroupAt(std::size_t index, CToDoGroup group, PendingAnnouncements& pending);
    bool dropGroup(std::string_view name, const std::vector<CToDoItem>& expected, PendingAnnouncements& pending);

    CToDoGroup* findGroupMutable(std::string_view name);
    // Takes an item out of its group without announcing it; where it was, or nothing.
    std::optional<ItemRef> eraseItem(std::string_view group, std::uint32_t id);
    // Applies change to a copy of the item, stores it back and announces what; false when it does
    // not exist.
    template <typename Change>
    bool changeItem(std::string_view group, std::uint32_t id, ItemChanges what, Change change);
    // Calls event on every listener; one removed during the round is not called any more.
    void announce(const std::function<void(AccountListener&)>& event);
    void announceChanged(std::vector<ChangedItem> items);
    void clearContent();
    void loadGroups(std::string_view formatTag);
    // Forgets the open account after its listeners were told it closes.
    void forgetAccount();
    int saveGroup(CToDoGroup& group, std::string_view formatTag, FolderSync sync = FolderSync::Now);
    // The account file's new content, or nothing when the file already holds it.
    [[nodiscard]] std::optional<std::vector<std::uint8_t>> changedAccountFile(std::string_view formatTag) const;
    bool saveEachFile(std::string_view formatTag);
    bool saveTogether(std::string_view formatTag);
    [[nodiscard]] FileSystem& files() { return m_services.files != nullptr ? *m_services.files : m_systemFiles; }
    // Moves a damaged group's file aside as "<name>.grp.damaged" before it is first overwritten.
    int keepDamagedFile(const CToDoGroup& group);
    [[nodiscard]] bool nameUsable(const std::string& name);

    std::string m_dataFolder;
    AccountServices m_services;
    std::string m_path;
    std::vector<CToDoGroup> m_groups;
    std::set<std::string> m_damagedGroups;
    std::vector<AccountListener*> m_listeners;
    EditRecorder* m_recorder = nullptr;
    AccountEdit m_openEdit;
    int m_editDepth = 0;
    int m_unrecorded = 0;
    UserPrompts* m_promptsOverride = nullptr;
    SaveProblem m_saveProblem;
    PosixFileSystem m_systemFiles;
};

} // namespace quorvalen::model
