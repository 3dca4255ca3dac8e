#pragma once

#include <cstdint>

#include <QIcon>
#include <QPixmap>

// The small pictures of the item sheet: the program's own, so they look the same under every
// icon theme.
namespace quorvalen::gui {

inline constexpr int PriorityIconSize = 12;

// The 12-pixel mark of a priority entry: Low 1, Normal 2, High 3.
QIcon priorityIcon(std::int32_t priority);
// Beside "Show Note": a note sheet.
QPixmap notePicture();
// Beside "Display in QuickList": a list with red marks.
QPixmap quickListPicture();
// Beside the remind check: an alarm clock.
QPixmap reminderPicture();

} // namespace quorvalen::gui
