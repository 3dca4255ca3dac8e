#pragma once

#include <QElapsedTimer>

class QApplication;

namespace quorvalen::gui {

struct StartOptions;

// Runs the desktop program in the given application: hands the request to a program that already
// runs for the same data folder, or starts this one and runs its event loop. Returns the exit code.
int runDesktopProgram(QApplication& application, const StartOptions& options, const QElapsedTimer& sinceStart);

} // namespace quorvalen::gui
