#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/ToDoGroup.h"
#include "core/model/ToDoItem.h"

namespace quorvalen::model {

// One change the account made, with what it takes to make it again or take it back.
struct RecordedChange
{
    enum class Kind
    {
        ItemAdded,    // after, at index of group
        ItemRemoved,  // before, from index of group
        ItemReplaced, // before and after, in group
        GroupAdded,   // group, at index of the account
        GroupRemoved, // removed, from index of the account
        GroupRenamed, // group became newName
    };

    Kind kind = Kind::ItemReplaced;
    std::string group;
    std::string newName;
    std::size_t index = 0;
    CToDoItem before;
    CToDoItem after;
    std::shared_ptr<const CToDoGroup> removed; // a removed group whole, with its items and last id

    static RecordedChange itemAdded(std::string group, std::size_t index, CToDoItem after);
    static RecordedChange itemRemoved(std::string group, std::size_t index, CToDoItem before);
    static RecordedChange itemReplaced(std::string group, CToDoItem before, CToDoItem after);
    static RecordedChange groupAdded(std::string group, std::size_t index);
    static RecordedChange groupRemoved(std::size_t index, std::shared_ptr<const CToDoGroup> removed);
    static RecordedChange groupRenamed(std::string oldName, std::string newName);
};

// Whether a recorded step is taken back or made again.
enum class EditDirection
{
    Undo,
    Redo,
};

// One step the user can take back: what one command did to the account, under its name.
struct AccountEdit
{
    std::string name;
    std::vector<RecordedChange> changes;
};

// Hears every finished step of changes made through the account's recorded operations.
class EditRecorder
{
public:
    EditRecorder() = default;
    EditRecorder(const EditRecorder&) = delete;
    EditRecorder& operator=(const EditRecorder&) = delete;
    virtual ~EditRecorder() = default;
    virtual void editMade(AccountEdit edit) = 0;
};

// Sets in `current` every field that differs between `from` and `to` to its value in `to`, and
// leaves the others as they are, so taking back one step keeps what later, unrecorded changes
// (a note dragged, a message typed) did to other fields.
void applyFieldChanges(CToDoItem& current, const CToDoItem& from, const CToDoItem& to);

// The names under which the account's own operations are offered for Undo and Redo.
namespace editnames {
inline constexpr std::string_view AddItem = "Add Item";
inline constexpr std::string_view DeleteItem = "Delete Item";
inline constexpr std::string_view DeleteItems = "Delete Items";
inline constexpr std::string_view EditItem = "Edit Item";
inline constexpr std::string_view RenameItem = "Rename Item";
inline constexpr std::string_view MoveItem = "Move Item";
inline constexpr std::string_view TaskCompleted = "Task Completed";
inline constexpr std::string_view TaskNotCompleted = "Task Not Completed";
inline constexpr std::string_view Postpone = "Postpone";
inline constexpr std::string_view AddToQuickList = "Add to Quick List";
inline constexpr std::string_view RemoveFromQuickList = "Remove From Quick List";
inline constexpr std::string_view ShowNote = "Show Note";
inline constexpr std::string_view HideNote = "Hide Note";
inline constexpr std::string_view ShowGroupNotes = "Show Group Notes";
inline constexpr std::string_view HideGroupNotes = "Hide Group Notes";
inline constexpr std::string_view CopyLook = "Copy Look To All Visible";
inline constexpr std::string_view MakeItemAndNote = "Make Item And Note";
inline constexpr std::string_view AddGroup = "Add Group";
inline constexpr std::string_view RemoveGroup = "Remove Group";
inline constexpr std::string_view RenameGroup = "Rename Group";
inline constexpr std::string_view DeleteAllItems = "Delete All Items In Group";
inline constexpr std::string_view ReceiveItem = "Receive Item";
inline constexpr std::string_view ImportItems = "Import Items";
} // namespace editnames

} // namespace quorvalen::model
