// Recording the account's changes as steps, and taking steps back or making them again.
#include <algorithm>

#include "core/model/ToDoAccount.h"

namespace quorvalen::model {

// Consecutive changes of one kind are announced as one batch, so taking back Delete All Items
// In Group tells the views once rather than once per item.
struct PendingAnnouncements
{
    // refs holds the waiting items for Added and Removed, changed those for Changed; None means
    // nothing is waiting.
    enum class Kind
    {
        None,
        Added,
        Removed,
        Changed,
    };
    Kind kind = Kind::None;
    std::vector<ItemRef> refs;
    std::vector<ChangedItem> changed;
};

// The item is kept whole: undo needs only its id, but redo inserts the full item again at index.
RecordedChange RecordedChange::itemAdded(std::string group, std::size_t index, CToDoItem after)
{
    RecordedChange change;
    change.kind = Kind::ItemAdded;
    change.group = std::move(group);
    change.index = index;
    change.after = std::move(after);
    return change;
}

RecordedChange RecordedChange::itemRemoved(std::string group, std::size_t index, CToDoItem before)
{
    RecordedChange change;
    change.kind = Kind::ItemRemoved;
    change.group = std::move(group);
    change.index = index;
    change.before = std::move(before);
    return change;
}

// Stores no index, because the item is found by id; before and after must therefore carry the same
// id.
RecordedChange RecordedChange::itemReplaced(std::string group, CToDoItem before, CToDoItem after)
{
    RecordedChange change;
    change.kind = Kind::ItemReplaced;
    change.group = std::move(group);
    change.before = std::move(before);
    change.after = std::move(after);
    return change;
}

RecordedChange RecordedChange::groupAdded(std::string group, std::size_t index)
{
    RecordedChange change;
    change.kind = Kind::GroupAdded;
    change.group = std::move(group);
    change.index = index;
    return change;
}

RecordedChange RecordedChange::groupRemoved(std::size_t index, std::shared_ptr<const CToDoGroup> removed)
{
    RecordedChange change;
    change.kind = Kind::GroupRemoved;
    // The name is read before removed is moved from; removed must not be null.
    change.group = removed->name();
    change.index = index;
    change.removed = std::move(removed);
    return change;
}

RecordedChange RecordedChange::groupRenamed(std::string oldName, std::string newName)
{
    RecordedChange change;
    change.kind = Kind::GroupRenamed;
    change.group = std::move(oldName);
    change.newName = std::move(newName);
    return change;
}

// Sets only the fields that differ between from and to, so later changes to other fields survive.
// If an edit raised priority from 1 to 3 and the title was changed afterwards, undo sets priority
// back to 1 and leaves the title. A field the edit did touch gets the value in to, whatever it
// holds now. A new field of CToDoItem needs its own line here, or replaying an edit will not carry
// it.
void applyFieldChanges(CToDoItem& current, const CToDoItem& from, const CToDoItem& to)
{
    const auto take = [&](auto member) {
        if (from.*member != to.*member) {
            current.*member = to.*member;
        }
    };
    take(&CToDoItem::created);
    take(&CToDoItem::priority);
    take(&CToDoItem::title);
    take(&CToDoItem::message);
    take(&CToDoItem::inQuickList);
    take(&CToDoItem::noteShown);
    take(&CToDoItem::noteRect);
    take(&CToDoItem::backgroundColour);
    take(&CToDoItem::textColour);
    take(&CToDoItem::noteFont);
    take(&CToDoItem::done);
    take(&CToDoItem::reminder);
    take(&CToDoItem::alwaysOnTop);
}

CToDoAccount::EditScope::EditScope(CToDoAccount& account, std::string_view name)
    : m_account(account)
{
    // The depth goes 0, 1, 2 as scopes nest, and only the step from 0 starts an edit, so changes
    // made in inner scopes join the outer edit and inner names are not used.
    if (m_account.m_editDepth++ == 0) {
        m_account.m_openEdit = AccountEdit{std::string(name), {}};
    }
}

CToDoAccount::EditScope::~EditScope()
{
    if (--m_account.m_editDepth > 0) {
        return;
    }
    // The edit is moved out and m_openEdit reset before editMade runs, so a recorder that opens a
    // new scope starts from a clean state.
    AccountEdit finished = std::move(m_account.m_openEdit);
    m_account.m_openEdit = {};
    if (!finished.changes.empty() && m_account.m_recorder != nullptr) {
        m_account.m_recorder->editMade(std::move(finished));
    }
}

CToDoAccount::UnrecordedScope::UnrecordedScope(CToDoAccount& account)
    : m_account(account)
{
    ++m_account.m_unrecorded;
}

CToDoAccount::UnrecordedScope::~UnrecordedScope()
{
    --m_account.m_unrecorded;
}

// Remembers the override in force, so nested scopes must end in reverse order. prompts is kept by
// address and must outlive the scope.
CToDoAccount::PromptsScope::PromptsScope(CToDoAccount& account, UserPrompts& prompts)
    : m_account(account)
    , m_previous(account.m_promptsOverride)
{
    m_account.m_promptsOverride = &prompts;
}

CToDoAccount::PromptsScope::~PromptsScope()
{
    m_account.m_promptsOverride = m_previous;
}

// Takes back what the open edit has recorded so far but leaves the depth alone, so changes
// recorded later in the same scope are collected under the same name.
bool CToDoAccount::cancelOpenEdit()
{
    if (m_editDepth == 0) {
        return false;
    }
    AccountEdit open = std::move(m_openEdit);
    m_openEdit = AccountEdit{open.name, {}};
    // applyEdit gives false for an edit without changes, so that case is answered here.
    return open.changes.empty() || applyEdit(open, EditDirection::Undo);
}

void CToDoAccount::record(RecordedChange change)
{
    if (recording()) {
        m_openEdit.changes.push_back(std::move(change));
    }
}

namespace {

// Resetting pending at the end makes a second flush do nothing, so callers can flush without
// checking whether anything waits.
void flush(CToDoAccount& account,
           PendingAnnouncements& pending,
           const std::function<void(const std::function<void(AccountListener&)>&)>& announce)
{
    using Kind = PendingAnnouncements::Kind;
    if (pending.kind == Kind::Added) {
        announce([&](AccountListener& listener) { listener.itemsAdded(account, pending.refs); });
    } else if (pending.kind == Kind::Removed) {
        announce([&](AccountListener& listener) { listener.itemsRemoved(account, pending.refs); });
    } else if (pending.kind == Kind::Changed) {
        announce([&](AccountListener& listener) { listener.itemsChanged(account, pending.changed); });
    }
    pending = {};
}

} // namespace

// Undo walks the changes from last to first, redo from first to last. With 3 changes undo takes
// indexes 2, 1, 0; if the one at 0 fails, 1 and then 2 are made again. Gives false for a closed
// account, an edit without changes or a change that could not be applied.
bool CToDoAccount::applyEdit(const AccountEdit& edit, EditDirection direction)
{
    if (!isOpen()) {
        return false;
    }
    const UnrecordedScope quiet(*this);
    PendingAnnouncements pending;
    const auto announceNow = [this](const std::function<void(AccountListener&)>& event) {
        announce(event);
    };
    const std::size_t count = edit.changes.size();
    const auto at = [&](std::size_t n) -> const RecordedChange& {
        return edit.changes[direction == EditDirection::Undo ? count - 1 - n : n];
    };
    std::size_t done = 0;
    for (; done < count; ++done) {
        if (!applyChange(at(done), direction, pending)) {
            break;
        }
    }
    if (done < count) {
        // Puts back what was applied, so a step applies whole or not at all.
        const EditDirection back = direction == EditDirection::Undo ? EditDirection::Redo : EditDirection::Undo;
        while (done > 0) {
            applyChange(at(--done), back, pending);
        }
    }
    // Runs after a rollback too, so listeners hear of the changes and of their reversal.
    flush(*this, pending, announceNow);
    return count > 0 && done == count;
}

bool CToDoAccount::applyChange(const RecordedChange& change, EditDirection direction, PendingAnnouncements& pending)
{
    using Kind = RecordedChange::Kind;
    const bool undo = direction == EditDirection::Undo;
    switch (change.kind) {
    case Kind::ItemAdded:
        return undo ? takeItem(change.group, change.after.id, pending)
                    : insertItemAt(change.group, change.index, change.after, pending);
    case Kind::ItemRemoved:
        return undo ? insertItemAt(change.group, change.index, change.before, pending)
                    : takeItem(change.group, change.before.id, pending);
    case Kind::ItemReplaced:
        return undo ? replaceFields(change.group, change.after, change.before, pending)
                    : replaceFields(change.group, change.before, change.after, pending);
    // Undoing a group's creation expects it to be empty: items added later in the same edit have
    // been taken out first.
    case Kind::GroupAdded:
        return undo ? dropGroup(change.group, {}, pending)
                    : insertGroupAt(change.index, CToDoGroup(change.group), pending);
    // The snapshot is shared and const, so undo inserts a copy and redo can still compare the
    // group's items against it.
    case Kind::GroupRemoved:
        return undo ? insertGroupAt(change.index, *change.removed, pending)
                    : dropGroup(change.group, change.removed->items(), pending);
    case Kind::GroupRenamed: {
        // The rename writes the group's file at once and announces itself.
        const auto announceNow = [this](const std::function<void(AccountListener&)>& event) {
            announce(event);
        };
        flush(*this, pending, announceNow);
        return undo ? renameGroup(change.newName, change.group) : renameGroup(change.group, change.newName);
    }
    }
    return false;
}

namespace {

void queue(PendingAnnouncements& pending,
           PendingAnnouncements::Kind kind,
           CToDoAccount& account,
           const std::function<void(const std::function<void(AccountListener&)>&)>& announce)
{
    // A new kind sends out what was waiting, so events keep their order: two additions and a
    // removal give one itemsAdded with two items, then itemsRemoved with one.
    if (pending.kind != kind) {
        flush(account, pending, announce);
        pending.kind = kind;
    }
}

} // namespace

bool CToDoAccount::insertItemAt(std::string_view group,
                                std::size_t index,
                                const CToDoItem& item,
                                PendingAnnouncements& pending)
{
    CToDoGroup* found = findGroupMutable(group);
    if (found == nullptr || !found->insertItemAt(index, item)) {
        return false;
    }
    queue(pending, PendingAnnouncements::Kind::Added, *this, [this](const auto& event) { announce(event); });
    pending.refs.push_back({found->name(), item.id});
    return true;
}

bool CToDoAccount::takeItem(std::string_view group, std::uint32_t id, PendingAnnouncements& pending)
{
    std::optional<ItemRef> erased = eraseItem(group, id);
    if (!erased) {
        return false;
    }
    queue(pending, PendingAnnouncements::Kind::Removed, *this, [this](const auto& event) { announce(event); });
    pending.refs.push_back(std::move(*erased));
    return true;
}

bool CToDoAccount::replaceFields(std::string_view group,
                                 const CToDoItem& from,
                                 const CToDoItem& to,
                                 PendingAnnouncements& pending)
{
    CToDoGroup* found = findGroupMutable(group);
    CToDoItem item;
    // getItem fills a copy of the item as it is now, so the fields the edit did not touch are
    // stored back with their current values.
    if (found == nullptr || !found->getItem(to.id, item)) {
        return false;
    }
    applyFieldChanges(item, from, to);
    found->storeItem(to.id, item);
    queue(pending, PendingAnnouncements::Kind::Changed, *this, [this](const auto& event) { announce(event); });
    // Listeners are told that everything may have changed, since applyFieldChanges does not report
    // which fields it set.
    pending.changed.push_back({{found->name(), to.id}, ItemChanges::everything()});
    return true;
}

bool CToDoAccount::insertGroupAt(std::size_t index, CToDoGroup group, PendingAnnouncements& pending)
{
    // A group by this name may have been made since; a second one would make lookups by name
    // ambiguous.
    if (findGroup(group.name()) >= 0) {
        return false;
    }
    flush(*this, pending, [this](const auto& event) { announce(event); });
    const std::string name = group.name();
    group.setChanged(true); // its file went with it
    // The index is clamped: a recorded 5 with only 3 groups left puts the group at the end,
    // because an iterator past end() is not allowed.
    m_groups.insert(m_groups.begin() + static_cast<std::ptrdiff_t>(std::min(index, m_groups.size())), std::move(group));
    announce([&](AccountListener& listener) { listener.groupAdded(*this, name); });
    return true;
}

bool CToDoAccount::dropGroup(std::string_view name,
                             const std::vector<CToDoItem>& expected,
                             PendingAnnouncements& pending)
{
    // Items that came by other ways since (a sync pass) would go with the group: refused.
    const CToDoGroup* found = group(name);
    if (found == nullptr || found->items() != expected) {
        return false;
    }
    // Waiting item events go out while the group still exists.
    flush(*this, pending, [this](const auto& event) { announce(event); });
    return removeGroup(found->name());
}

} // namespace quorvalen::model
