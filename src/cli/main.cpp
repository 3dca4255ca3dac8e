#include <iostream>

#include <QCoreApplication>

#include "cli/CliMain.h"

int main(int argc, char* argv[])
{
    const QCoreApplication app(argc, argv);
    quorvalen::cli::CliIo io{std::cout, std::cerr, std::cin};
    return quorvalen::cli::runCli(QCoreApplication::arguments(), io);
}
