#pragma once

#include <optional>

#include <QPoint>
#include <QRect>

#include "core/model/ItemRef.h"

class QWidget;

namespace quorvalen::gui {

// What notes need from the main window: where it is, and the commands that act on the item it
// has selected.
class NoteHost
{
public:
    NoteHost() = default;
    NoteHost(const NoteHost&) = delete;
    NoteHost& operator=(const NoteHost&) = delete;
    virtual ~NoteHost() = default;

    // The main window's rectangle on the screen while it is visible.
    [[nodiscard]] virtual std::optional<QRect> visibleMainWindow() const = 0;
    // Selects the item in the main window, so that its commands act on it.
    virtual void selectItem(const model::ItemRef& item) = 0;
    // The item's properties, opened on the note's look.
    virtual void editLook(const model::ItemRef& item) = 0;
    // The note's menu; its commands act on the note's item.
    virtual void showNoteMenu(const model::ItemRef& item, QWidget& note, const QPoint& globalPos) = 0;
    // Ctrl+P in the note: prints its item alone. Hosts without printing ignore it.
    virtual void printItem(const model::ItemRef& /*item*/) {}
};

} // namespace quorvalen::gui
