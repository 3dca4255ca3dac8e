#pragma once

#include <optional>

#include <QString>
#include <QStringList>

namespace quorvalen::platform {

// The two files of a Hunspell dictionary.
struct DictionaryFiles
{
    QString affix;
    QString words;
};

// Where the system keeps Hunspell dictionaries, most usual first; $DICPATH comes before them.
QStringList systemDictionaryFolders();

// The dictionary for a locale name such as "de_AT", "de_AT.UTF-8" or "sr_RS@latin": that
// dictionary, else another of the same language, else en_US; nothing when none is installed.
std::optional<DictionaryFiles> findDictionary(const QStringList& folders, const QString& locale);

} // namespace quorvalen::platform
