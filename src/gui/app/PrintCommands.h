#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QObject>

#include "core/model/ItemRef.h"
#include "platform/print/ItemTablePainter.h"

namespace quorvalen {
class Clock;
}
namespace quorvalen::model {
class CToDoAccount;
class UserPrompts;
} // namespace quorvalen::model
namespace quorvalen::settings {
class CAppSettings;
}

namespace quorvalen::gui {

class CommandActions;
class ItemCommands;
class ItemListCommands;
class CMainFrame;

// The print commands: Print with its options, Send To > Printer, and the item lists' Print Items
// and Print All. Each gathers the items and hands one job to the printer.
class PrintCommands final : public QObject
{
    Q_OBJECT

public:
    // Runs one print job; the real one asks for the printer first. Tests look at the job instead.
    using JobRunner = std::function<void(print::PrintJobSpec)>;

    PrintCommands(model::CToDoAccount& account,
                  settings::CAppSettings& settings,
                  model::UserPrompts& prompts,
                  CommandActions& actions,
                  ItemCommands& items,
                  ItemListCommands& lists,
                  CMainFrame& frame,
                  const Clock& clock);

    void setJobRunner(JobRunner runner) { m_runJob = std::move(runner); }

    // Prints one item alone, headed by its title (Send To > Printer, Ctrl+P in a note).
    void printItem(const std::string& group, std::uint32_t id);

private:
    void printWithOptions();
    void printSelectedItem();
    void printList(bool all);
    void run(std::vector<print::PrintRow> rows, std::string header, bool sorted);
    [[nodiscard]] std::vector<print::PrintRow> rowsOf(const std::vector<model::ItemRef>& refs) const;

    model::CToDoAccount& m_account;
    settings::CAppSettings& m_settings;
    model::UserPrompts& m_prompts;
    CommandActions& m_actions;
    ItemCommands& m_items;
    ItemListCommands& m_lists;
    CMainFrame& m_frame;
    const Clock& m_clock;
    JobRunner m_runJob;
};

} // namespace quorvalen::gui
