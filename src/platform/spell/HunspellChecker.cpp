/*
 * Checks words against a Hunspell dictionary, converting them from UTF-8 on the way in and
 * suggestions back on the way out. m_hunspell is set only when a dictionary was given and its
 * encoding can be converted. While it is null, words count as correct, nothing is suggested and
 * nothing is learned. New words go into Hunspell's memory for this run, and addToPersonal() also
 * writes them to the list that the constructor loads at the next start.
 */
#include "platform/spell/HunspellChecker.h"

#include <hunspell.hxx>

#include <QDir>
#include <QFile>
#include <QLocale>

#include "core/spell/WordSplitter.h"

namespace quorvalen::platform {

namespace {

QString fromUtf8(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

HunspellChecker::HunspellChecker(const std::optional<DictionaryFiles>& dictionary, const QString& personalFile)
    : m_personal(personalFile)
{
    if (!dictionary) {
        return;
    }
    // Hunspell takes plain char paths, so the names are converted to the encoding of the file
    // system.
    auto hunspell = std::make_unique<Hunspell>(QFile::encodeName(dictionary->affix).constData(),
                                               QFile::encodeName(dictionary->words).constData());
    m_encoding = QByteArray::fromStdString(hunspell->get_dict_encoding());
    m_utf8 =
        m_encoding.compare("UTF-8", Qt::CaseInsensitive) == 0 || m_encoding.compare("UTF8", Qt::CaseInsensitive) == 0;
    // A dictionary in an encoding Qt cannot convert would see every non-ASCII word as garbage.
    if (!m_utf8 && !QStringEncoder(m_encoding.constData()).isValid()) {
        qWarning("Spelling dictionary %s: encoding %s is not supported",
                 qPrintable(dictionary->words),
                 m_encoding.constData());
        return;
    }
    // Has to come before the loop, because addForThisRun() ignores words while m_hunspell is null.
    m_hunspell = std::move(hunspell);
    for (const QString& word : m_personal.read()) {
        addForThisRun(word.toStdString());
    }
}

// Defined here because Hunspell is an incomplete type in the header.
HunspellChecker::~HunspellChecker() = default;

std::optional<std::string> HunspellChecker::encode(std::string_view word) const
{
    if (m_utf8) {
        return std::string(word);
    }
    // A new encoder for each word, so an error in one word does not carry over to the next.
    QStringEncoder encoder(m_encoding.constData());
    const QByteArray bytes = encoder(fromUtf8(word));
    if (encoder.hasError()) {
        return std::nullopt;
    }
    return bytes.toStdString();
}

bool HunspellChecker::isCorrect(std::string_view word) const
{
    // The size is in bytes, and a UTF-8 character takes at most 4, so no word within MaxWordLength
    // characters is cut off by this limit. Longer ones are passed as correct without asking
    // Hunspell.
    if (!m_hunspell || word.empty() || word.size() > 4 * spell::MaxWordLength) {
        return true;
    }
    // A word the dictionary cannot even write is not one it could call wrong.
    const std::optional<std::string> encoded = encode(word);
    return !encoded || m_hunspell->spell(*encoded);
}

std::vector<std::string> HunspellChecker::suggestions(std::string_view word) const
{
    const std::optional<std::string> encoded = m_hunspell ? encode(word) : std::nullopt;
    if (!encoded || word.size() > 4 * spell::MaxWordLength) {
        return {};
    }
    std::vector<std::string> found = m_hunspell->suggest(*encoded);
    // Callers expect UTF-8, while Hunspell answers in the dictionary's encoding.
    if (!m_utf8) {
        QStringDecoder decoder(m_encoding.constData());
        for (std::string& suggestion : found) {
            suggestion = QString(decoder(QByteArray::fromStdString(suggestion))).toStdString();
        }
    }
    return found;
}

void HunspellChecker::addForThisRun(std::string_view word)
{
    // A word that cannot be encoded is skipped, which does no harm as isCorrect() accepts such
    // words anyway.
    if (const std::optional<std::string> encoded = m_hunspell ? encode(word) : std::nullopt) {
        m_hunspell->add(*encoded);
    }
}

void HunspellChecker::addToPersonal(std::string_view word)
{
    const QString text = fromUtf8(word);
    // The list holds one word per line, so a word with spaces or control characters is turned away
    // before it is learned or written.
    if (!m_hunspell || !PersonalWordList::storable(text)) {
        return;
    }
    addForThisRun(word);
    // A list that cannot be written still leaves the word known until the program ends.
    if (!m_personal.append(text)) {
        qWarning("Could not add a word to the personal word list");
    }
}

void HunspellChecker::ignoreAll(std::string_view word)
{
    // Nothing is written here, but an ignored word has to meet the same limits as a stored one.
    if (PersonalWordList::storable(fromUtf8(word))) {
        addForThisRun(word);
    }
}

std::unique_ptr<spell::SpellChecker> makeSpellChecker(const QString& dataFolder)
{
    // The locale name has the form de_DE, language and territory.
    return std::make_unique<HunspellChecker>(findDictionary(systemDictionaryFolders(), QLocale::system().name()),
                                             QDir(dataFolder).filePath(QStringLiteral("custom.dic")));
}

} // namespace quorvalen::platform
