#include "core/sync/LocalSide.h"

#include "core/ical/TaskMapping.h"
#include "core/model/FormatTags.h"

namespace quorvalen::sync {

std::vector<CreatedItem> AccountLocalSide::apply(const std::string& group, const std::vector<LocalOp>& ops)
{
    // What a pass brings is the server's, not a step of the user's to take back.
    const model::CToDoAccount::UnrecordedScope unrecorded(m_account);
    std::vector<CreatedItem> created;
    for (const LocalOp& op : ops) {
        model::CToDoItem item;
        switch (op.action) {
        case LocalAction::Create:
            item = ical::newItemFromTodo(op.todo, m_account.makeItem());
            created.push_back({m_account.addItem(group, item), item.created, ownPrint(item)});
            break;
        case LocalAction::AddCopy:
            created.push_back({m_account.addItem(group, op.item), op.item.created, ownPrint(op.item)});
            break;
        case LocalAction::Update:
            // The note, its look and the QuickList entry stay; what the calendar carries is replaced.
            if (m_account.getItem(group, op.id, item)) {
                m_account.storeItem(group, op.id, ical::itemFromTodo(op.todo, item));
            }
            break;
        case LocalAction::Delete:
            m_account.deleteItem(group, op.id);
            break;
        }
    }
    return created;
}

bool AccountLocalSide::save()
{
    if (!m_account.save(model::CurrentFormatTag)) {
        return false;
    }
    // A group still marked as changed counts as a failed save, so that no sync state gets ahead of
    // the files.
    for (const model::CToDoGroup& group : m_account.groups()) {
        if (group.isChanged()) {
            return false;
        }
    }
    return true;
}

} // namespace quorvalen::sync
