#pragma once

#include <QString>
#include <QStringList>

namespace quorvalen::platform {

// The user's own words: a UTF-8 file with one word a line ("custom.dic" in the data folder).
class PersonalWordList
{
public:
    explicit PersonalWordList(QString path);

    // The words of the file. A missing file has none; lines that are empty, too long or not UTF-8
    // are passed over, so a damaged file loses only its damaged lines.
    [[nodiscard]] QStringList read() const;
    // Appends a word on a line of its own; false when the file cannot be written.
    bool append(const QString& word) const;

    // Whether a word may be stored: one line, no spaces or control characters, not too long.
    [[nodiscard]] static bool storable(const QString& word);

private:
    QString m_path;
};

} // namespace quorvalen::platform
