/*
 * Turns a command id into an icon by way of the program's own drawn pictures, so that a caller
 * gets a picture even for an id the switch does not know.
 */
#include "gui/app/FrameIcons.h"

#include "gui/common/CommandIds.h"
#include "gui/icons/Pictures.h"

namespace quorvalen::gui {

namespace {

Picture commandPicture(int id)
{
    switch (id) {
    case cmd::AccountSave:
        return Picture::Save;
    case cmd::Print:
        return Picture::Print;
    case cmd::AddGroup:
        return Picture::AddGroup;
    case cmd::AddItem:
        return Picture::AddItem;
    case cmd::AddToQuickList:
        return Picture::AddToQuickList;
    case cmd::SendToComputers:
        return Picture::SendTo;
    case cmd::FindItems:
        return Picture::Find;
    case cmd::ThingsToDoToday:
        return Picture::Today;
    case cmd::MakeItemAndNote:
        return Picture::ItemAndNote;
    // The ids are plain ints, so no compiler warning points out a missing case: a new command
    // shows the plain picture until it is added above.
    default:
        return Picture::Command;
    }
}

} // namespace

QIcon drawnCommandIcon(int id)
{
    return pictureIcon(commandPicture(id));
}

} // namespace quorvalen::gui
