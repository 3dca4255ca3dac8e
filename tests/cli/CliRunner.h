#pragma once

#include <map>
#include <string>

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "core/base/Types.h"

namespace quorvalen::cli::test {

// A time as the tool shows it; the tool runs with TZ=UTC.
[[nodiscard]] std::string shown(Time time);

struct CliResult
{
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs quorvalen-cli as a separate process with its own data folder, its own XDG folders and
// TZ=UTC, and reads the account folders it writes.
class CliTest : public ::testing::Test
{
protected:
    // Runs the tool with --data-dir set; input goes to its standard input.
    [[nodiscard]] CliResult run(const QStringList& args, const QByteArray& input = {}) const;
    // Runs a command that must succeed and gives its standard output.
    std::string ok(const QStringList& args, const QByteArray& input = {}) const;

    [[nodiscard]] QString dataDir() const { return m_root.filePath(QStringLiteral("data")); }
    [[nodiscard]] QString configDir() const { return m_root.filePath(QStringLiteral("config")); }
    [[nodiscard]] QString settingsFile() const { return configDir() + QStringLiteral("/Kestrin/Quorvalen.conf"); }
    [[nodiscard]] std::string accountFolder(const QString& account) const;
    // Every file of the account folder (the lock file aside) by name, with its bytes.
    [[nodiscard]] std::map<QString, QByteArray> accountFiles(const QString& account) const;
    // The ".grp" files only.
    [[nodiscard]] std::map<QString, QByteArray> groupFiles(const QString& account) const;
    // The time zone the tool runs in from now on (UTC unless set).
    void setTimeZone(const QString& zone) { m_zone = zone; }
    // Writes a file into the temporary folder and gives its path.
    QString writeFile(const QString& name, const QByteArray& bytes) const;

private:
    QTemporaryDir m_root;
    QString m_zone = QStringLiteral("UTC");
};

} // namespace quorvalen::cli::test
