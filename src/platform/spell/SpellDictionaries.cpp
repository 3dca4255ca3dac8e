/*
 * Finds an installed Hunspell dictionary for a locale by looking for file pairs in a list of
 * folders. The folder list comes from the environment and fixed system paths, and the search takes
 * it as a parameter. Folder order is priority: at each stage the first folder with a usable pair
 * wins.
 */
#include "platform/spell/SpellDictionaries.h"

#include <QDir>
#include <QFileInfo>

namespace quorvalen::platform {

namespace {

std::optional<DictionaryFiles> filesFor(const QString& folder, const QString& name)
{
    const DictionaryFiles files{folder + u'/' + name + u".aff", folder + u'/' + name + u".dic"};
    // An .aff without its .dic, or the reverse, counts as no dictionary, and the search goes on.
    if (QFileInfo(files.affix).isFile() && QFileInfo(files.words).isFile()) {
        return files;
    }
    return std::nullopt;
}

std::optional<DictionaryFiles> exactly(const QStringList& folders, const QString& name)
{
    for (const QString& folder : folders) {
        if (std::optional<DictionaryFiles> files = filesFor(folder, name)) {
            return files;
        }
    }
    return std::nullopt;
}

std::optional<DictionaryFiles> ofLanguage(const QStringList& folders, const QString& language)
{
    for (const QString& folder : folders) {
        // Sorting by name makes the choice repeatable: with de_AT and de_CH both installed,
        // "de_DE" gets de_AT.
        const QStringList names = QDir(folder).entryList({language + u"_*.dic"}, QDir::Files, QDir::Name);
        for (const QString& name : names) {
            // Drops ".dic", so "de_CH.dic" gives the name "de_CH".
            if (std::optional<DictionaryFiles> files = filesFor(folder, name.chopped(4))) {
                return files;
            }
        }
    }
    return std::nullopt;
}

} // namespace

QStringList systemDictionaryFolders()
{
    QStringList folders;
    const QString dicPath = qEnvironmentVariable("DICPATH");
    if (!dicPath.isEmpty()) {
        folders += dicPath.split(u':', Qt::SkipEmptyParts);
    }
    folders << QStringLiteral("/usr/share/hunspell") << QStringLiteral("/usr/share/myspell/dicts")
            << QStringLiteral("/usr/share/myspell");
    return folders;
}

std::optional<DictionaryFiles> findDictionary(const QStringList& folders, const QString& locale)
{
    // "de_AT.UTF-8@euro" names the dictionary "de_AT"; a name with path characters names none.
    QString name = locale.section(u'.', 0, 0).section(u'@', 0, 0);
    if (name.contains(u'/') || name.contains(u'*') || name.contains(u'?') || name.startsWith(u'.')) {
        name.clear();
    }
    const QString language = name.section(u'_', 0, 0);
    std::optional<DictionaryFiles> files;
    if (!name.isEmpty()) {
        files = exactly(folders, name);
    }
    // "C" and "POSIX" are locales without a language, so they go straight to en_US.
    if (!files && !language.isEmpty() && language != u"C" && language != u"POSIX") {
        files = ofLanguage(folders, language);
    }
    return files ? files : exactly(folders, QStringLiteral("en_US"));
}

} // namespace quorvalen::platform
