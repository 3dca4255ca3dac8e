#include <iostream>

#include <QCoreApplication>

#include "cli/CliMain.h"
#include "platform/LargePages.h"

// The light command line: the core and Qt Core only. Commands that need fonts, the network, mail
// or iCalendar are carried out by the helper program beside it (see HelperCommands.cpp).
int main(int argc, char* argv[])
{
    // Reading a large account is mostly taking fresh memory.
    quorvalen::platform::preferLargePages();
    const QCoreApplication app(argc, argv);
    quorvalen::cli::CliIo io{std::cout, std::cerr, std::cin};
    return quorvalen::cli::runCli(QCoreApplication::arguments(), io);
}
