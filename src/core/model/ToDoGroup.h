#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/FileIo.h"
#include "core/model/ToDoItem.h"

namespace quorvalen::model {

// A named, ordered collection of items, stored as one file "<name>.grp" in its account's folder.
class CToDoGroup
{
public:
    CToDoGroup() = default;
    explicit CToDoGroup(std::string name)
        : m_name(std::move(name))
    {}

    [[nodiscard]] const std::string& name() const { return m_name; }
    // Renaming marks the group changed; the account moves its file.
    void rename(std::string name);
    [[nodiscard]] bool isChanged() const { return m_changed; }
    void setChanged(bool changed) { m_changed = changed; }
    [[nodiscard]] std::uint32_t lastId() const { return m_lastId; }
    [[nodiscard]] const std::vector<CToDoItem>& items() const { return m_items; }
    [[nodiscard]] std::size_t size() const { return m_items.size(); }

    // Item operations by id. Every operation that writes marks the group changed, even when the
    // id is not found.
    [[nodiscard]] int findIndex(std::uint32_t id) const;
    [[nodiscard]] const CToDoItem* find(std::uint32_t id) const;
    bool getItem(std::uint32_t id, CToDoItem& out) const;
    // Replaces the stored item whole; it keeps its id.
    bool storeItem(std::uint32_t id, const CToDoItem& item);
    // Appends a copy with the next id (the argument's id is ignored) and returns that id.
    std::uint32_t addItem(const CToDoItem& item);
    std::uint32_t addItem(const NoteDefaults& look,
                          Time created,
                          Time dueTime,
                          std::int32_t priority,
                          std::string title,
                          std::string message);
    bool removeItem(std::uint32_t id);
    // Puts an item back at a place (the end when the group is shorter) under its own id; false
    // when the group already holds that id or it is 0.
    bool insertItemAt(std::size_t index, const CToDoItem& item);
    bool setQuickList(std::uint32_t id, bool inQuickList);
    // Empties the group; ids are not handed out again.
    void removeAllItems();

    // Queries append copies of the matching items in group order (after emptying out unless
    // append) and return how many they appended. An absent bound means no limit on that side.
    std::size_t
    queryByCreated(std::optional<Time> from, std::optional<Time> to, std::vector<CToDoItem>& out, bool append) const;
    std::size_t queryByReminder(bool enabled, std::vector<CToDoItem>& out, bool append) const;
    // Both bounds absent: the undated items, or with done given every item with that done flag.
    // Otherwise only dated items within the bounds (and with that done flag, when given).
    std::size_t queryByDueTime(std::optional<Time> from,
                               std::optional<Time> to,
                               std::optional<bool> done,
                               std::vector<CToDoItem>& out,
                               bool append) const;
    std::size_t queryByMessage(std::string_view text, std::vector<CToDoItem>& out, bool append) const;
    std::size_t queryByTitle(std::string_view text, std::vector<CToDoItem>& out, bool append) const;

    // The group file: a DWORD count, then the item records, all in one layout.
    [[nodiscard]] std::vector<std::uint8_t> toBytes(std::string_view formatTag) const;
    // Replaces the items with those read; false on damaged data (a record cut short, or a count
    // larger than the records present), with every whole item read before the damage kept.
    bool readBytes(std::span<const std::uint8_t> bytes, std::string_view formatTag);

    // "<folder>/<name>.grp"; empty when the folder is empty (no account open).
    [[nodiscard]] std::string filePath(const std::string& accountFolder) const;
    // Reads the file; on success the name becomes the file's title. The changed flag is kept.
    bool load(const std::string& path, std::string_view formatTag);
    // The same, reading through a buffer that the caller reuses for the next file.
    bool load(const std::string& path, std::string_view formatTag, std::vector<std::uint8_t>& buffer);
    // Replaces the file atomically and durably; on success clears the changed flag. 0 or the errno
    // of the failure.
    int save(FileSystem& files,
             const std::string& accountFolder,
             std::string_view formatTag,
             FolderSync sync = FolderSync::Now);
    // The same through the system's own calls; false when it failed.
    bool save(const std::string& accountFolder, std::string_view formatTag);
    bool deleteFile(const std::string& accountFolder) const;

private:
    // Last id + 1, or the smallest free id once the last id is the largest there is.
    std::uint32_t nextId();
    template <typename Match>
    std::size_t query(std::vector<CToDoItem>& out, bool append, Match match) const;

    std::vector<CToDoItem> m_items;
    std::uint32_t m_lastId = 0;
    bool m_changed = false;
    std::string m_name;
};

enum class SortKind
{
    DueTime = 0,
    Title = 1,
    Message = 2,
    Priority = 3,
    Status = 4,
    GroupName = 5,
};

// Stable sort of items with their parallel group names: equivalent elements keep their order.
void sortItems(std::vector<CToDoItem>& items, std::vector<std::string>& groupNames, SortKind kind);

// Loads every "*.grp" file of an account folder, in the order the folder lists them. A file that
// cannot be read whole still gives what could be read, named after its file and not marked
// changed; its name goes into damaged.
std::vector<CToDoGroup>
loadGroupFolder(const std::string& folder, std::string_view formatTag, std::set<std::string>& damaged);

} // namespace quorvalen::model
