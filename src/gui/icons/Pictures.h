#pragma once

#include <QIcon>
#include <QString>

// The program's own pictures, SVG files compiled into the program: item icons, done circles,
// priority marks, sheet pictures and toolbar pictures for themes that lack one.
namespace quorvalen::gui {

enum class Picture
{
    Item,
    ItemReminder,
    ItemNote,
    ItemNoteReminder,
    ItemQuickList,
    ItemQuickListReminder,
    Group,
    NotDone,
    Done,
    PriorityLow,
    PriorityNormal,
    PriorityHigh,
    List,
    AlarmClock,
    Save,
    Print,
    AddGroup,
    AddItem,
    AddToQuickList,
    SendTo,
    Find,
    Today,
    ItemAndNote,
    Command,
    NewAccount,
    Program, // the program's own picture: windows and the tray
};
inline constexpr int PictureCount = static_cast<int>(Picture::Program) + 1;

// The picture at every size the program shows, each size drawn from the design whose pixel grid
// it matches, so that lines stay sharp at 16, 22, 24 and 32 pixels and on doubled screens.
QIcon pictureIcon(Picture picture);
// The desktop theme's icon of that standard name, or of its "-symbolic" form (tinted with the palette's
// text colour); a null icon when the theme has neither in a form it can draw.
QIcon themeIcon(const QString& themeName);
// The desktop theme's icon of that standard name where the theme has one it can draw; ours otherwise.
QIcon themedIcon(const QString& themeName, Picture fallback);

} // namespace quorvalen::gui
