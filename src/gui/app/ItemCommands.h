#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QObject>

#include "core/base/Clock.h"
#include "core/model/ItemRef.h"
#include "gui/common/HelpOpener.h"
#include "gui/dialogs/NewItemSheet.h"

namespace quorvalen::model {
class CToDoAccount;
class UserPrompts;
} // namespace quorvalen::model
namespace quorvalen::settings {
class CAppSettings;
}

namespace quorvalen::gui {

class CMainFrame;
class CommandActions;

// The item commands of the main window: Add Item, Properties, Task Completed, Remove Items,
// Insert Date/Time, the property sheet they open, and which items the item commands act on.
class ItemCommands final : public QObject
{
    Q_OBJECT

public:
    // Runs the item sheet modally; true when it ended with OK. Tests fill the sheet in here.
    using SheetRunner = std::function<bool(CNewItemSheet&)>;

    ItemCommands(model::CToDoAccount& account,
                 settings::CAppSettings& settings,
                 model::UserPrompts& prompts,
                 CommandActions& actions,
                 CMainFrame& frame,
                 const Clock& clock);

    void setSheetRunner(SheetRunner runner) { m_sheetRunner = std::move(runner); }
    // The sheet's Help button.
    void setHelpOpener(HelpOpener help) { m_help = std::move(help); }

    // Add Item: the sheet for a new item of the selected group; presetDue is a date picked elsewhere
    // (the calendar), where the first group stands in when the tree has none selected.
    void addItem(std::optional<Time> presetDue = std::nullopt);
    // Modify item: the sheet on a stored item, opened on firstPage. Nothing happens for an item
    // that no longer exists.
    void modifyItem(const std::string& group, std::uint32_t id, SheetPage firstPage);

    // The items the item commands act on: the tree's item while the tree has the focus or no item
    // list shows, otherwise the rows selected in the right pane's list.
    [[nodiscard]] std::vector<model::ItemRef> selectedItems() const;
    // True while the tree's item is the one acted on (see selectedItems).
    [[nodiscard]] bool treeSituation() const;

private:
    void removeItems();
    void toggleTaskCompleted();
    [[nodiscard]] NewItemSheetContext sheetContext() const;
    bool runSheet(CNewItemSheet& sheet);

    model::CToDoAccount& m_account;
    settings::CAppSettings& m_settings;
    model::UserPrompts& m_prompts;
    CommandActions& m_actions;
    CMainFrame& m_frame;
    const Clock& m_clock;
    SheetRunner m_sheetRunner;
    HelpOpener m_help;
};

} // namespace quorvalen::gui
