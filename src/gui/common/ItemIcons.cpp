/*
 * Picks the picture for an item's state or its done mark; a group is the one case that asks for a
 * themed icon, "folder", and passes a picture along with it.
 */
#include "gui/common/ItemIcons.h"

#include "gui/icons/Pictures.h"

namespace quorvalen::gui {

QIcon itemIcon(views::ItemIcon icon)
{
    using views::ItemIcon;
    switch (icon) {
    case ItemIcon::Reminder:
        return pictureIcon(Picture::ItemReminder);
    case ItemIcon::Group:
        return themedIcon(QStringLiteral("folder"), Picture::Group);
    case ItemIcon::NoteShown:
        return pictureIcon(Picture::ItemNote);
    case ItemIcon::QuickList:
        return pictureIcon(Picture::ItemQuickList);
    case ItemIcon::NoteShownReminder:
        return pictureIcon(Picture::ItemNoteReminder);
    case ItemIcon::QuickListReminder:
        return pictureIcon(Picture::ItemQuickListReminder);
    // Plain shares the return below the switch, so a value outside the listed cases also gets the
    // plain item picture.
    case ItemIcon::Plain:
        break;
    }
    return pictureIcon(Picture::Item);
}

QIcon doneCircle(bool done)
{
    return pictureIcon(done ? Picture::Done : Picture::NotDone);
}

} // namespace quorvalen::gui
