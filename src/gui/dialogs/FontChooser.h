#pragma once

#include <functional>
#include <optional>

#include <QFont>
#include <QString>

class QWidget;

namespace quorvalen::gui {

// Asks the user for a font: the chosen one, or nothing when cancelled. Tests put their own in.
using FontChooser = std::function<std::optional<QFont>(const QFont& initial, QWidget* parent)>;

// The desktop's font dialog, under the given caption (the dialog's own when empty).
FontChooser systemFontChooser(const QString& caption = {});

} // namespace quorvalen::gui
