/*
 * Reads the arguments into either a StartOptions or a text with an exit code. The "sticky" words
 * are filtered out first, Qt's parser reads the rest, and the checks then run in a fixed order:
 * parse errors, help, version, surplus folders. The first one that applies decides the result, and
 * options holds a value only when none does.
 */
#include "gui/app/StartOptions.h"

#include <QCommandLineParser>
#include <QDir>

namespace quorvalen::gui {

using namespace Qt::Literals::StringLiterals;

namespace {

std::string helpText()
{
    return "Usage: quorvalen [--data-dir DIR] [sticky] [ACCOUNT-FOLDER]\n\n"
           "Quorvalen, a personal to-do manager.\n\n"
           "Arguments:\n"
           "  sticky           Make a new item (in the program that already runs, if there is one).\n"
           "  ACCOUNT-FOLDER   Open this account folder instead of the one used last.\n\n"
           "Options:\n"
           "  --data-dir DIR   Folder holding the account folders\n"
           "                   (default: $XDG_DATA_HOME/Kestrin/Quorvalen).\n"
           "  -h, --help       Show this help.\n"
           "  --version        Show the version.\n\n"
           "Starting the program while it runs brings its window to the front.\n";
}

bool isStickyWord(QString word)
{
    // One slash goes first, then any number of dashes, so "/sticky", "-Sticky" and "--STICKY" all
    // match, while "./sticky" does not and remains usable as a folder name.
    if (word.startsWith(u'/')) {
        word.remove(0, 1);
    }
    while (word.startsWith(u'-')) {
        word.remove(0, 1);
    }
    return word.compare(u"sticky"_s, Qt::CaseInsensitive) == 0;
}

CommandLine usageError(const QString& problem)
{
    // Without options the caller has only the text and exit code 2 to act on; help and version end
    // with 0.
    return {
        std::nullopt, "quorvalen: " + problem.toStdString() + "\nTry 'quorvalen --help' for more information.\n", 2};
}

} // namespace

CommandLine parseCommandLine(const QStringList& arguments)
{
    // "sticky" may come as a word or as a switch; it is taken out before the options are read so
    // that "-sticky" is not read as a bundle of one-letter options.
    QStringList rest;
    bool sticky = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        // Index 0 is the program itself, which stays in the list because the parser expects it
        // there and skips it.
        if (i > 0 && isStickyWord(arguments.at(i))) {
            sticky = true;
        } else {
            rest << arguments.at(i);
        }
    }
    QCommandLineParser parser;
    const QCommandLineOption dataDir(u"data-dir"_s, {}, u"DIR"_s);
    const QCommandLineOption help(QStringList{u"h"_s, u"help"_s});
    const QCommandLineOption version(u"version"_s);
    const QCommandLineOption measure(u"measure-startup"_s);
    parser.addOptions({dataDir, help, version, measure});
    // parse() only reports a failure, whereas process() would print and end the program itself.
    if (!parser.parse(rest)) {
        return usageError(parser.errorText());
    }
    if (parser.isSet(help)) {
        return {std::nullopt, helpText(), 0};
    }
    if (parser.isSet(version)) {
        return {std::nullopt, "quorvalen " QUORVALEN_VERSION "\n", 0};
    }
    const QStringList positional = parser.positionalArguments();
    if (positional.size() > 1) {
        return usageError(u"only one account folder can be opened"_s);
    }
    StartOptions options;
    options.sticky = sticky;
    options.dataDir = parser.value(dataDir);
    options.measureStartUp = parser.isSet(measure);
    if (!positional.isEmpty()) {
        options.accountPath = QDir::cleanPath(QDir(positional.constFirst()).absolutePath());
    }
    return {options, {}, 0};
}

} // namespace quorvalen::gui
