#pragma once

#include <span>
#include <string_view>

#include <QString>

#include "gui/common/CommandIds.h"

namespace quorvalen::gui {

// One command: its menu text (after a tab, the key the menus show), status-bar prompt, theme icon
// name, the keys that run it anywhere in the main window ("; " between several; empty where the key
// shown belongs to the focused pane, as Del does) and, for an entry of a submenu, its tool tip (the
// others take their menu text).
struct CommandInfo
{
    cmd::Id id;
    std::string_view text;
    std::string_view prompt;
    std::string_view icon;
    std::string_view keys;
    std::string_view toolTip;
};

std::span<const CommandInfo> commandTable();
const CommandInfo* findCommand(int id);
// A menu text as a tool tip shows it: no mnemonic, no key, no trailing "...".
QString plainCommandText(std::string_view menuText);

// Menus as lists of command numbers; None is a separator.
std::span<const cmd::Id> toolbarCommands();

} // namespace quorvalen::gui
