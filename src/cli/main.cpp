#include <iostream>

#include <QCoreApplication>

#include "cli/CliMain.h"
#include "platform/LargePages.h"

int main(int argc, char* argv[])
{
    // Reading a large account is mostly taking fresh memory.
    quorvalen::platform::preferLargePages();
    const QCoreApplication app(argc, argv);
    quorvalen::cli::CliIo io{std::cout, std::cerr, std::cin};
    return quorvalen::cli::runCli(QCoreApplication::arguments(), io);
}
