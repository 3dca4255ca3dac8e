#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QObject>

#include "gui/network/ItemExchange.h"

class QMenu;
class QWidget;

namespace quorvalen::model {
class CToDoAccount;
}
namespace quorvalen::settings {
class CAppSettings;
}

namespace quorvalen::gui {

class CommandActions;
class ItemCommands;
class ItemListCommands;

// Sending items to other computers: "Computer(s)..." with its dialog, the recent computers of the
// Send To menus, and the items those act on.
class NetworkCommands final : public QObject
{
    Q_OBJECT

public:
    // The computers chosen in the Select Computers dialog; nothing when it was cancelled.
    using ComputerChooser = std::function<std::optional<std::vector<std::string>>()>;

    NetworkCommands(model::CToDoAccount& account,
                    settings::CAppSettings& settings,
                    CommandActions& actions,
                    ItemCommands& items,
                    ItemListCommands& lists,
                    ItemExchange& exchange);
    ~NetworkCommands() override;

    void setComputerChooser(ComputerChooser chooser) { m_chooser = std::move(chooser); }

private:
    void sendToChosenComputers();
    void sendToRecentComputer(std::size_t index);
    [[nodiscard]] bool canSend() const;
    // The items of the list the user acted in, or else the selected items, with their groups.
    [[nodiscard]] std::vector<GroupItem> itemsToSend() const;
    // The recent computers after the menu's own entries, as they are now.
    void rebuild(QMenu& sendTo);

    model::CToDoAccount& m_account;
    settings::CAppSettings& m_settings;
    CommandActions& m_actions;
    ItemCommands& m_items;
    ItemListCommands& m_lists;
    ItemExchange& m_exchange;
    ComputerChooser m_chooser;
};

} // namespace quorvalen::gui
