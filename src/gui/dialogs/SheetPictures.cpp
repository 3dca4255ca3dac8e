#include "gui/dialogs/SheetPictures.h"

#include <QGuiApplication>

#include "gui/icons/Pictures.h"

namespace quorvalen::gui {

namespace {

constexpr int SheetPictureSize = 16;

// Made for the sharpest screen, so that a label shows it crisp on a doubled screen as well.
QPixmap sheetPicture(Picture picture)
{
    return pictureIcon(picture).pixmap(QSize(SheetPictureSize, SheetPictureSize), qGuiApp->devicePixelRatio());
}

} // namespace

QIcon priorityIcon(std::int32_t priority)
{
    switch (priority) {
    case 1:
        return pictureIcon(Picture::PriorityLow);
    case 3:
        return pictureIcon(Picture::PriorityHigh);
    default:
        return pictureIcon(Picture::PriorityNormal);
    }
}

QPixmap notePicture()
{
    return sheetPicture(Picture::ItemNote);
}

QPixmap quickListPicture()
{
    return sheetPicture(Picture::List);
}

QPixmap reminderPicture()
{
    return sheetPicture(Picture::AlarmClock);
}

} // namespace quorvalen::gui
