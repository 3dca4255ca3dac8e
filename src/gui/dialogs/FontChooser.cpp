#include "gui/dialogs/FontChooser.h"

#include <QFontDialog>
#include <QPointer>

namespace quorvalen::gui {

FontChooser systemFontChooser(const QString& caption)
{
    return [caption](const QFont& initial, QWidget* parent) -> std::optional<QFont> {
        // On the heap and watched: the dialog goes with its parent should that close meanwhile.
        QPointer<QFontDialog> dialog = new QFontDialog(initial, parent);
        if (!caption.isEmpty()) {
            dialog->setWindowTitle(caption);
        }
        const int result = dialog->exec();
        if (dialog.isNull()) {
            return std::nullopt;
        }
        const QFont chosen = dialog->selectedFont();
        delete dialog;
        return result == QDialog::Accepted ? std::optional<QFont>(chosen) : std::nullopt;
    };
}

} // namespace quorvalen::gui
