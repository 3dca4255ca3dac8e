/*
 * Runs the command line tool as a child process for the tests and gives back its exit code and
 * both output streams. A test prepares input files in the temporary folder, starts commands
 * through run or ok, then compares the output or the bytes found in the account folder. What one
 * command leaves there is what the next one in the same test starts from. The main function
 * creates the Qt application object before any test runs.
 */
#include "CliRunner.h"

#include <ctime>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

namespace quorvalen::cli::test {

// Uses UTC whatever zone the tests run in, so it matches the tool's output only while setTimeZone
// has not chosen another zone.
std::string shown(Time time)
{
    const auto seconds = static_cast<std::time_t>(time);
    std::tm fields{};
    gmtime_r(&seconds, &fields);
    char text[32] = {};
    return {text, std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &fields)};
}

CliResult CliTest::run(const QStringList& args, const QByteArray& input) const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), configDir());
    environment.insert(QStringLiteral("XDG_DATA_HOME"), m_root.filePath(QStringLiteral("xdg-data")));
    environment.insert(QStringLiteral("TZ"), m_zone);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(QUORVALEN_CLI_PATH), QStringList{QStringLiteral("--data-dir"), dataDir()} + args);
    process.write(input);
    // Ends the tool's standard input. A command that reads "-" would otherwise wait for more until
    // the timeout.
    process.closeWriteChannel();
    CliResult result;
    // After a timeout or a crash the result keeps its exit code of -1, which matches no code a
    // test expects.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit) {
        ADD_FAILURE() << "quorvalen-cli did not finish: " << args.join(QLatin1Char(' ')).toStdString();
        return result;
    }
    result.exitCode = process.exitCode();
    result.out = process.readAllStandardOutput().toStdString();
    result.err = process.readAllStandardError().toStdString();
    return result;
}

std::string CliTest::ok(const QStringList& args, const QByteArray& input) const
{
    const CliResult result = run(args, input);
    EXPECT_EQ(result.exitCode, 0) << args.join(QLatin1Char(' ')).toStdString() << "\n" << result.err;
    return result.out;
}

std::string CliTest::accountFolder(const QString& account) const
{
    return QFile::encodeName(dataDir() + QLatin1Char('/') + account).toStdString();
}

std::map<QString, QByteArray> CliTest::accountFiles(const QString& account) const
{
    std::map<QString, QByteArray> files;
    const QDir folder(dataDir() + QLatin1Char('/') + account);
    // Without QDir::Hidden, dot files are left out on Unix. A folder that does not exist gives an
    // empty map.
    for (const QString& name : folder.entryList(QDir::Files)) {
        QFile file(folder.filePath(name));
        if (file.open(QIODevice::ReadOnly)) {
            files[name] = file.readAll();
        }
    }
    return files;
}

std::map<QString, QByteArray> CliTest::groupFiles(const QString& account) const
{
    std::map<QString, QByteArray> files = accountFiles(account);
    std::erase_if(files, [](const auto& entry) { return !entry.first.endsWith(QStringLiteral(".grp")); });
    return files;
}

// The name is relative to the temporary folder, not the data folder, and an earlier file of that
// name is replaced. The QFile closes on return, so the bytes are written out before a command
// reads them.
QString CliTest::writeFile(const QString& name, const QByteArray& bytes) const
{
    const QString path = m_root.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    return path;
}

} // namespace quorvalen::cli::test

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
