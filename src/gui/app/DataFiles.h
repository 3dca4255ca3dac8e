#pragma once

#include <QString>

namespace quorvalen::gui {

// A file the program ships (help pages, tips) as the canonical path: next to the program in a
// build folder, or in share/quorvalen beside the installed program's bin folder. Empty when
// neither exists.
QString locateDataFile(const QString& relativePath);

} // namespace quorvalen::gui
