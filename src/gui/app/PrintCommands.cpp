/*
 * Collects items as print rows from the selection, an item list or the scope chosen in the options
 * dialog, and prints them as one job. Each route ends in run, which adds the stored print fields,
 * sorts the rows if asked and passes the finished specification to m_runJob. The routes differ in
 * where the rows and the header come from and in how they treat having nothing to print.
 */
#include "gui/app/PrintCommands.h"

#include "core/base/Clock.h"
#include "core/base/Text.h"
#include "core/model/ToDoAccount.h"
#include "core/settings/AppSettings.h"
#include "core/views/TimeFormat.h"
#include "gui/app/ItemCommands.h"
#include "gui/app/ItemListCommands.h"
#include "gui/app/MainFrame.h"
#include "gui/common/CommandActions.h"
#include "gui/print/CItemPrinter.h"
#include "gui/print/PrintOptionsDlg.h"
#include "gui/views/GroupView.h"
#include "gui/views/ItemListCtrl.h"

namespace quorvalen::gui {

// The frame is both the QObject parent and the parent handed to the printer. Print and
// ListPrintAll get no enabled rule; their methods deal with a closed account or a missing list
// themselves.
PrintCommands::PrintCommands(model::CToDoAccount& account,
                             settings::CAppSettings& settings,
                             model::UserPrompts& prompts,
                             CommandActions& actions,
                             ItemCommands& items,
                             ItemListCommands& lists,
                             CMainFrame& frame,
                             const Clock& clock)
    : QObject(&frame)
    , m_account(account)
    , m_settings(settings)
    , m_prompts(prompts)
    , m_actions(actions)
    , m_items(items)
    , m_lists(lists)
    , m_frame(frame)
    , m_clock(clock)
    , m_runJob([this](print::PrintJobSpec spec) { CItemPrinter(&m_frame, std::move(spec)).run(); })
{
    m_actions.setHandler(cmd::Print, [this] { printWithOptions(); });
    m_actions.setHandler(cmd::PrintItem, [this] { printSelectedItem(); });
    m_actions.setEnabledRule(cmd::PrintItem, [this] { return !m_items.selectedItems().empty(); });
    m_actions.setHandler(cmd::ListPrintItems, [this] { printList(false); });
    m_actions.setEnabledRule(cmd::ListPrintItems, [this] {
        const CItemListCtrl* list = m_lists.contextList();
        return list != nullptr && list->anySelected();
    });
    m_actions.setHandler(cmd::ListPrintAll, [this] { printList(true); });
}

// Keeps the order of the references and skips items that can no longer be fetched.
std::vector<print::PrintRow> PrintCommands::rowsOf(const std::vector<model::ItemRef>& refs) const
{
    std::vector<print::PrintRow> rows;
    for (const model::ItemRef& ref : refs) {
        model::CToDoItem item;
        if (m_account.getItem(ref.group, ref.id, item))
            rows.push_back({std::move(item), ref.group});
    }
    return rows;
}

// The print fields are read here, after any options dialog has closed, so choices it stored in the
// settings take effect in the same printout.
void PrintCommands::run(std::vector<print::PrintRow> rows, std::string header, bool sorted)
{
    // An empty group or account prints its one page of headers, as any printout starts.
    const settings::PrintSelection selection = m_settings.printFields();
    print::PrintJobSpec spec;
    for (const auto& field : selection.fields)
        spec.fields.push_back(field.id);
    // Sorting must come before the rows are moved into the specification. Unsorted rows keep the
    // order they were collected in.
    if (sorted)
        print::sortRows(rows, selection.sortBy);
    spec.rows = std::move(rows);
    spec.header = std::move(header);
    m_runJob(std::move(spec));
}

void PrintCommands::printWithOptions()
{
    const std::string group = m_account.isOpen() ? m_frame.groupView().selectedGroup() : std::string();
    const std::vector<model::ItemRef> selected =
        m_account.isOpen() ? m_items.selectedItems() : std::vector<model::ItemRef>{};
    model::CToDoItem item;
    // The item is copied before the dialog opens, so the item offered there is the one printed.
    const bool haveItem = !selected.empty() && m_account.getItem(selected.front().group, selected.front().id, item);
    PrintOptionsContext context;
    if (haveItem)
        context.itemTitle = item.title;
    if (!group.empty())
        context.groupName = group;
    CPrintOptionsDlg dialog(m_settings, context, &m_frame);
    // The dialog runs its own event loop, during which the account may close, hence the second
    // check.
    if (dialog.exec() != QDialog::Accepted || !m_account.isOpen())
        return;

    std::vector<print::PrintRow> rows;
    std::string name;
    // A scope whose source is missing leaves rows and name empty, and run is still called.
    switch (dialog.scope()) {
    case PrintScope::Item:
        if (haveItem) {
            rows.push_back({item, selected.front().group});
            name = item.title;
        }
        break;
    case PrintScope::Group:
        // Looked up by name only now, because the group may have gone while the dialog was open.
        if (const model::CToDoGroup* chosen = m_account.group(group)) {
            for (const auto& each : chosen->items())
                rows.push_back({each, chosen->name()});
            name = chosen->name();
        }
        break;
    // Groups of two and three items give five rows, each carrying its own group's name.
    case PrintScope::All:
        for (const model::CToDoGroup& each : m_account.groups()) {
            for (const auto& entry : each.items())
                rows.push_back({entry, each.name()});
        }
        name = m_account.accountName();
        break;
    }
    run(std::move(rows), print::headerText(dialog.header(), name), true);
}

void PrintCommands::printItem(const std::string& group, std::uint32_t id)
{
    model::CToDoItem item;
    if (!m_account.getItem(group, id, item))
        return;
    // Copied first, because the next statement moves the item away.
    std::string title = item.title;
    run({{std::move(item), group}}, std::move(title), false);
}

void PrintCommands::printSelectedItem()
{
    const std::vector<model::ItemRef> selected = m_items.selectedItems();
    // With several items selected, only the first is printed.
    if (!selected.empty())
        printItem(selected.front().group, selected.front().id);
}

void PrintCommands::printList(bool all)
{
    const CItemListCtrl* list = m_lists.contextList();
    if (list == nullptr)
        return;
    const std::vector<model::ItemRef> refs = all ? list->shownRefs() : list->selectedRefs();
    // An empty list ends quietly when everything was asked for; an empty selection gets a message.
    if (refs.empty()) {
        if (!all)
            m_prompts.inform("You must select at least one item to perform this action.", model::MessageIcon::Warning);
        return;
    }
    // The header carries the current date from the injected clock, in local time.
    const std::string today = views::formatLocalTime(m_clock.now(), views::LongDateFormat);
    run(rowsOf(refs), fillPlaceholder("Things To Do Today (%s)", today), true);
}

} // namespace quorvalen::gui
