// quorvalen: the desktop program.

#include <cstdio>

#include <QApplication>
#include <QElapsedTimer>
#include <QStringList>

#include "gui/app/Launcher.h"
#include "gui/app/QuietStartLog.h"
#include "gui/app/StartOptions.h"

namespace {

QStringList argumentList(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    return arguments;
}

// Qt ends the process when it finds no display; say so plainly first. Under Wayland, X11 through
// XWayland is preferred: notes need to place their windows themselves.
bool chooseDisplay()
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        return true;
    }
    const bool x11 = !qEnvironmentVariableIsEmpty("DISPLAY");
    if (x11 && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    return x11 || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

} // namespace

int main(int argc, char** argv)
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    // Help and version work without a display.
    const quorvalen::gui::CommandLine commandLine = quorvalen::gui::parseCommandLine(argumentList(argc, argv));
    if (!commandLine.options) {
        std::fputs(commandLine.output.c_str(), commandLine.exitCode == 0 ? stdout : stderr);
        return commandLine.exitCode;
    }
    if (!chooseDisplay()) {
        std::fputs("quorvalen: no display found. Start it in a graphical session (DISPLAY must be set), or set "
                   "QT_QPA_PLATFORM (for example QT_QPA_PLATFORM=offscreen).\n",
                   stderr);
        return 1;
    }
    quorvalen::gui::installQuietStartLog();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quorvalen"));
    // No display name: Qt would append it to every caption, and the captions are the program's own
    // ("ToDo - <title>" for a reminder).
    QApplication::setApplicationVersion(QStringLiteral(QUORVALEN_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("quorvalen"));
    return quorvalen::gui::runDesktopProgram(application, *commandLine.options, sinceStart);
}
