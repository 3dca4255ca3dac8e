#pragma once

#include <array>
#include <vector>

#include <QFont>
#include <QPalette>

#include "core/finders/CalendarMonth.h"
#include "core/finders/DueItems.h"
#include "gui/calendar/CalendarLayout.h"

class QPainter;

namespace quorvalen::gui {

// How a month button looks at the moment.
enum class ButtonLook
{
    Normal,
    Hovered,
    Pressed,
};

// Everything a painting of the calendar shows.
struct CalendarPicture
{
    CalendarLayout layout;
    finders::CalendarMonth shown;
    int today = 0; // the day of the shown month that is today; 0 when it is another month
    const std::array<std::vector<finders::FoundItem>, 31>* days = nullptr;
    bool focused = false;
    bool listTitles = false; // the embedded calendar names each day's items
    bool bordered = false;   // the pop-up draws its own frame
    ButtonLook previous = ButtonLook::Normal;
    ButtonLook next = ButtonLook::Normal;
};

// The fonts of the calendar, all from the widget's own font so that they follow the desktop.
struct CalendarFonts
{
    explicit CalendarFonts(const QFont& base);
    QFont title;
    QFont number;
    QFont numberWithItems;
    QFont weekday;
    QFont itemTitle;
};

// Today's number: a blue that stays readable on a light or a dark background.
QColor todayColour(const QPalette& palette);

void paintCalendar(QPainter& painter,
                   const QPalette& palette,
                   const CalendarFonts& fonts,
                   const CalendarPicture& picture);

} // namespace quorvalen::gui
