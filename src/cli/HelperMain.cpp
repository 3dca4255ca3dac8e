#include <cstring>
#include <iostream>
#include <memory>

#include <QCoreApplication>
#include <QGuiApplication>

#include "cli/CliMain.h"
#include "platform/LargePages.h"

namespace {

// The helper of quorvalen-cli: every command, also those that need fonts, the network, mail or
// iCalendar.
//
// Printing lays text out with the desktop's fonts, which needs a GUI application; it never shows a
// window, so it runs without a display. Every other command keeps the lighter core application.
bool wantsFonts(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "print") == 0)
            return true;
    }
    return false;
}

} // namespace

int main(int argc, char* argv[])
{
    // Reading a large account is mostly taking fresh memory.
    quorvalen::platform::preferLargePages();
    std::unique_ptr<QCoreApplication> app;
    if (wantsFonts(argc, argv)) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    quorvalen::cli::CliIo io{std::cout, std::cerr, std::cin};
    return quorvalen::cli::runCli(QCoreApplication::arguments(), io);
}
