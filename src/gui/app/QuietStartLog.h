#pragma once

#include <QString>

namespace quorvalen::gui {

// Keeps the terminal quiet at a normal start: notices about the environment that the user cannot act
// on (no runtime folder, no discovery daemon, no global keys) are logged at debug level, once each; everything else
// passes unchanged. Debug output shows with QT_LOGGING_RULES="quorvalen.start.debug=true".
void installQuietStartLog();

// Whether a message is one of those notices (exposed for tests).
[[nodiscard]] bool isEnvironmentNotice(const QString& message);

} // namespace quorvalen::gui
