#include "gui/common/AutostartEntry.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

namespace quorvalen::gui {

namespace {

const QString EntryName = QStringLiteral("quorvalen.desktop");

// An Exec value per the desktop entry rules: the program quoted, with the characters that are special
// inside quotes escaped, and then the string escapes of every entry value; '%' is doubled as field codes use it.
QString execValue(const QString& program)
{
    QString quoted;
    for (const QChar c : program) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') {
            quoted += u'\\';
        }
        quoted += c == u'%' ? QStringLiteral("%%") : QString(c);
    }
    quoted = u'"' + quoted + u'"';
    return quoted.replace(u'\\', QStringLiteral("\\\\"));
}

} // namespace

AutostartEntry::AutostartEntry(QString program, QString folder)
    : m_program(std::move(program))
    , m_folder(folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                                      + QStringLiteral("/autostart")
                                : std::move(folder))
{}

QString AutostartEntry::filePath() const
{
    return m_folder + u'/' + EntryName;
}

bool AutostartEntry::enabled() const
{
    QFile file(filePath());
    if (!file.open(QIODevice::ReadOnly)) {
        return false;
    }
    // An entry switched off in the desktop's own settings stays in place, marked hidden.
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QByteArray setting = line.trimmed();
        if (setting == "Hidden=true" || setting == "X-GNOME-Autostart-enabled=false") {
            return false;
        }
    }
    return true;
}

bool AutostartEntry::setEnabled(bool on) const
{
    if (!on) {
        return !QFile::exists(filePath()) || QFile::remove(filePath());
    }
    if (!QDir().mkpath(m_folder)) {
        return false;
    }
    QSaveFile file(filePath());
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    const QString entry = QStringLiteral("[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Name=Quorvalen\n"
                                         "Comment=Starts the to-do manager at login, so that reminders fire\n"
                                         "Exec=")
                          + execValue(m_program)
                          + QStringLiteral("\nIcon=quorvalen\n"
                                           "Terminal=false\n"
                                           "NoDisplay=true\n"
                                           "X-GNOME-Autostart-enabled=true\n");
    file.write(entry.toUtf8());
    return file.commit();
}

} // namespace quorvalen::gui
