#pragma once

#include <memory>

#include <QSettings>
#include <QString>
#include <QVariant>

#include "core/settings/SettingsBackend.h"

namespace quorvalen::platform {

// Keeps the settings in an INI file through QSettings: a key becomes a group, a value name a key
// in it. Numbers are stored as decimal text, strings as text (or, when they are not valid UTF-8,
// as a byte array) and binary values as byte arrays. Each read opens the file afresh, so changes
// made by another program are seen. Writes are held until flush() puts them on disk with one sync;
// what is still held when the backend goes is written then.
class QSettingsBackend final : public settings::SettingsBackend
{
public:
    explicit QSettingsBackend(QString filePath);
    explicit QSettingsBackend(const std::string& filePath);
    QSettingsBackend(const QSettingsBackend&) = delete;
    QSettingsBackend& operator=(const QSettingsBackend&) = delete;
    ~QSettingsBackend() override;

    // $XDG_CONFIG_HOME/Kestrin/Quorvalen.conf
    [[nodiscard]] static QString defaultFilePath();
    [[nodiscard]] const QString& filePath() const { return m_filePath; }

    // The file can be read, or, while it does not exist yet, created. The key itself plays no part:
    // all keys live in the one file.
    [[nodiscard]] bool keyAvailable(const std::string& key) const override;
    [[nodiscard]] std::optional<std::uint32_t> readDword(const std::string& key,
                                                         const std::string& name) const override;
    [[nodiscard]] std::optional<std::string> readString(const std::string& key, const std::string& name) const override;
    [[nodiscard]] std::optional<std::vector<std::uint8_t>> readBinary(const std::string& key,
                                                                      const std::string& name) const override;
    // Sorted by name: QSettings keeps no other order in an INI file.
    [[nodiscard]] std::vector<std::string> valueNames(const std::string& key) const override;

    bool writeDword(const std::string& key, const std::string& name, std::uint32_t value) override;
    bool writeString(const std::string& key, const std::string& name, const std::string& value) override;
    bool writeBinary(const std::string& key, const std::string& name, std::span<const std::uint8_t> value) override;
    bool flush() override;

private:
    void keepDamagedFile() const;
    [[nodiscard]] bool writable() const;
    bool write(const std::string& key, const std::string& name, const QVariant& value);
    template <typename Read>
    auto readWith(Read&& reader) const;

    QString m_filePath;
    // The writes not flushed yet; none while there are none.
    std::unique_ptr<QSettings> m_held;
};

} // namespace quorvalen::platform
