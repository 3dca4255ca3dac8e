#include "platform/QSettingsBackend.h"

#include <limits>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QVariant>

#include "core/base/FileIo.h"
#include "core/base/Text.h"

namespace quorvalen::platform {

namespace {

// QSettings reads '/' and '\' in a name as group separators; no value of ours has them.
bool validName(const std::string& name)
{
    return !name.empty() && name.find_first_of("/\\") == std::string::npos;
}

QString settingsKey(const std::string& key, const std::string& name)
{
    const QString qName = QString::fromStdString(name);
    return key.empty() ? qName : QString::fromStdString(key) + QLatin1Char('/') + qName;
}

std::optional<std::uint32_t> toDword(const QVariant& value)
{
    bool ok = false;
    qlonglong number = 0;
    switch (value.typeId()) {
    case QMetaType::QString: // what every number read back from the file is
        number = value.toString().toLongLong(&ok, 10);
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
        number = value.toLongLong(&ok);
        break;
    default:
        return std::nullopt;
    }
    // Signed values (window positions) may have been written by hand as negative numbers.
    if (!ok || number < std::numeric_limits<std::int32_t>::min()
        || number > std::numeric_limits<std::uint32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::uint32_t>(number);
}

std::optional<std::string> toText(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString().toStdString();
    case QMetaType::QByteArray: // a text that is not valid UTF-8
        return value.toByteArray().toStdString();
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
        // Read back from the file, a number is text as well.
        return value.toString().toStdString();
    default:
        return std::nullopt;
    }
}

} // namespace

QSettingsBackend::QSettingsBackend(QString filePath)
    : m_filePath(std::move(filePath))
{
    keepDamagedFile();
}

QSettingsBackend::QSettingsBackend(const std::string& filePath)
    : QSettingsBackend(QFile::decodeName(QByteArray::fromStdString(filePath)))
{}

QSettingsBackend::~QSettingsBackend()
{
    flush();
}

QString QSettingsBackend::defaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/Kestrin/Quorvalen.conf");
}

void QSettingsBackend::keepDamagedFile() const
{
    // QSettings drops the lines it cannot parse when it next writes the file; keep a copy of
    // the file as it was so that nothing the user wrote by hand is lost.
    const QSettings settings(m_filePath, QSettings::IniFormat);
    if (settings.status() == QSettings::FormatError) {
        QFile::copy(m_filePath, m_filePath + QStringLiteral(".damaged"));
    }
}

bool QSettingsBackend::keyAvailable(const std::string& /*key*/) const
{
    const QFileInfo file(m_filePath);
    if (file.exists()) {
        return file.isFile() && file.isReadable();
    }
    // Not there yet: usable when the nearest existing folder on its path lets us create it.
    QFileInfo folder(file.absolutePath());
    while (!folder.exists() && !folder.isRoot()) {
        folder = QFileInfo(folder.absolutePath());
    }
    return folder.isDir() && folder.isWritable();
}

template <typename Read>
auto QSettingsBackend::readWith(Read&& reader) const
{
    // While writes are held, reads go through the same QSettings: they see the held values, and
    // a second QSettings on the file would write them out as it opens.
    if (m_held) {
        return reader(*m_held);
    }
    QSettings settings(m_filePath, QSettings::IniFormat);
    return reader(settings);
}

std::optional<std::uint32_t> QSettingsBackend::readDword(const std::string& key, const std::string& name) const
{
    if (!validName(name)) {
        return std::nullopt;
    }
    return readWith([&](const QSettings& settings) { return toDword(settings.value(settingsKey(key, name))); });
}

std::optional<std::string> QSettingsBackend::readString(const std::string& key, const std::string& name) const
{
    if (!validName(name)) {
        return std::nullopt;
    }
    return readWith([&](const QSettings& settings) { return toText(settings.value(settingsKey(key, name))); });
}

std::optional<std::vector<std::uint8_t>> QSettingsBackend::readBinary(const std::string& key,
                                                                      const std::string& name) const
{
    if (!validName(name)) {
        return std::nullopt;
    }
    const QVariant value = readWith([&](const QSettings& settings) { return settings.value(settingsKey(key, name)); });
    if (value.typeId() != QMetaType::QByteArray) {
        return std::nullopt;
    }
    const QByteArray bytes = value.toByteArray();
    return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

std::vector<std::string> QSettingsBackend::valueNames(const std::string& key) const
{
    const QStringList childKeys = readWith([&](QSettings& settings) {
        settings.beginGroup(QString::fromStdString(key));
        QStringList keys = settings.childKeys();
        settings.endGroup();
        return keys;
    });
    std::vector<std::string> names;
    for (const QString& name : childKeys) {
        names.push_back(name.toStdString());
    }
    return names;
}

bool QSettingsBackend::writeDword(const std::string& key, const std::string& name, std::uint32_t value)
{
    return write(key, name, QVariant::fromValue(value));
}

bool QSettingsBackend::writeString(const std::string& key, const std::string& name, const std::string& value)
{
    if (isValidUtf8(value)) {
        return write(key, name, QString::fromStdString(value));
    }
    return write(key, name, QByteArray::fromStdString(value));
}

bool QSettingsBackend::writeBinary(const std::string& key, const std::string& name, std::span<const std::uint8_t> value)
{
    const QByteArray bytes(reinterpret_cast<const char*>(value.data()), static_cast<qsizetype>(value.size()));
    return write(key, name, bytes);
}

bool QSettingsBackend::writable() const
{
    // keyAvailable has checked that a missing file can be created.
    const QFileInfo file(m_filePath);
    return keyAvailable({}) && (!file.exists() || file.isWritable());
}

bool QSettingsBackend::write(const std::string& key, const std::string& name, const QVariant& value)
{
    if (!validName(name) || !writable()) {
        return false;
    }
    if (!m_held) {
        m_held = std::make_unique<QSettings>(m_filePath, QSettings::IniFormat);
    }
    m_held->setValue(settingsKey(key, name), value);
    return true;
}

bool QSettingsBackend::flush()
{
    if (!m_held) {
        return true;
    }
    const std::unique_ptr<QSettings> held = std::move(m_held);
    // The settings name mail and sync servers and users: the folder is private before the file
    // appears in it, and the file is private once written (QSettings makes it as the umask says).
    const QString folder = QFileInfo(m_filePath).absolutePath();
    makePrivateFolder(QFile::encodeName(folder).toStdString());
    held->sync();
    QFile::setPermissions(m_filePath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // QSettings syncs the new file before its rename; the rename is durable once the folder is.
    PosixFileSystem files;
    files.syncFolder(QFile::encodeName(folder).toStdString());
    // The status keeps only its first error, so a format error met while reading would hide a
    // failed write; the file must be there and writable after a successful one.
    return held->status() != QSettings::AccessError && QFileInfo(m_filePath).isWritable();
}

} // namespace quorvalen::platform
