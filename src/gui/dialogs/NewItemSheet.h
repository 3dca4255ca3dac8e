#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QDialog>

#include "core/base/Clock.h"
#include "core/base/Types.h"
#include "core/model/ToDoItem.h"
#include "gui/common/HelpOpener.h"

class QTabWidget;
class QDialogButtonBox;

namespace quorvalen::model {
class UserPrompts;
}
namespace quorvalen::settings {
class CAppSettings;
}

namespace quorvalen::gui {

class CNewItemGeneralPage;
class CNewItemAdvancedPage;
class CNewItemReminderPage;
class CNoteLookPage;

// What the sheet reads besides the item: the groups to choose from, the defaults for new items, the
// clock for "today", and where to show its messages.
struct NewItemSheetContext
{
    std::vector<std::string> groupNames; // in account order
    settings::CAppSettings& settings;
    const Clock& clock;
    model::UserPrompts& prompts;
    HelpOpener help; // empty: no Help button
};

// The pages of the sheet, in tab order.
enum class SheetPage
{
    General = 0,
    Details = 1,
    Reminder = 2,
    Note = 3,
};

// The modal sheet on which an item is created or edited. It works on a copy of the record; the
// caller reads item() and groupName() back after OK.
class CNewItemSheet final : public QDialog
{
    Q_OBJECT

public:
    // existingItem: editing a stored item ("Quorvalen - Properties"), otherwise a new one
    // ("Quorvalen - Add Item"). groupName: the group selected in the tree, or the edited item's own.
    // presetDue: a due date given by the caller for a new item (a date picked in the calendar).
    CNewItemSheet(NewItemSheetContext context,
                  model::CToDoItem item,
                  std::string groupName,
                  bool existingItem,
                  std::optional<Time> presetDue,
                  SheetPage firstPage,
                  QWidget* parent = nullptr);
    ~CNewItemSheet() override;

    // The working record: after OK it holds what the shown pages wrote into it.
    [[nodiscard]] const model::CToDoItem& item() const { return m_item; }
    // The group chosen on the General page (after OK).
    [[nodiscard]] const std::string& groupName() const { return m_groupName; }
    [[nodiscard]] bool existingItem() const { return m_existing; }

    [[nodiscard]] QTabWidget& tabs() const { return *m_tabs; }
    [[nodiscard]] QDialogButtonBox& buttons() const { return *m_buttons; }

    void accept() override;

    // For the pages.
    [[nodiscard]] const NewItemSheetContext& context() const { return m_context; }
    [[nodiscard]] std::optional<Time> presetDue() const { return m_presetDue; }
    // The due time as the pages see it now: the Details page's live choice once that page was
    // shown, otherwise the record's. Nothing: the item has no due date.
    [[nodiscard]] std::optional<Time> currentDueTime() const;
    // OK is enabled only while the item has a title.
    void setTitlePresent(bool present);

private:
    void activatePage(int index);
    void openHelp();
    [[nodiscard]] bool titleMissing() const;

    NewItemSheetContext m_context;
    model::CToDoItem m_item;
    std::string m_groupName;
    bool m_existing = false;
    std::optional<Time> m_presetDue;
    QTabWidget* m_tabs = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
    CNewItemGeneralPage* m_general = nullptr;
    CNewItemAdvancedPage* m_details = nullptr;
    CNewItemReminderPage* m_reminder = nullptr;
    CNoteLookPage* m_note = nullptr;
};

} // namespace quorvalen::gui
