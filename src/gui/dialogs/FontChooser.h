#pragma once

#include <functional>
#include <optional>

#include <QFont>
#include <QString>

class QWidget;

namespace quorvalen::gui {

// Asks the user for a font: the chosen one, or nothing when cancelled or confirmed unchanged (so a
// font stored under a family this computer lacks stays as stored). Tests put their own in.
using FontChooser = std::function<std::optional<QFont>(const QFont& initial, QWidget* parent)>;

// The desktop's font dialog, under the given caption (the dialog's own when empty). It opens on
// the family the initial font is really drawn with, at its size and weight, and offers only what
// a note shows (no strikeout).
FontChooser systemFontChooser(const QString& caption = {});

} // namespace quorvalen::gui
