#pragma once

#include <QIcon>
#include <QString>

namespace quorvalen::gui {

// A picture of the Tip of the Day and the About box ("bulb", "quorvalen"), compiled into the program.
QIcon tipsPicture(const QString& name);

} // namespace quorvalen::gui
