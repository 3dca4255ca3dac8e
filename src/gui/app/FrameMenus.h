#pragma once

class QMenuBar;
class QToolBar;
class QWidget;

namespace quorvalen::gui {

class CommandActions;

// The main menu: Account, Group, Item, Tools, View and Help with their entries and pop-ups.
void buildMainMenu(QMenuBar& menuBar, CommandActions& actions, QWidget* parent);
// The toolbar's buttons, every one with an icon (the desktop theme's or a drawn one).
QToolBar* buildToolBar(CommandActions& actions, QWidget* parent);

} // namespace quorvalen::gui
