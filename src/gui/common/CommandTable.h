#pragma once

#include <span>
#include <string_view>

#include "gui/common/CommandIds.h"

namespace quorvalen::gui {

// One command: its menu text (after a tab, the key shown in menus), status-bar prompt, tool tip,
// theme icon name and whether the key after the tab is an application-wide shortcut (keys such as
// Del, F7 and Ctrl+D belong to the focused window and are only shown).
struct CommandInfo
{
    cmd::Id id;
    std::string_view text;
    std::string_view prompt;
    std::string_view toolTip;
    std::string_view icon;
    bool globalShortcut;
};

std::span<const CommandInfo> commandTable();
const CommandInfo* findCommand(int id);

// Menus as lists of command numbers; None is a separator.
std::span<const cmd::Id> toolbarCommands();

} // namespace quorvalen::gui
